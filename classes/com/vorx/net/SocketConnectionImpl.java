package com.vorx.net;

import com.vorx.vm.KNISupport;
import com.vorx.vm.NativeResource;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.SocketConnection;

/**
 * The handler of "socket://host:port": a TCP client connection over the native socket
 * layer, also the transport of the HTTP and TLS clients. The native socket lives until the
 * connection and both of its streams are closed, whichever closes last.
 */
public class SocketConnectionImpl extends SocketConnectionBase
        implements SocketConnection, ProtocolHandler, NativeResource {
    // Read and written by the natives.
    byte nativeOpen;
    int handle = -1;
    // The connection's own state.
    byte open;
    /** 0 no stream yet, 1 open, 2 closed; likewise outputState. */
    int inputState;
    int outputState;
    /**
     * Opened asking for time-outs: the connect and a write that cannot go on end after the
     * limit.
     */
    boolean timeouts;

    /**
     * Guards bufferSize: a lock of its own, since the class is visible by name (and is what a
     * suite's connection answers getClass() with), so a suite may hold the class's lock.
     */
    private static final Object BUFFER_SIZE_LOCK = new Object();
    private static int bufferSize = -1;

    public void checkUrl(String rest, int mode) {
        String s = address(rest);
        parseHost(s);
        parsePort(s);
    }

    public Connection openPrim(String rest, int mode, boolean timeouts) throws IOException {
        String s = address(rest);
        connect(parseHost(s), parsePort(s), timeouts);
        return this;
    }

    /**
     * A connection to host and port for the runtime's own clients (HTTP and HTTPS), whose
     * URL checks passed the host and port already: no URL is made and parsed again, and no
     * permission is asked.
     */
    public static SocketConnection openTo(String host, int port, boolean timeouts)
            throws IOException {
        SocketConnectionImpl c = new SocketConnectionImpl();
        c.connect(host, port, timeouts);
        return c;
    }

    private void connect(String host, int port, boolean timeouts) throws IOException {
        ensureNetwork();
        int address = resolveHost(host);
        int limit = timeouts ? (int) Math.min(IdleWatch.limit(), Integer.MAX_VALUE) : 0;
        int result = 0;
        while (KNISupport.asyncNativeCall()) {
            result = open0(address, port, limit);
        }
        NativeErrors.check(result);
        open = 1;
        this.timeouts = timeouts;
    }

    /** The rest without its "//"; IllegalArgumentException when it does not start with them. */
    private static String address(String rest) {
        if (!rest.startsWith("//")) {
            throw new IllegalArgumentException("Protocol must start with \"//\" " + rest);
        }
        return rest.substring(2);
    }

    /** An open connection over a socket of the native layer that another owner handed over. */
    static SocketConnectionImpl adopt(int socket) {
        SocketConnectionImpl c = new SocketConnectionImpl();
        c.adopt0(socket);
        c.open = 1;
        return c;
    }

    /** The host before the ':' of s, null when s starts with it. */
    static String parseHost(String s) {
        int colon = s.indexOf(':');
        if (colon < 0) {
            throw new IllegalArgumentException("No ':' in protocol name " + s);
        }
        if (colon == 0) {
            return null;
        }
        String host = s.substring(0, colon);
        if (host.startsWith("/")) {
            throw new IllegalArgumentException("Extra '/' in name " + host);
        }
        return host;
    }

    /** The port after the ':' of s; 0 when nothing follows it. */
    static int parsePort(String s) {
        int colon = s.indexOf(':');
        if (colon < 0) {
            throw new IllegalArgumentException("No ':' in protocol name " + s);
        }
        String text = s.substring(colon + 1);
        if (text.length() == 0) {
            return 0;
        }
        int port;
        try {
            port = Integer.parseInt(text);
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException("Bad port number " + s);
        }
        if (port < 0 || port > 65535) {
            throw new IllegalArgumentException("Bad port number " + s);
        }
        return port;
    }

    /** The IPv4 address of host (a dotted quad as written, a name through the resolver). */
    static int resolveHost(String host) throws ConnectionNotFoundException {
        int address;
        if (host != null && isDottedQuad(host)) {
            address = parseDottedQuad(host);
        } else {
            address = -1;
            if (host != null) {
                while (KNISupport.asyncNativeCall()) {
                    address = getHostByName(host);
                }
            }
        }
        if (address == -1) {
            throw new ConnectionNotFoundException(host);
        }
        return address;
    }

    /** At most 15 characters of digits and exactly three dots, each dot after a number 0..255. */
    static boolean isDottedQuad(String host) {
        int n = host.length();
        if (n > 15) {
            return false;
        }
        int dots = 0;
        int value = 0;
        int digits = 0;
        for (int i = 0; i < n; i++) {
            char c = host.charAt(i);
            if (c == '.') {
                if (digits == 0 || value > 255) {
                    return false;
                }
                dots++;
                value = 0;
                digits = 0;
            } else if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                digits++;
            } else {
                return false;
            }
        }
        return dots == 3;
    }

    /** Four decimal numbers, the first in the high byte, each taken modulo 256. */
    static int parseDottedQuad(String host) {
        int address = 0;
        int value = 0;
        for (int i = 0; i < host.length(); i++) {
            char c = host.charAt(i);
            if (c == '.') {
                address = (address << 8) | (value & 0xff);
                value = 0;
            } else {
                value = value * 10 + (c - '0');
            }
        }
        return (address << 8) | (value & 0xff);
    }

    void ensureOpen() throws IOException {
        if (open == 0) {
            throw new IOException("Connection closed");
        }
    }

    public synchronized InputStream openInputStream() throws IOException {
        ensureOpen();
        if (inputState != 0) {
            throw new IOException();
        }
        int size = inputBufferSize();
        InputStream in = size == 0 ? new SocketInputStream(this)
                : new BufferedSocketInputStream(this, size);
        inputState = 1;
        return in;
    }

    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(openInputStream());
    }

    public synchronized OutputStream openOutputStream() throws IOException {
        ensureOpen();
        if (outputState != 0) {
            throw new IOException();
        }
        OutputStream out = new SocketOutputStream(this);
        outputState = 1;
        return out;
    }

    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(openOutputStream());
    }

    /** The input buffer size of "com.sun.cldc.io.j2me.socket.buffersize", 0 for none. */
    private static int inputBufferSize() {
        synchronized (BUFFER_SIZE_LOCK) {
            if (bufferSize < 0) {
                bufferSize = 0;
                String text = System.getProperty("com.sun.cldc.io.j2me.socket.buffersize");
                if (text != null) {
                    try {
                        bufferSize = Math.max(0, Integer.parseInt(text));
                    } catch (NumberFormatException e) {
                        // Unbuffered.
                    }
                }
            }
            return bufferSize;
        }
    }

    public synchronized void close() throws IOException {
        if (open != 0) {
            open = 0;
            releaseIfDone();
        }
    }

    /** Whether the connection and both streams are closed and the native socket is not. */
    synchronized boolean done() {
        return open == 0 && inputState != 1 && outputState != 1 && nativeOpen != 0;
    }

    /** Closes the native socket once the connection and both streams are closed. */
    synchronized void releaseIfDone() throws IOException {
        if (done()) {
            NativeErrors.check(close0());
        }
    }

    public void setSocketOption(byte option, int value) throws IOException {
        ensureOpen();
        if (value < 0) {
            throw new IllegalArgumentException();
        }
        NativeErrors.check(setOption0(option, value));
    }

    public int getSocketOption(byte option) throws IOException {
        ensureOpen();
        int value = getOption0(option);
        if (value == SocketErrors.ILLEGAL_ARGUMENT) {
            throw new IllegalArgumentException();
        }
        return value;
    }

    public String getAddress() throws IOException {
        ensureOpen();
        return addressText(getPeerAddress0());
    }

    public String getLocalAddress() throws IOException {
        ensureOpen();
        return addressText(getLocalAddress0());
    }

    public int getPort() throws IOException {
        ensureOpen();
        return NativeErrors.check(getPeerPort0());
    }

    public int getLocalPort() throws IOException {
        ensureOpen();
        return NativeErrors.check(getLocalPort0());
    }

    private static String addressText(int address) throws IOException {
        if (address == -1) {
            throw new IOException();
        }
        NativeErrors.check(address);
        return ((address >>> 24) & 0xff) + "." + ((address >>> 16) & 0xff) + "."
                + ((address >>> 8) & 0xff) + "." + (address & 0xff);
    }

    /** Closes a native socket the owner forgot (the collector found the connection unreachable). */
    public void release() {
        finalize0();
    }

    // Natives: the results are counts, addresses or ports, or the codes of NativeErrors.
    static native int networkInit();

    static native boolean networkReady();

    static native int getHostByName(String host);

    /** Connects; a time-out above 0 (milliseconds) ends a connect that takes longer. */
    native int open0(int address, int port, int timeoutMillis);

    private native void adopt0(int socket);

    /** A read that may wait: inside the asynchronous call. */
    native int read0(byte[] b, int off, int len);

    /** A read that never waits: a count, -1 at the end, or SocketErrors.WOULD_BLOCK. */
    native int readNow0(byte[] b, int off, int len);

    native int write0(byte[] b, int off, int len);

    /** A write that never waits: the count taken, or SocketErrors.WOULD_BLOCK. */
    native int writeNow0(byte[] b, int off, int len);

    native int available0();

    native int shutdown0(int how);

    native int close0();

    native int getPeerAddress0();

    native int getPeerPort0();

    native int getLocalAddress0();

    native int getLocalPort0();

    native int getOption0(int option);

    native int setOption0(int option, int value);

    private native void finalize0();
}
