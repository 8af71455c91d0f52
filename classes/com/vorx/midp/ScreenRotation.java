package com.vorx.midp;

/**
 * The rotation state, 0 to 3 for 0, 90, 180 and 270 degrees, and the "ScreenRotate:"
 * platform requests that change it. It starts as the display is turned (the "-orientation"
 * option turns it at start).
 */
public final class ScreenRotation {
    private static final String PREFIX = "ScreenRotate:";
    private static int rotation = queryOrientation();

    private ScreenRotation() {
    }

    /** The rotation index a request URL asks for, or -1 when it is no rotation request. */
    public static int parse(String url) {
        if (url == null || !url.startsWith(PREFIX)) {
            return -1;
        }
        String value = url.substring(PREFIX.length()).trim();
        if (value.equals("0")) {
            return 0;
        }
        if (value.equals("90")) {
            return 1;
        }
        if (value.equals("180")) {
            return 2;
        }
        if (value.equals("270")) {
            return 3;
        }
        return -1;
    }

    public static int get() {
        return rotation;
    }

    public static void set(int index) {
        if (index < 0 || index > 3) {
            throw new RuntimeException("Illegal rotation state!!");
        }
        rotation = index;
    }

    /** Takes the display metrics again for the current rotation. */
    public static void apply() {
        DisplayInfo info = new DisplayInfo();
        if (rotation < 0 || rotation > 3) {
            throw new RuntimeException("Illegal screen rotation request");
        }
        DisplayInfo.fullScreenWidth = info.fullWidth;
        DisplayInfo.fullScreenHeight = info.fullHeight;
    }

    /** The rotation index of the display as it is turned now. */
    private static native int queryOrientation();

    /** Asks for the rotation: its rotation event follows through the event pump. */
    public static void request(int index) {
        NativeEventPump.postRotation(index);
    }
}
