package io;

import harness.Check;
import harness.Test;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;

/** The byte-array streams' growth, ends, skips and marks, and InputStream's range read. */
public class ByteStreamTest implements Test {
    /** Shows the buffer the stream grows. */
    static final class Growing extends ByteArrayOutputStream {
        Growing(int size) {
            super(size);
        }

        Growing() {
        }

        int capacity() {
            return buf.length;
        }
    }

    public void run() throws Throwable {
        growth();
        arrayInput();
        rangeReads();
    }

    static void growth() throws IOException {
        Growing out = new Growing();
        for (int i = 0; i < 32; i++) {
            out.write(i);
        }
        Check.equal("capacity after 32 writes", 32, out.capacity());
        out.write(32);
        Check.equal("capacity after the 33rd write", 64, out.capacity());
        Growing small = new Growing(10);
        small.write(new byte[100], 0, 100);
        Check.equal("capacity after a large write", 100, small.capacity());
        small.write(7);
        Check.equal("capacity doubled", 200, small.capacity());
        Check.equal("size", 101, small.size());
        byte[] copy = small.toByteArray();
        Check.equal("copy length", 101, copy.length);
        copy[0] = 9;
        Check.equal("toByteArray copies", 0, small.toByteArray()[0]);
        small.reset();
        Check.equal("size after reset", 0, small.size());
        small.write(new byte[] {'o', 'k'}, 0, 2);
        Check.equal("toString", "ok", small.toString());
        try {
            new ByteArrayOutputStream(-1);
            Check.fail("negative size accepted");
        } catch (IllegalArgumentException e) {
            // expected
        }
        try {
            out.write(new byte[2], 1, 2);
            Check.fail("range beyond the array accepted");
        } catch (IndexOutOfBoundsException e) {
            // expected
        }
    }

    static void arrayInput() {
        byte[] bytes = {1, 2, 3, 4, 5, 6, (byte) 200};
        ByteArrayInputStream in = new ByteArrayInputStream(bytes, 2, 100);
        Check.equal("available over a clamped range", 5, in.available());
        Check.equal("first byte", 3, in.read());
        Check.equal("skip of a negative count", 0L, in.skip(-5));
        Check.equal("skip of 0", 0L, in.skip(0));
        in.mark(0);
        Check.equal("skip", 3L, in.skip(3));
        Check.equal("unsigned byte", 200, in.read());
        Check.equal("at the end", -1, in.read());
        Check.equal("range read at the end", -1, in.read(new byte[4], 0, 4));
        in.reset();
        Check.equal("after reset", 4, in.read());
        byte[] into = new byte[8];
        Check.equal("range read", 3, in.read(into, 1, 8 - 1));
        Check.equal("range read's bytes", 200, into[3] & 0xFF);
        Check.equal("skip beyond the end", 0L, in.skip(Long.MAX_VALUE));
        Check.that(in.markSupported(), "markSupported");
    }

    static void rangeReads() throws IOException {
        Bytes.Trickle source = new Bytes.Trickle(new byte[] {1, 2, 3}, 1);
        Check.equal("range read of 0", 0, source.read(new byte[1], 0, 0));
        Check.equal("reads for a range of 0", 1, source.reads);
        InputStream plain = new InputStream() {
            int next;
            public int read() {
                return next < 3 ? ++next : -1;
            }
        };
        byte[] into = new byte[5];
        Check.equal("default range read", 3, plain.read(into, 1, 4));
        Check.equal("default range read's last byte", 3, into[3]);
        Check.equal("default range read at the end", -1, plain.read(into, 0, 5));
        Check.equal("default range read of 0", 0, plain.read(into, 5, 0));
        Check.equal("default skip at the end", 0L, plain.skip(3));
        Check.that(!plain.markSupported(), "default markSupported");
        try {
            plain.read(into, 3, 3);
            Check.fail("default range read beyond the array");
        } catch (IndexOutOfBoundsException e) {
            // expected
        }
        try {
            plain.reset();
            Check.fail("default reset");
        } catch (IOException e) {
            // expected
        }
        // A read error after the first byte of a default range read ends it there: the bytes
        // before it are answered; the next read meets the error.
        InputStream failing = new InputStream() {
            int next;
            public int read() throws IOException {
                if (next == 2) {
                    throw new IOException("bad block");
                }
                return ++next;
            }
        };
        Check.equal("default range read up to a read error", 2, failing.read(into, 0, 5));
        Check.equal("its last byte", 2, into[1]);
        try {
            failing.read(into, 0, 5);
            Check.fail("default range read at a read error");
        } catch (IOException e) {
            Check.equal("the error", "bad block", e.getMessage());
        }
        DataInputStream data = new DataInputStream(new Bytes.Trickle(new byte[] {1, 2, 3}, 1));
        byte[] three = new byte[4];
        data.readFully(three, 1, 3);
        Check.equal("readFully over a trickle", 3, three[3]);
        try {
            data.readFully(three, 0, 1);
            Check.fail("readFully past the end");
        } catch (EOFException e) {
            // expected
        }
        try {
            data.readFully(three, 0, -1);
            Check.fail("readFully of a negative count");
        } catch (IndexOutOfBoundsException e) {
            // expected
        }
    }
}
