package net;

import harness.Check;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The servers the test driver started on the loopback, by the system properties it set
 * ("net.<name>" = port), and small helpers of the tests that talk to them.
 */
final class Servers {
    private Servers() {
    }

    static String url(String name) {
        return "socket://127.0.0.1:" + port(name);
    }

    static int port(String name) {
        String port = System.getProperty("net." + name);
        if (port == null) {
            throw new IllegalStateException("no server " + name);
        }
        return Integer.parseInt(port);
    }

    /** Reads exactly n bytes. */
    static byte[] readFully(InputStream in, int n) throws IOException {
        byte[] b = new byte[n];
        int got = 0;
        while (got < n) {
            int r = in.read(b, got, n - got);
            if (r < 0) {
                throw new IOException("end after " + got + " of " + n + " bytes");
            }
            got += r;
        }
        return b;
    }

    static void expectEnd(InputStream in, String what) throws IOException {
        Check.equal(what, -1, in.read());
    }

    static void send(OutputStream out, String text) throws IOException {
        out.write(text.getBytes());
        out.flush();
    }

    /** Adler-32 of the bytes, continued from a. */
    static int adler32(int a, byte[] b, int off, int len) {
        int s1 = a & 0xffff;
        int s2 = (a >>> 16) & 0xffff;
        for (int i = off; i < off + len; i++) {
            s1 = (s1 + (b[i] & 0xff)) % 65521;
            s2 = (s2 + s1) % 65521;
        }
        return (s2 << 16) | s1;
    }
}
