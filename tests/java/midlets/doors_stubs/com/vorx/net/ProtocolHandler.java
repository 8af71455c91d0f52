package com.vorx.net;

import javax.microedition.io.Connection;

public interface ProtocolHandler {
    Connection openPrim(String rest, int mode, boolean timeouts) throws java.io.IOException;
}
