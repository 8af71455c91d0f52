package com.vorx.midp;

/** The toolkit's hold on the native event pump. */
public class MIDPToolkitBase {
    private final NativeEventPumpHolder pumpHolder;

    protected MIDPToolkitBase() {
        pumpHolder = NativeEventPumpHolder.getInstance();
    }

    /** The pump, made with this toolkit on the first call. */
    public NativeEventPump getEventPump() {
        return pumpHolder.getPump(this);
    }

    public void startEventPump() {
        getEventPump().start();
    }

    public void stopEventPump() {
        getEventPump().stop();
    }
}
