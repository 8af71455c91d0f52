package net;

import harness.Check;
import harness.Test;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.SocketConnection;
import javax.microedition.io.StreamConnection;

/** socket:// against the driver's loopback servers. */
public final class SocketTest implements Test {
    public void run() throws Exception {
        echo();
        refused();
        unanswered();
        streamStates();
        options();
        halfClose();
        closeWakesReader();
        blockedWrites();
        largeTransfer();
        manyAtOnce();
        classLocks();
    }

    /**
     * The locks every connection's start takes are the platform's own: the classes they once
     * were cannot be named, and holding the lock of a connection's class (what getClass()
     * gives any suite) stops no other thread's connection or stream. The base classes' names
     * are made from the connections' own: a name written here would make the class visible.
     */
    private void classLocks() throws Exception {
        StreamConnection socket = (StreamConnection) Connector.open(Servers.url("echo"));
        HttpConnection http = (HttpConnection) Connector.open(Http.base("http") + "/capture");
        String[] unnamed = {base(socket), base(http)};
        socket.close();
        http.close();
        boolean named = false;
        for (int i = 0; i < unnamed.length; i++) {
            try {
                Class.forName(unnamed[i]);
                Check.fail(unnamed[i] + " found by name: a suite may hold its lock");
                named = true;
            } catch (ClassNotFoundException e) {
                // Out of reach.
            }
        }
        if (named) {
            return;  // the opens below would wait for the held lock for ever
        }
        StreamConnection held = (StreamConnection) Connector.open(Servers.url("echo"));
        final Object[] outcome = new Object[1];
        Thread other = new Thread() {
            public void run() {
                try {
                    StreamConnection c = (StreamConnection) Connector.open(Servers.url("echo"));
                    c.openInputStream().close();
                    c.close();
                    HttpConnection h = (HttpConnection) Connector.open(Http.base("http") + "/capture");
                    h.close();
                    outcome[0] = "opened";
                } catch (Throwable e) {
                    outcome[0] = e;
                }
            }
        };
        synchronized (held.getClass()) {
            other.start();
            other.join();
        }
        Check.equal("a socket, its stream and an HTTP connection beside the held class lock",
                "opened", outcome[0]);
        held.close();
    }

    /** "...ConnectionBase" for a connection of class "...ConnectionImpl". */
    private static String base(Object connection) {
        String name = connection.getClass().getName();
        Check.that(name.endsWith("ConnectionImpl"), name);
        return name.substring(0, name.length() - 4) + "Base";
    }

    private void echo() throws IOException {
        SocketConnection c = (SocketConnection) Connector.open(Servers.url("echo"));
        Check.equal("peer address", "127.0.0.1", c.getAddress());
        Check.equal("peer port", Servers.port("echo"), c.getPort());
        Check.equal("local address", "127.0.0.1", c.getLocalAddress());
        Check.that(c.getLocalPort() > 0, "a local port");
        DataOutputStream out = c.openDataOutputStream();
        DataInputStream in = c.openDataInputStream();
        out.writeUTF("h\u00e9llo");
        out.writeInt(0x12345678);
        out.write(200);
        out.flush();
        Check.equal("text back", "h\u00e9llo", in.readUTF());
        Check.equal("int back", 0x12345678, in.readInt());
        Check.equal("byte back", 200, in.read());
        Check.equal("nothing more yet", 0, in.available());
        out.close();
        Servers.expectEnd(in, "echo closes after the client's end");
        in.close();
        c.close();
        try {
            c.getAddress();
            Check.fail("address of a closed connection");
        } catch (IOException e) {
            Check.equal("closed", "Connection closed", e.getMessage());
        }
    }

    private void refused() throws IOException {
        try {
            Connector.open(Servers.url("refused"));
            Check.fail("connected to a closed port");
        } catch (ConnectionNotFoundException e) {
            Check.equal("refused: no message", null, e.getMessage());
        }
    }

    /**
     * A port whose SYNs go unanswered: opened with time-outs, socket:// and the transport of
     * http:// give up the connect after the limit (three seconds here); the system's own
     * retries would take over two minutes.
     */
    private void unanswered() throws IOException {
        String[] urls = {Servers.url("unanswered"),
            "http://127.0.0.1:" + Servers.port("unanswered") + "/"};
        for (int i = 0; i < urls.length; i++) {
            long start = System.currentTimeMillis();
            try {
                Connection c = Connector.open(urls[i], Connector.READ_WRITE, true);
                if (c instanceof HttpConnection) {
                    ((HttpConnection) c).getResponseCode();
                }
                Check.fail(urls[i] + ": connected");
            } catch (InterruptedIOException e) {
                Check.equal(urls[i], "connect timed out", e.getMessage());
            }
            Check.that(System.currentTimeMillis() - start < HANG, urls[i] + ": the connect hung");
        }
        SocketConnection c = (SocketConnection) Connector.open(Servers.url("echo"),
                Connector.READ_WRITE, true);
        Check.equal("a connect with time-outs that is answered", "127.0.0.1", c.getAddress());
        c.close();
    }

