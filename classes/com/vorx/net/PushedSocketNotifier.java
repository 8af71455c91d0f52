package com.vorx.net;

import com.vorx.ams.session.PushProtocol;
import com.vorx.ams.session.Scheduler;
import com.vorx.vm.KNISupport;
import java.io.IOException;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.ServerSocketConnection;
import javax.microedition.io.StreamConnection;

/**
 * "socket://:port" of the running suite: the connection of its push registration of that
 * port. The registration goes on listening; each acceptAndOpen takes the next connection
 * it accepted (the one that started the MIDlet first). No other server socket exists.
 */
public final class PushedSocketNotifier implements ServerSocketConnection {
    private final int handle;
    private final int port;
    private boolean open = true;

    private PushedSocketNotifier(int handle, int port) {
        this.handle = handle;
        this.port = port;
    }

    /** Opens rest ("//:port"); ConnectionNotFoundException when the suite registered no such port. */
    public static PushedSocketNotifier open(String rest) throws IOException {
        int port = port(rest);
        if (port == 0) {
            throw new ConnectionNotFoundException("Cannot create socket," + rest);
        }
        int result = open0("socket://:" + port, Scheduler.runningStorageName());
        if (result == PushProtocol.OPEN_NONE) {
            throw new ConnectionNotFoundException("Cannot create socket," + rest);
        }
        if (result == PushProtocol.OPEN_OTHER_SUITE) {
            throw new IOException("socket://:" + port + " is registered by another suite");
        }
        if (result == PushProtocol.OPEN_IN_USE) {
            throw new ConnectionNotFoundException("socket://:" + port + " is open already");
        }
        return new PushedSocketNotifier(result, port);
    }

    /** The port of rest ("//:port"); 0 without one; IllegalArgumentException when malformed. */
    static int port(String rest) {
        return SocketConnectionImpl.parsePort(rest.substring(2));
    }

    public StreamConnection acceptAndOpen() throws IOException {
        int socket = PushProtocol.ACCEPT_CLOSED;
        synchronized (this) {
            ensureOpen();
        }
        while (KNISupport.asyncNativeCall()) {
            socket = accept0(handle);
        }
        if (socket < 0) {
            throw new IOException("Connection closed");
        }
        return SocketConnectionImpl.adopt(socket);
    }

    public String getLocalAddress() throws IOException {
        ensureOpen();
        int address = localAddress0(handle);
        return ((address >>> 24) & 0xff) + "." + ((address >>> 16) & 0xff) + "."
                + ((address >>> 8) & 0xff) + "." + (address & 0xff);
    }

    public int getLocalPort() throws IOException {
        ensureOpen();
        return port;
    }

    public synchronized void close() {
        if (open) {
            open = false;
            close0(handle);
        }
    }

    private synchronized void ensureOpen() throws IOException {
        if (!open) {
            throw new IOException("Connection closed");
        }
    }

    private static native int open0(String connection, String storageName);

    private static native int accept0(int handle);

    private static native void close0(int handle);

    private static native int localAddress0(int handle);
}
