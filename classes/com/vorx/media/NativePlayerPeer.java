package com.vorx.media;

import com.vorx.vm.NativeResource;

/**
 * The native player of a proxy: its type, its owner and its handle (0: none). When the
 * collector finds the proxy unreachable (a player dropped without close), the native player
 * is closed here; the handle table drops its cleared entry at its next use.
 */
final class NativePlayerPeer implements NativeResource {
    final int type;
    final NativePlayerProxy proxy;
    int handle;

    NativePlayerPeer(int type, NativePlayerProxy proxy) {
        this.type = type;
        this.proxy = proxy;
    }

    public void release() {
        int h = handle;
        if (h != 0) {
            handle = 0;
            NativePlayerProxy.control(h, type, MediaCodes.OP_CLOSE, 0);
            NativePlayers.released = true;
        }
    }
}
