package com.vorx.midp;

/** The MIDP toolkit singleton: the last one made. */
public class MIDPToolkit extends MIDPToolkitBase {
    private static MIDPToolkit toolkit;

    public MIDPToolkit() {
        toolkit = this;
    }

    public static MIDPToolkit getToolkit() {
        return toolkit;
    }

    /** Stops the event pump (there is no native media layer to stop yet). */
    public void shutdown() {
        stopEventPump();
    }
}
