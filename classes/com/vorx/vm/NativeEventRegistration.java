package com.vorx.vm;

/** One registration of a listener: its key and its slot in the dispatcher's listener array. */
final class NativeEventRegistration {
    final int key;
    final int secondKey;
    final int slot;
    NativeEventRegistration next;  // in the hash bucket

    NativeEventRegistration(int key, int slot) {
        this.key = key;
        this.secondKey = 0;
        this.slot = slot;
    }
}
