package java.io;

/** Reads Java's primitive values, big-endian, and modified UTF-8 text from a byte stream. */
public class DataInputStream extends InputStream implements DataInput {
    protected InputStream in;

    public DataInputStream(InputStream in) {
        this.in = in;
    }

    public int read() throws IOException {
        return in.read();
    }

    public final int read(byte[] b) throws IOException {
        return in.read(b, 0, b.length);
    }

    public final int read(byte[] b, int off, int len) throws IOException {
        return in.read(b, off, len);
    }

    public final void readFully(byte[] b) throws IOException {
        readFully(b, 0, b.length);
    }

    public final void readFully(byte[] b, int off, int len) throws IOException {
        if (len < 0) {
            throw new IndexOutOfBoundsException();
        }
        int done = 0;
        while (done < len) {
            int n = in.read(b, off + done, len - done);
            if (n < 0) {
                throw new EOFException();
            }
            done += n;
        }
    }

    public final int skipBytes(int n) throws IOException {
        int total = 0;
        while (total < n) {
            int skipped = (int) in.skip(n - total);
            if (skipped <= 0) {
                break;
            }
            total += skipped;
        }
        return total;
    }

    public final boolean readBoolean() throws IOException {
        return readUnsignedByte() != 0;
    }

    public final byte readByte() throws IOException {
        return (byte) readUnsignedByte();
    }

    public final int readUnsignedByte() throws IOException {
        int b = in.read();
        if (b < 0) {
            throw new EOFException();
        }
        return b;
    }

    public final short readShort() throws IOException {
        return (short) readUnsignedShort();
    }

    public final int readUnsignedShort() throws IOException {
        int high = readUnsignedByte();
        return (high << 8) | readUnsignedByte();
    }

    public final char readChar() throws IOException {
        return (char) readUnsignedShort();
    }

    public final int readInt() throws IOException {
        int high = readUnsignedShort();
        return (high << 16) | readUnsignedShort();
    }

    public final long readLong() throws IOException {
        long high = readInt();
        return (high << 32) | (readInt() & 0xFFFFFFFFL);
    }

    public final float readFloat() throws IOException {
        return Float.intBitsToFloat(readInt());
    }

    public final double readDouble() throws IOException {
        return Double.longBitsToDouble(readLong());
    }

    public final String readUTF() throws IOException {
        return readUTF(this);
    }

    /**
     * A two-byte big-endian length, then that many bytes of modified UTF-8: one, two and
     * three byte forms; any other lead byte, a bad continuation byte or a form cut off by
     * the end of the length is a UTFDataFormatException.
     */
    public static final String readUTF(DataInput in) throws IOException {
        int length = in.readUnsignedShort();
        byte[] bytes = new byte[length];
        in.readFully(bytes, 0, length);
        char[] chars = new char[length];
        int count = 0;
        int i = 0;
        while (i < length) {
            int b = bytes[i] & 0xFF;
            int extra;
            if (b < 0x80) {
                extra = 0;
            } else if ((b & 0xE0) == 0xC0) {
                extra = 1;
                b &= 0x1F;
            } else if ((b & 0xF0) == 0xE0) {
                extra = 2;
                b &= 0x0F;
            } else {
                throw new UTFDataFormatException();
            }
            if (i + extra >= length) {
                throw new UTFDataFormatException();
            }
            for (int k = 1; k <= extra; k++) {
                int c = bytes[i + k] & 0xFF;
                if ((c & 0xC0) != 0x80) {
                    throw new UTFDataFormatException();
                }
                b = (b << 6) | (c & 0x3F);
            }
            chars[count++] = (char) b;
            i += extra + 1;
        }
        return new String(chars, 0, count);
    }

    public final long skip(long n) throws IOException {
        return in.skip(n);
    }

    public final int available() throws IOException {
        return in.available();
    }

    public void close() throws IOException {
        in.close();
    }

    public final synchronized void mark(int readlimit) {
        in.mark(readlimit);
    }

    public final synchronized void reset() throws IOException {
        in.reset();
    }

    public final boolean markSupported() {
        return in.markSupported();
    }
}
