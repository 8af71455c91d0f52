package com.vorx.vm;

import java.io.PrintStream;

/**
 * The kernel's globals that class code reads or sets: the class image's descriptor, the
 * compiler's table of int pairs, the application manager and the console streams.
 */
public final class VMGlobals {
    private static Object applicationManager;
    private static PrintStream globalA;
    private static PrintStream globalB;

    private VMGlobals() {
    }

    /** x relative to the image's static-data area: x + start of the area - 4095. */
    public static native int offsetFromBase(int x);

    /** The image's intern table. */
    public static native String[] stringSetting();

    /** The image's classes in index order. */
    public static native Class[] imageClassTable();

    /** The image's build identifier. */
    public static native int loaderSettingA();

    /** The number of slots of the lock side table of image objects. */
    public static native int loaderSettingB();

    /** The address of the image descriptor: it names the image. */
    public static native int loaderSettingC();

    /** Appends the pair (a, b) to the compiler's table and answers the pair's index. */
    public static native int compilerTable(int a, int b);

    /** The application manager, which hears of exceptions no thread caught. */
    public static void setApplicationManager(Object manager) {
        applicationManager = manager;
    }

    public static Object applicationManager() {
        return applicationManager;
    }

    /** The two console output streams; exceptions being thrown are traced to the second. */
    public static void setGlobalA(PrintStream stream) {
        globalA = stream;
    }

    public static void setGlobalB(PrintStream stream) {
        globalB = stream;
    }
}
