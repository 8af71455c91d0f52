package lang;

import harness.Check;
import harness.Test;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.PrintStream;

/** The byte streams' defaults and PrintStream over sinks that work, fail or are closed. */
public class StreamTest implements Test {
    /** Collects the bytes written to it as characters of a buffer. */
    static final class Sink extends OutputStream {
        final StringBuffer bytes = new StringBuffer();
        int flushes;
        boolean closed;

        public void write(int b) {
            bytes.append((char) (b & 0xFF));
        }

        public void flush() {
            flushes++;
        }

        public void close() {
            closed = true;
        }
    }

    /** Refuses every byte. */
    static final class Broken extends OutputStream {
        public void write(int b) throws IOException {
            throw new IOException("broken");
        }
    }

    /** Answers the bytes of a text one at a time, then -1. */
    static final class Source extends InputStream {
        private final String text;
        private int next;

        Source(String text) {
            this.text = text;
        }

        public int read() {
            return next < text.length() ? text.charAt(next++) : -1;
        }
    }

    public void run() throws Throwable {
        printing();
        failing();
        inputDefaults();
        outputDefaults();
        writer();
    }

    static void printing() {
        Sink sink = new Sink();
        PrintStream out = new PrintStream(sink);
        out.print(true);
        out.print('c');
        out.print(12);
        out.print(-5L);
        out.print((Object) null);
        out.print((String) null);
        out.print(new char[] {'h', 'i'});
        out.print(new StringBuffer("sb"));
        out.println("x");
        out.println();
        out.println(7);
        out.println(false);
        out.println('z');
        out.println(8L);
        out.println((Object) "o");
        out.println(new char[] {'!'});
        out.write('w');
        out.write(new byte[] {'a', 'b', 'c', 'd'}, 1, 2);
        Check.equal("printed bytes", "truec12-5nullnullhisbx\n\n7\nfalse\nz\n8\no\n!\nwbc",
                sink.bytes.toString());
        Check.that(!out.checkError(), "no error");
        out.flush();
        Check.that(sink.flushes >= 1, "flush reaches the destination");
        out.close();
        Check.that(sink.closed, "close reaches the destination");
        out.print("after close");
        Check.that(out.checkError(), "printing after close sets the error flag");
        Check.equal("nothing written after close", -1, sink.bytes.toString().indexOf("after"));
    }

    static void failing() {
        PrintStream out = new PrintStream(new Broken());
        out.println("lost");
        out.write(1);
        Check.that(out.checkError(), "a failing destination sets the error flag");
        Check.equal("PrintStream(null)", "java.lang.NullPointerException", new Failure() {
            void run() {
                new PrintStream((OutputStream) null);
            }
        }.thrown());
    }

    static void inputDefaults() throws IOException {
        byte[] buffer = {9, 9, 9, 9, 9};
        InputStream in = new Source("abc");
        Check.equal("read of 0 bytes", 0, in.read(buffer, 1, 0));
        Check.equal("read of a range", 3, in.read(buffer, 1, 4));
        Check.equal("bytes read", "9 97 98 99 9",
                buffer[0] + " " + buffer[1] + " " + buffer[2] + " " + buffer[3] + " " + buffer[4]);
        Check.equal("read at the end", -1, in.read(buffer, 0, 2));
        Check.equal("skip", 2L, new Source("abc").skip(2));
        Check.equal("skip past the end", 3L, new Source("abc").skip(10));
        Check.equal("available", 0, in.available());
        Check.that(!in.markSupported(), "markSupported");
        in.mark(10);
        in.close();
        final InputStream source = new Source("abc");
        Check.equal("reset", "java.io.IOException", new Failure() {
            void run() throws Throwable {
                source.reset();
            }
        }.thrown());
        Check.equal("read range past the end", "java.lang.IndexOutOfBoundsException",
                new Failure() {
                    void run() throws Throwable {
                        source.read(new byte[3], 2, 2);
                    }
                }.thrown());
        Check.equal("read with a negative length", "java.lang.IndexOutOfBoundsException",
                new Failure() {
                    void run() throws Throwable {
                        source.read(new byte[3], 0, -1);
                    }
                }.thrown());
    }

    static void outputDefaults() throws IOException {
        final Sink sink = new Sink();
        OutputStream out = sink;
        out.write(new byte[] {'x', 'y'});
        Check.equal("write of an array", "xy", sink.bytes.toString());
        Check.equal("write range past the end", "java.lang.IndexOutOfBoundsException",
                new Failure() {
                    void run() throws Throwable {
                        sink.write(new byte[3], 1, 3);
                    }
                }.thrown());
        Check.equal("write with a negative offset", "java.lang.IndexOutOfBoundsException",
                new Failure() {
                    void run() throws Throwable {
                        sink.write(new byte[3], -1, 1);
                    }
                }.thrown());
    }

    static void writer() throws IOException {
        Sink sink = new Sink();
        final OutputStreamWriter w = new OutputStreamWriter(sink, "ISO-8859-1");
        w.write('a');
        w.write("bcd", 1, 2);
        w.write(new char[] {'e', 'f'});
        w.write("g");
        w.flush();
        Check.equal("writer bytes", "acdefg", sink.bytes.toString());
        w.close();
        w.close();
        Check.equal("write after close", "java.io.IOException", new Failure() {
            void run() throws Throwable {
                w.write('h');
            }
        }.thrown());
        Check.equal("unknown encoding", "java.io.UnsupportedEncodingException", new Failure() {
            void run() throws Throwable {
                new OutputStreamWriter(new Sink(), "NO-SUCH-ENCODING");
            }
        }.thrown());
        Check.equal("writer over null", "java.lang.NullPointerException", new Failure() {
            void run() throws Throwable {
                new OutputStreamWriter((OutputStream) null);
            }
        }.thrown());
    }
}
