import com.vorx.io.NativeFile;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.UTFDataFormatException;

// Typed values and modified UTF-8 through a file's data streams: a round trip of every
// type, the decoder's refusals, the encoder's length limit and the ends of the input.
public class DataStreams {
  static class Bytes extends InputStream {
    private final byte[] bytes;
    private int next;

    Bytes(int[] values) {
      bytes = new byte[values.length];
      for (int i = 0; i < values.length; i++) bytes[i] = (byte) values[i];
    }

    public int read() {
      return next < bytes.length ? bytes[next++] & 0xFF : -1;
    }
  }

  static String utf(int[] bytes) {
    try {
      String s = new DataInputStream(new Bytes(bytes)).readUTF();
      StringBuffer b = new StringBuffer();
      for (int i = 0; i < s.length(); i++) b.append(Integer.toHexString(s.charAt(i))).append(' ');
      return b.toString();
    } catch (UTFDataFormatException e) {
      return "UTFDataFormatException";
    } catch (EOFException e) {
      return "EOFException";
    } catch (IOException e) {
      return "IOException";
    }
  }

  static String repeat(char c, int n) {
    StringBuffer b = new StringBuffer();
    for (int i = 0; i < n; i++) b.append(c);
    return b.toString();
  }

  public static void main(String[] args) throws IOException {
    NativeFile file = NativeFile.open("/data.bin", NativeFile.READ | NativeFile.WRITE);
    DataOutputStream out = file.openDataOutputStream();
    out.writeBoolean(true);
    out.writeByte(-2);
    out.writeShort(-3);
    out.writeChar(0x20AC);
    out.writeInt(0x12345678);
    out.writeLong(-5L);
    out.writeFloat(1.5f);
    out.writeDouble(-0.25);
    out.writeChars("ok");
    out.writeUTF("a\u0000\u00e9\u20ac");
    out.close();
    System.out.println("size " + NativeFile.sizeOf("/data.bin"));

    DataInputStream in = file.openDataInputStream();
    System.out.println(in.readBoolean() + " " + in.readByte() + " " + in.readShort() + " "
        + Integer.toHexString(in.readChar()) + " " + Integer.toHexString(in.readInt()) + " "
        + in.readLong() + " " + Integer.toHexString(Float.floatToIntBits(in.readFloat())) + " "
        + Double.doubleToLongBits(in.readDouble()) + " " + in.readChar()
        + in.readChar());
    String text = in.readUTF();
    System.out.println(text.length() + " " + (text.charAt(0) == 'a') + " " + (int) text.charAt(1)
        + " " + Integer.toHexString(text.charAt(2)) + " " + Integer.toHexString(text.charAt(3)));
    try {
      in.readInt();
      System.out.println("read past the end");
    } catch (EOFException e) {
      System.out.println("end EOFException");
    }
    try {
      in.readFully(new byte[2], 0, -1);
    } catch (IndexOutOfBoundsException e) {
      System.out.println("negative count IndexOutOfBoundsException");
    }
    in.close();
    file.close();

    System.out.println(utf(new int[] {0, 2, 0xC0, 0x80}) + "| " + utf(new int[] {0, 1, 0xC0})
        + " " + utf(new int[] {0, 1, 0x80}) + " " + utf(new int[] {0, 1, 0xF0}) + " "
        + utf(new int[] {0, 2, 0xC0, 0x41}) + " " + utf(new int[] {0, 3, 0xE2, 0x82, 0xAC}) + "| "
        + utf(new int[] {0, 3, 0x41}));

    DataOutputStream sink = NativeFile.open("/long.bin", NativeFile.WRITE).openDataOutputStream();
    sink.writeUTF(repeat('\u20ac', 21845));
    try {
      sink.writeUTF(repeat('\u20ac', 21846));
      System.out.println("too long written");
    } catch (UTFDataFormatException e) {
      System.out.println("too long UTFDataFormatException");
    }
    sink.close();
    System.out.println("long size " + NativeFile.sizeOf("/long.bin"));
  }
}
