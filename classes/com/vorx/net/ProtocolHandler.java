package com.vorx.net;

import java.io.IOException;
import javax.microedition.io.Connection;

/** The handler of one URL scheme: made unopened by Connector, then opened on the rest of the URL. */
public interface ProtocolHandler {
    /**
     * Opens the connection on rest, the URL after the scheme and its ':' ("//host:port/path"),
     * and answers it (usually the handler itself).
     */
    Connection openPrim(String rest, int mode, boolean timeouts) throws IOException;
}
