package java.io;

/**
 * Text over a byte stream. It never flushes by itself, and it reports failures only
 * through checkError: every IOException sets the error flag.
 */
public class PrintStream extends OutputStream {
    private byte error;
    private OutputStreamWriter charOut;
    private OutputStream out;
    private byte closing;

    public PrintStream(OutputStream out) {
        if (out == null) {
            throw new NullPointerException();
        }
        this.out = out;
        charOut = new OutputStreamWriter(out);
    }

    private void ensureOpen() throws IOException {
        if (out == null) {
            throw new IOException("Stream closed");
        }
    }

    public void flush() {
        synchronized (this) {
            try {
                ensureOpen();
                out.flush();
            } catch (IOException e) {
                error = 1;
            }
        }
    }

    public void close() {
        synchronized (this) {
            if (closing != 0) {
                return;
            }
            closing = 1;
            try {
                charOut.close();
            } catch (IOException e) {
                error = 1;
            }
            charOut = null;
            out = null;
        }
    }

    public boolean checkError() {
        if (out != null) {
            flush();
        }
        return error != 0;
    }

    protected void setError() {
        error = 1;
    }

    public void write(int b) {
        synchronized (this) {
            try {
                ensureOpen();
                out.write(b);
            } catch (IOException e) {
                error = 1;
            }
        }
    }

    public void write(byte[] buf, int off, int len) {
        synchronized (this) {
            try {
                ensureOpen();
                out.write(buf, off, len);
            } catch (IOException e) {
                error = 1;
            }
        }
    }

    private void write(String s) {
        synchronized (this) {
            try {
                ensureOpen();
                charOut.write(s);
            } catch (IOException e) {
                error = 1;
            }
        }
    }

    public void print(boolean b) {
        write(b ? "true" : "false");
    }

    public void print(char c) {
        write(String.valueOf(c));
    }

    public void print(int i) {
        write(String.valueOf(i));
    }

    public void print(long l) {
        write(String.valueOf(l));
    }

    public void print(float f) {
        write(String.valueOf(f));
    }

    public void print(double d) {
        write(String.valueOf(d));
    }

    public void print(char[] s) {
        write(new String(s));
    }

    public void print(String s) {
        write(s == null ? "null" : s);
    }

    public void print(Object obj) {
        write(String.valueOf(obj));
    }

    public void println() {
        write('\n');
    }

    public void println(boolean x) {
        synchronized (this) {
            print(x);
            println();
        }
    }

    public void println(char x) {
        synchronized (this) {
            print(x);
            println();
        }
    }

    public void println(int x) {
        synchronized (this) {
            print(x);
            println();
        }
    }

    public void println(long x) {
        synchronized (this) {
            print(x);
            println();
        }
    }

    public void println(float x) {
        synchronized (this) {
            print(x);
            println();
        }
    }

    public void println(double x) {
        synchronized (this) {
            print(x);
            println();
        }
    }

    public void println(char[] x) {
        synchronized (this) {
            print(x);
            println();
        }
    }

    public void println(String x) {
        synchronized (this) {
            print(x);
            println();
        }
    }

    public void println(Object x) {
        synchronized (this) {
            print(x);
            println();
        }
    }
}
