package com.vorx.security;

/**
 * The device's own certificate stores, "Root" (the system's CA folder) and "My": a snapshot
 * taken by open, read certificate by certificate, freed by close. Only the trusted store's
 * build calls it, on one thread at a time.
 */
final class NativeCertStore {
    private NativeCertStore() {
    }

    /** Takes the snapshot of both stores, "Root" first. */
    static native void open();

    /** The next certificate's DER encoding, or null at the end; first starts over. */
    static native byte[] next(boolean first);

    /** Frees the snapshot. */
    static native void close();
}
