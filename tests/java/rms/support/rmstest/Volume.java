package rmstest;

/** The process's file layer as tests steer it. */
public final class Volume {
    private Volume() {
    }

    /**
     * From the nth change of file contents on (n from 1), changes fail as on a full volume;
     * with once, only the nth. 0 ends it.
     */
    public static native void failChangesFrom(int n, boolean once);

    /** While on, every flush of a file to the device fails as on a device that lost it. */
    public static native void failSyncs(boolean fail);

    /** Changes of file contents made or refused so far. */
    public static native int changeCount();

    /** Flushes of files to the device asked so far. */
    public static native int syncCount();

    /** The free space the layer reports; -1 for the real figure. */
    public static native void setFreeBytes(int bytes);
}
