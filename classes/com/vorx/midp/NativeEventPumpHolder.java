package com.vorx.midp;

/** Holds the one event pump, made on first use. */
public final class NativeEventPumpHolder {
    private static final NativeEventPumpHolder instance = new NativeEventPumpHolder();

    private NativeEventPump pump;

    private NativeEventPumpHolder() {
    }

    public static NativeEventPumpHolder getInstance() {
        return instance;
    }

    public synchronized NativeEventPump getPump(MIDPToolkitBase toolkit) {
        if (pump == null) {
            pump = new NativeEventPump(toolkit);
        }
        return pump;
    }
}
