package com.vorx.vm;

/** An inflated monitor, allocated and used by the kernel; the fields follow its layout. */
final class LockRecord {
    private byte flags;
    private byte unused;
    private short recursion;
    private VMThread owner;
    private VMThread waitSet;
    private VMThread entryQueue;
    private LockRecord nextHeld;

    private LockRecord() {
    }
}
