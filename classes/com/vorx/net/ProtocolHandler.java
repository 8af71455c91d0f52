package com.vorx.net;

import java.io.IOException;
import javax.microedition.io.Connection;

/**
 * The handler of one URL scheme: made unopened by Connector, which has it check the URL,
 * then asks for the suite's permission, then has it open on the rest of the URL.
 */
public interface ProtocolHandler {
    /**
     * Refuses, with the exception openPrim would throw, a rest or mode that openPrim could
     * never open; opens nothing. It runs before the suite's permission is asked for, so a
     * malformed URL fails without a question to the user.
     */
    void checkUrl(String rest, int mode) throws IOException;

    /**
     * Opens the connection on rest, the URL after the scheme and its ':' ("//host:port/path"),
     * and answers it (usually the handler itself).
     */
    Connection openPrim(String rest, int mode, boolean timeouts) throws IOException;
}
