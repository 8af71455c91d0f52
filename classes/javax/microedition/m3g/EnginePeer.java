package javax.microedition.m3g;

import com.vorx.vm.NativeResource;

/**
 * The engine reference an API object owns. The collector releases it once the object (and
 * so this holder) is unreachable; the registry then forgets the object at its next use.
 */
final class EnginePeer implements NativeResource {
    private int handle;

    EnginePeer(int handle) {
        this.handle = handle;
    }

    public void release() {
        if (handle != 0) {
            Engine.releasePeer(handle);
            handle = 0;
            Engine.cleanPeerTable = true;
        }
    }
}
