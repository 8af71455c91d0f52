import com.vorx.io.FastByteArrayInputStream;
import com.vorx.io.SeekableInputStream;
import java.io.EOFException;
import java.io.IOException;

// The in-memory seekable stream over a range of an array: typed reads in both byte orders,
// the end of the range, skips, marks, sub-streams and the refusals.
public class SeekableStreams {
  static String attempt(SeekableInputStream in, int kind) {
    try {
      switch (kind) {
        case 0: return "" + in.readInt(true);
        case 1: in.readInts(new int[2], 0, 2, true); return "ints";
        default: return "" + in.read(new byte[2], 1, 2);
      }
    } catch (EOFException e) {
      return "EOF";
    } catch (ArrayIndexOutOfBoundsException e) {
      return "AIOOBE";
    } catch (IOException e) {
      return "IOException";
    }
  }

  public static void main(String[] args) throws IOException {
    byte[] bytes = {9, 1, 2, 3, 4, (byte) 0xFF, (byte) 0xFE, 7, 9};
    FastByteArrayInputStream in = new FastByteArrayInputStream(bytes, 1, 7);
    System.out.println(in + " " + in.readShort(true) + " " + in.readShortLE() + " "
        + in.available() + " " + in.position());
    System.out.println(attempt(in, 0) + " " + in.readShortLE() + " " + in.read() + " " + in.read()
        + " " + in.skip(-1) + " " + attempt(in, 2));
    in.seek(0);
    in.mark(0);
    System.out.println(in.skip(100) + " " + in.available() + " " + attempt(in, 1));
    in.reset();
    System.out.println(in.readIntBE() + " " + attempt(in, 1) + " " + in.markSupported());
    SeekableInputStream part = in.subStream(4, 2);
    System.out.println(part.length() + " " + part.readShort(false) + " " + part.read());
    FastByteArrayInputStream filled = FastByteArrayInputStream.withCapacity(3);
    filled.refill(new FastByteArrayInputStream(bytes), 3);
    System.out.println(filled.read() + " " + filled.read() + " " + filled.read() + " "
        + filled.read());
  }
}
