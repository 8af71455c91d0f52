package com.vorx.suite;

import com.vorx.util.ProgressListener;

/**
 * The state of the one suite compile that runs at a time: its progress and cancellation, and
 * the reset that drops what it left. Also holds the running suite's resource loader.
 */
public final class SuiteClassLoader {
    /** The running suite's resources; null when no suite runs. */
    private static JarResourceLoader resourceLoader;

    private static ProgressListener listener;
    private static int total;
    private static int weight;
    private static int progress;
    private static boolean cancelled;

    private SuiteClassLoader() {
    }

    public static JarResourceLoader getResourceLoader() {
        return resourceLoader;
    }

    public static void setResourceLoader(JarResourceLoader loader) {
        resourceLoader = loader;
    }

    /**
     * Starts counting: each of count classes is worth 100 units, weight of them for its
     * definition and a quarter of the rest for each of its four later steps.
     */
    public static void setProgress(ProgressListener progressListener, int count, int stepWeight) {
        listener = progressListener;
        total = count * 100;
        weight = stepWeight;
        progress = 0;
        cancelled = false;
    }

    /**
     * One step of one class (a definition, or with partial a link, verify, compile or
     * finish step): tells the listener the percentage reached. A false answer cancels the
     * compile. Answers the listener's answer (true without listener).
     */
    public static boolean stepProgress(boolean partial) {
        if (listener == null) {
            return true;
        }
        progress += partial ? (100 - weight) / 4 : weight;
        int percent = total == 0 ? 100 : progress * 100 / total;
        boolean goOn = listener.progress(percent);
        if (!goOn) {
            cancelled = true;
        }
        return goOn;
    }

    /**
     * While a long step is under way: tells the listener the percentage reached again, so
     * that it may cancel. Answers the listener's answer (true without listener).
     */
    public static boolean askAgain() {
        if (listener == null) {
            return true;
        }
        boolean goOn = listener.progress(total == 0 ? 100 : progress * 100 / total);
        if (!goOn) {
            cancelled = true;
        }
        return goOn;
    }

    /** Reports 100 and forgets the listener. */
    public static void endProgress() {
        if (listener != null) {
            listener.progress(100);
        }
        listener = null;
    }

    public static boolean isCancelled() {
        return cancelled;
    }

    /**
     * Forgets what a compile left: its classes (those a compile into memory made live stay),
     * its tables and its swap file. A step still under way is stopped and waited for.
     */
    public static native void reset();
}
