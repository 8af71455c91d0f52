package com.vorx.tls;

import com.vorx.net.Connections;
import com.vorx.net.ParsedUrl;
import com.vorx.net.ProtocolHandler;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.microedition.io.SocketConnection;

/** The handler of "ssl://host:port": TLS over a socket connection to the same address. */
public class SslConnectionImpl extends SslStreamConnection implements ProtocolHandler {
    public void checkUrl(String name, int mode) {
        parse(name);
    }

    /** The address of "//host:port"; IllegalArgumentException for anything more or less. */
    private static ParsedUrl parse(String name) {
        if (!name.startsWith("//")) {
            throw new IllegalArgumentException("Protocol must start with \"//\"");
        }
        ParsedUrl url = new ParsedUrl("ssl", name);
        if (url.host == null || url.path != null || url.query != null || url.fragment != null) {
            throw new IllegalArgumentException("Malformed address");
        }
        return url;
    }

    public Connection openPrim(String name, int mode, boolean timeouts) throws IOException {
        ParsedUrl url = parse(name);
        SocketConnection socket = (SocketConnection) Connections.openInternal(
            "socket://" + url.authority, Connector.READ_WRITE, timeouts, true);
        socketConnection = socket;
        OutputStream out;
        try {
            out = socket.openOutputStream();
        } catch (IOException e) {
            socket.close();
            throw e;
        }
        InputStream in;
        try {
            in = socket.openInputStream();
        } catch (IOException e) {
            out.close();
            socket.close();
            throw e;
        }
        setHandshakeTimeout(timeouts);
        try {
            openTls(url.host, url.port, in, out, socket);
        } catch (IOException e) {
            in.close();
            out.close();
            socket.close();
            throw e;
        }
        return this;
    }

    public void close() throws IOException {
        super.close();
        if (socketConnection != null) {
            socketConnection.close();
        }
    }
}
