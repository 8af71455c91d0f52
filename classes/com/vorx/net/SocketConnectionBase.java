package com.vorx.net;

import com.vorx.io.DataStreamBase;
import com.vorx.vm.KNISupport;
import java.io.IOException;

/** What every socket connection shares: the start of the native network, once a process. */
public abstract class SocketConnectionBase extends DataStreamBase {
    private static boolean networkStarted;

    /** Starts the native network unless it runs; IOException when it cannot start. */
    public static void ensureNetwork() throws IOException {
        synchronized (SocketConnectionBase.class) {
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
