package com.vorx.media;

import java.io.IOException;
import java.io.InputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.microedition.io.ContentConnection;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.InputConnection;

/**
 * The data behind a media locator, through the connection framework: the input stream of
 * the connection and the length it announces (-1 when it announces none). The connection is
 * closed once the stream is open; the stream stays in use.
 */
final class LocatorSource {
    final InputStream stream;
    final int length;

    private LocatorSource(InputStream stream, int length) {
        this.stream = stream;
        this.length = length;
    }

    static LocatorSource open(String locator) throws IOException {
        // With time-outs: a server that falls silent ends the read instead of holding it.
        Connection connection = Connector.open(locator, Connector.READ, true);
        InputStream stream = null;
        try {
            if (!(connection instanceof InputConnection)) {
                throw new IOException("Bad media locator '" + locator + "'");
            }
            stream = ((InputConnection) connection).openInputStream();
            if (connection instanceof HttpConnection
                    && ((HttpConnection) connection).getResponseCode() >= 400) {
                throw new IOException("Bad media locator '" + locator + "'");
            }
            long length = -1;
            if (connection instanceof ContentConnection) {
                length = ((ContentConnection) connection).getLength();
                if (length > 0x7fffffffL || length < -1) {
                    throw new IOException();
                }
            }
            LocatorSource source = new LocatorSource(stream, (int) length);
            stream = null;
            return source;
        } finally {
            if (stream != null) {
                stream.close();
            }
            connection.close();
        }
    }
}