    private void streamStates() throws IOException {
        StreamConnection c = (StreamConnection) Connector.open(Servers.url("echo"));
        InputStream in = c.openInputStream();
        try {
            c.openInputStream();
            Check.fail("a second input stream");
        } catch (IOException e) {
            Check.equal("second stream", null, e.getMessage());
        }
        OutputStream out = c.openOutputStream();
        c.close();
        try {
            c.openOutputStream();
            Check.fail("a stream after close");
        } catch (IOException e) {
            Check.equal("after close", "Connection closed", e.getMessage());
        }
        // The streams outlive the connection's close.
        Servers.send(out, "abc");
        Check.equal("still echoing", "abc", new String(Servers.readFully(in, 3)));
        in.close();
        try {
            in.read();
            Check.fail("read after close");
        } catch (IOException e) {
            Check.equal("closed stream", "Stream closed", e.getMessage());
        }
        out.close();
        try {
            out.write(1);
            Check.fail("write after close");
        } catch (IOException e) {
            Check.equal("closed output", "Stream closed", e.getMessage());
        }
        byte[] b = new byte[4];
        StreamConnection d = (StreamConnection) Connector.open(Servers.url("echo"));
        InputStream din = d.openInputStream();
        try {
            din.read(b, 2, 3);
            Check.fail("read past the array");
        } catch (IndexOutOfBoundsException e) {
            // Checked before the socket is read.
        }
        try {
            din.read(null, 0, 1);
            Check.fail("read into null");
        } catch (NullPointerException e) {
            // Checked first.
        }
        Check.equal("zero bytes", 0, din.read(b, 0, 0));
        din.close();
        d.close();
    }

    private void options() throws IOException {
        SocketConnection c = (SocketConnection) Connector.open(Servers.url("echo"));
        Check.equal("Nagle on at first", 1, c.getSocketOption(SocketConnection.DELAY));
        c.setSocketOption(SocketConnection.DELAY, 0);
        Check.equal("Nagle off", 0, c.getSocketOption(SocketConnection.DELAY));
        Check.equal("no lingering", -1, c.getSocketOption(SocketConnection.LINGER));
        c.setSocketOption(SocketConnection.LINGER, 5);
        Check.equal("lingering", 5, c.getSocketOption(SocketConnection.LINGER));
        c.setSocketOption(SocketConnection.KEEPALIVE, 1);
        Check.equal("keep-alive", 1, c.getSocketOption(SocketConnection.KEEPALIVE));
        c.setSocketOption(SocketConnection.RCVBUF, 1000);
        Check.that(c.getSocketOption(SocketConnection.RCVBUF) > 0, "a receive buffer");
        Check.that(c.getSocketOption(SocketConnection.SNDBUF) > 0, "a send buffer");
        byte[] bad = {5, -1};
        for (int i = 0; i < bad.length; i++) {
            try {
                c.getSocketOption(bad[i]);
                Check.fail("option " + bad[i]);
            } catch (IllegalArgumentException e) {
                // Outside 0..4.
            }
        }
        try {
            c.setSocketOption(SocketConnection.LINGER, -1);
            Check.fail("a negative value");
        } catch (IllegalArgumentException e) {
            // Refused before the socket.
        }
        c.close();
    }

    private void halfClose() throws IOException {
        // The server says "bye" and shuts its side; this side still writes.
        StreamConnection c = (StreamConnection) Connector.open(Servers.url("halfclose"));
        InputStream in = c.openInputStream();
        OutputStream out = c.openOutputStream();
        Check.equal("greeting", "bye", new String(Servers.readFully(in, 3)));
        Servers.expectEnd(in, "the server's end");
        Servers.expectEnd(in, "the end again");
        Servers.send(out, "still here");
        out.close();
        in.close();
        c.close();
        // This side shuts its output; the answer still comes in.
        c = (StreamConnection) Connector.open(Servers.url("upper"));
        in = c.openInputStream();
        out = c.openOutputStream();
        Servers.send(out, "shout");
        out.close();
        Check.equal("answer after the half-close", "SHOUT", new String(Servers.readFully(in, 5)));
        Servers.expectEnd(in, "end of the answer");
        in.close();
        c.close();
    }

    /** A reader blocked on a silent server: other threads go on; closing its stream wakes it. */
    private void closeWakesReader() throws Exception {
        StreamConnection c = (StreamConnection) Connector.open(Servers.url("silent"));
        final InputStream in = c.openInputStream();
        final Object[] outcome = new Object[1];
        Thread reader = new Thread() {
            public void run() {
                try {
                    outcome[0] = new Integer(in.read());
                } catch (Throwable e) {
                    outcome[0] = e;
                }
            }
        };
        reader.start();
        int ticks = 0;
        for (int i = 0; i < 10; i++) {
            Thread.sleep(20);
            ticks++;
        }
        Check.equal("ticks while the reader waits", 10, ticks);
        Check.equal("nothing read yet", null, outcome[0]);
        in.close();
        reader.join();
        Check.that(outcome[0] instanceof InterruptedIOException,
                "the reader ends with InterruptedIOException, not " + outcome[0]);
        c.close();
        // The slow server's answer does come to a reader that waits for it.
        c = (StreamConnection) Connector.open(Servers.url("slow"));
        InputStream late = c.openInputStream();
        Check.equal("late answer", "late", new String(Servers.readFully(late, 4)));
        late.close();
        c.close();
    }

