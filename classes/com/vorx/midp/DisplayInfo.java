package com.vorx.midp;

/**
 * The display metrics: a record filled from the screen metrics, and the statics that the
 * capability queries read, set from a fresh record at class initialisation and again
 * (the full size) after every rotation.
 */
public final class DisplayInfo {
    public int width;
    public int canvasHeight;
    public int fullWidth;
    public int fullHeight;
    public int alphaLevels;
    public int colourWord;
    public int depth;
    public byte isColour;
    public byte pointerEvents;
    public byte flagBit2;
    public byte repeatEvents;
    public byte doubleBuffered;

    private static final int ALPHA_LEVELS = 256;

    public static int fullScreenWidth;
    public static int fullScreenHeight;
    public static int screenAlphaLevels;
    public static int screenDepth;
    public static boolean colour;
    public static boolean pointer;
    public static boolean repeat;
    public static boolean doubleBufferedScreen;

    static {
        DisplayInfo info = new DisplayInfo();
        fullScreenWidth = info.fullWidth;
        fullScreenHeight = info.fullHeight;
        screenAlphaLevels = info.alphaLevels;
        screenDepth = info.depth;
        colour = info.isColour != 0;
        pointer = info.pointerEvents != 0;
        repeat = info.repeatEvents != 0;
        doubleBufferedScreen = info.doubleBuffered != 0;
    }

    /** A record filled from the screen's current metrics. */
    public DisplayInfo() {
        fill();
    }

    /** Fills the record from the screen's current metrics. */
    public void fill() {
        int[] metrics = new int[7];
        DeviceKeys.screenMetrics(metrics);
        width = metrics[0];
        canvasHeight = metrics[1];
        fullWidth = metrics[2];
        fullHeight = metrics[3];
        alphaLevels = ALPHA_LEVELS;
        colourWord = metrics[4];
        depth = metrics[5];
        int flags = metrics[6];
        isColour = (byte) (flags & 1);
        pointerEvents = (byte) ((flags >> 1) & 1);
        flagBit2 = (byte) ((flags >> 2) & 1);
        repeatEvents = (byte) ((flags >> 3) & 1);
        doubleBuffered = (byte) ((flags >> 4) & 1);
    }
}
