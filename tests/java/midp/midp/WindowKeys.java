package midp;

/** Keys pressed on the window system, as the X window's keyboard presses them. */
public final class WindowKeys {
    public static final int LEFT_SOFT_KEY = 0x70;
    public static final int RIGHT_SOFT_KEY = 0x71;

    private WindowKeys() {
    }

    /** A press and release of the virtual key. */
    public static native void press(int virtualKey);
}
