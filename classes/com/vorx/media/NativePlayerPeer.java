package com.vorx.media;

/** The native player of a proxy: its type, its owner and its handle (0: none). */
final class NativePlayerPeer {
    final int type;
    final NativePlayerProxy proxy;
    int handle;

    NativePlayerPeer(int type, NativePlayerProxy proxy) {
        this.type = type;
        this.proxy = proxy;
    }
}
