package com.vorx.midp;

import com.vorx.media.NativePlayerProxy;

/** The MIDP toolkit singleton: the last one made. */
public class MIDPToolkit extends MIDPToolkitBase {
    private static MIDPToolkit toolkit;

    public MIDPToolkit() {
        toolkit = this;
    }

    public static MIDPToolkit getToolkit() {
        return toolkit;
    }

    /** Stops the event pump and the native media layer. */
    public void shutdown() {
        stopEventPump();
        NativePlayerProxy.stopNativeMedia();
    }
}