    /**
     * Far beyond the time-out limit (three seconds here), well before the silent server
     * drops its connection (30 s): only a hang passes it.
     */
    private static final long HANG = 15000;

    /**
     * A peer that reads nothing: opened with time-outs, a write that cannot go on ends after
     * the limit; without, closing the output stream from another thread ends it. (The silent
     * server drops the connection after 30 s, which would end the write another way.)
     */
    private void blockedWrites() throws Exception {
        StreamConnection c = (StreamConnection) Connector.open(Servers.url("silent"),
                Connector.READ_WRITE, true);
        OutputStream out = c.openOutputStream();
        long start = System.currentTimeMillis();
        try {
            fill(out, new int[1]);
            Check.fail("64 MB went to a peer that reads nothing");
        } catch (InterruptedIOException e) {
            Check.equal("a write past the limit", "write timed out", e.getMessage());
        }
        Check.that(System.currentTimeMillis() - start < HANG, "the write hung");
        out.close();
        c.close();

        c = (StreamConnection) Connector.open(Servers.url("silent"));
        final OutputStream blocked = c.openOutputStream();
        final int[] written = new int[1];
        final Object[] outcome = new Object[1];
        Thread writer = new Thread() {
            public void run() {
                try {
                    fill(blocked, written);
                    outcome[0] = "filled";
                } catch (Throwable e) {
                    outcome[0] = e;
                }
            }
        };
        writer.start();
        int seen = -1;
        for (int still = 0; still < 3; ) {
            Thread.sleep(300);
            still = written[0] == seen && seen > 0 ? still + 1 : 0;
            seen = written[0];
        }
        Check.equal("the writer waits", null, outcome[0]);
        start = System.currentTimeMillis();
        blocked.close();
        writer.join();
        Check.that(outcome[0] instanceof InterruptedIOException,
                "the writer ends with InterruptedIOException, not " + outcome[0]);
        Check.that(System.currentTimeMillis() - start < HANG, "close did not end the write");
        c.close();
    }

    /** Writes up to 64 MB in 8 KB pieces, counting what went. */
    private static void fill(OutputStream out, int[] written) throws IOException {
        byte[] piece = new byte[8192];
        while (written[0] < 1 << 26) {
            out.write(piece);
            written[0] += piece.length;
        }
    }

    /** 1 MB each way, with the server's checksum of what it got. */
    private void largeTransfer() throws IOException {
        final int size = 1 << 20;
        StreamConnection c = (StreamConnection) Connector.open(Servers.url("bulk"));
        final DataOutputStream out = c.openDataOutputStream();
        DataInputStream in = c.openDataInputStream();
        byte[] block = new byte[8192];
        int sent = 1;
        out.writeInt(size);
        for (int done = 0; done < size; done += block.length) {
            for (int i = 0; i < block.length; i++) {
                block[i] = (byte) ((done + i) * 7 + (done + i) / 251);
            }
            out.write(block);
            sent = Servers.adler32(sent, block, 0, block.length);
        }
        out.flush();
        Check.sameBits("the server's checksum", sent, in.readInt());
        int got = 1;
        int total = 0;
        int n;
        while ((n = in.read(block, 0, block.length)) > 0) {
            got = Servers.adler32(got, block, 0, n);
            total += n;
        }
        Check.equal("bytes back", size, total);
        Check.sameBits("checksum back", expectedBack(size), got);
        in.close();
        out.close();
        c.close();
    }

    /** Adler-32 of the server's answer: byte i is (i * 13 + i / 509) mod 256. */
    private static int expectedBack(int size) {
        byte[] b = new byte[4096];
        int a = 1;
        for (int done = 0; done < size; done += b.length) {
            for (int i = 0; i < b.length; i++) {
                b[i] = (byte) ((done + i) * 13 + (done + i) / 509);
            }
            a = Servers.adler32(a, b, 0, b.length);
        }
        return a;
    }

    /** 50 connections at once, each on a thread of its own. */
    private void manyAtOnce() throws Exception {
        final int n = 50;
        final String[] failures = new String[n];
        Thread[] threads = new Thread[n];
        for (int i = 0; i < n; i++) {
            final int k = i;
            threads[i] = new Thread() {
                public void run() {
                    try {
                        StreamConnection c = (StreamConnection) Connector.open(Servers.url("echo"));
                        InputStream in = c.openInputStream();
                        OutputStream out = c.openOutputStream();
                        String text = "connection " + k;
                        Servers.send(out, text);
                        String back = new String(Servers.readFully(in, text.length()));
                        if (!back.equals(text)) {
                            failures[k] = "got " + back;
                        }
                        out.close();
                        in.close();
                        c.close();
                    } catch (Throwable e) {
                        failures[k] = e.toString();
                    }
                }
            };
            threads[i].start();
        }
        for (int i = 0; i < n; i++) {
            threads[i].join();
            Check.equal("connection " + i, null, failures[i]);
        }
    }
}
