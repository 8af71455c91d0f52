package com.vorx.midp;

/** The device's key tables, screen metrics and feature answers, as class code asks for them. */
public final class DeviceKeys {
    private DeviceKeys() {
    }

    /** Ids 1-12: the key code of a game action; 100-108: the runtime's fixed keys; 0 for none. */
    public static native int keyCodeForKey(int id);

    /** The game action of a key code; 0 for a valid key without one, -1 for an invalid code. */
    public static native int gameAction(int code);

    /** The key's name, or null. */
    public static native String keyName(int code);

    public static native boolean isFeatureSupported(int feature);

    /**
     * Fills out with the screen's width, canvas height, full width, full height, colour word,
     * depth and flags, in that order.
     */
    public static native void screenMetrics(int[] out);
}
