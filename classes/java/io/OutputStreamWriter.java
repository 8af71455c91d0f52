package java.io;

/**
 * Characters written as bytes of an encoding. ISO-8859-1 is the one encoding so far: a
 * character below 256 is its low byte, any other becomes '?'.
 */
public class OutputStreamWriter extends Writer {
    private static final int BYTE_BUFFER_SIZE = 512;

    private OutputStream out;
    private Object converter;
    private char[] charBuffer;
    private byte[] byteBuffer;

    public OutputStreamWriter(OutputStream os) {
        if (os == null) {
            throw new NullPointerException();
        }
        out = os;
        byteBuffer = new byte[BYTE_BUFFER_SIZE];
    }

    public OutputStreamWriter(OutputStream os, String enc) throws UnsupportedEncodingException {
        this(os);
        if (!isLatin1(enc)) {
            throw new UnsupportedEncodingException(enc);
        }
    }

    private static boolean isLatin1(String name) {
        StringBuffer normal = new StringBuffer(name.length());
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            if (c != '-' && c != '_') {
                normal.append(Character.toUpperCase(c));
            }
        }
        return normal.toString().equals("ISO88591");
    }

    private void ensureOpen() throws IOException {
        if (out == null) {
            throw new IOException("Closed.");
        }
    }

    public void write(int c) throws IOException {
        synchronized (lock) {
            ensureOpen();
            if (charBuffer == null) {
                charBuffer = new char[8];
            }
            charBuffer[0] = (char) c;
            write(charBuffer, 0, 1);
        }
    }

    public void write(char[] cbuf, int off, int len) throws IOException {
        synchronized (lock) {
            ensureOpen();
            if (off < 0 || len < 0 || off > cbuf.length - len) {
                throw new IndexOutOfBoundsException();
            }
            while (len > 0) {
                int n = len < BYTE_BUFFER_SIZE ? len : BYTE_BUFFER_SIZE;
                for (int i = 0; i < n; i++) {
                    char c = cbuf[off + i];
                    byteBuffer[i] = (byte) (c < 256 ? c : '?');
                }
                out.write(byteBuffer, 0, n);
                off += n;
                len -= n;
            }
        }
    }

    public void write(String str, int off, int len) throws IOException {
        synchronized (lock) {
            ensureOpen();
            if (charBuffer == null || charBuffer.length < len) {
                charBuffer = new char[len > 8 ? len : 8];
            }
            str.getChars(off, off + len, charBuffer, 0);
            write(charBuffer, 0, len);
        }
    }

    public void flush() throws IOException {
        synchronized (lock) {
            ensureOpen();
            out.flush();
        }
    }

    public void close() throws IOException {
        synchronized (lock) {
            if (out != null) {
                out.flush();
                out.close();
                out = null;
            }
        }
    }
}
