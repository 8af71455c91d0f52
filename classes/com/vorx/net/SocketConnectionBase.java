package com.vorx.net;

import com.vorx.io.DataStreamBase;
import com.vorx.vm.KNISupport;
import java.io.IOException;

/** What every socket connection shares: the start of the native network, once a process. */
public abstract class SocketConnectionBase extends DataStreamBase {
    /**
     * Guards networkStarted: a lock of its own, since a class literal would make the class
     * visible by name, and a suite holding its lock would stop every connection's start.
     */
    private static final Object NETWORK_LOCK = new Object();
    private static boolean networkStarted;

    /** Starts the native network unless it runs; IOException when it cannot start. */
    public static void ensureNetwork() throws IOException {
        synchronized (NETWORK_LOCK) {
            if (networkStarted) {
                return;
            }
            boolean ready = false;
            while (KNISupport.asyncNativeCall()) {
                ready = SocketConnectionImpl.networkReady();
            }
            if (!ready) {
                throw new IOException();
            }
            networkStarted = true;
        }
    }
}
