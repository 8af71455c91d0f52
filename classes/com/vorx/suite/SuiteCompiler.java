package com.vorx.suite;

import com.vorx.io.JarEntry;
import com.vorx.io.JarFile;
import com.vorx.util.ProgressListener;
import com.vorx.vm.KNISupport;
import java.io.IOException;

/**
 * Turns the classes of a suite's JAR into machine code on the device: into the
 * compiled-code store at install time, from the store at launch, or into memory when there
 * is no usable store. One compile runs at a time; its steps (a class verified, a method
 * compiled) run on the runtime's compile thread while the calling thread waits and the
 * other threads run, however large a method is. The translation itself is the runtime's; this class drives
 * it, counts progress, honours cancellation and retries once when memory ran out.
 *
 * <p>The compile's class data (class files read and not yet parsed, and each parsed class's
 * constant pool, bytecode, exception and stack-map tables) may take as many bytes as the
 * property "com.vorx.suiteclassdatalimit" says (decimal, K or M for kilo- or megabytes), by
 * default the object heap's size, which is what the suite is given to run in. The retry
 * keeps each class's bulky data in the swap file "swapfile1.dat" under "File.basedir" while
 * no pass works on it; the file is deleted when the compile ends.
 */
public final class SuiteCompiler {
    /** Modes of compile: into memory (the suite runs at once), into the store file. */
    public static final int MODE_IN_MEMORY = 0;
    public static final int MODE_STORE = 1;

    /** The share of a class's 100 progress units given to its definition. */
    private static final int DEFINE_WEIGHT = 30;

    /** The setting of the compile's class-data budget. */
    private static final String CLASS_DATA_LIMIT = "com.vorx.suiteclassdatalimit";

    /** The swap file's device path, made on first use. */
    private static String swapPath;

    private SuiteCompiler() {
    }

    /** Compiles the JAR's classes into the compiled-code store at storePath. */
    public static void compileToStore(JarFile jar, String storePath, ProgressListener listener)
            throws CompileException, IOException {
        compile(jar, listener, MODE_STORE, storePath, 0, 0);
    }

    /**
     * Makes the suite live from its compiled-code store and the JAR its resource loader:
     * CompileException 2 when the store is missing, damaged or not a store, 3 when another
     * build of the runtime or another caller wrote it.
     */
    public static void loadStore(JarFile jar, String storePath) throws CompileException {
        int answer = nativeLoadStore(storePath);
        if (answer == SuiteAnswers.STORE_UNUSABLE
                || answer == SuiteAnswers.STORE_OF_ANOTHER_BUILD) {
            throw new CompileException(answer);
        }
        SuiteClassLoader.setResourceLoader(new JarResourceLoader(jar));
    }

    /** Compiles the JAR's classes into memory, where they run, and makes it the resource loader. */
    public static void compileInMemory(JarFile jar, ProgressListener listener, int options)
            throws CompileException, IOException {
        compile(jar, listener, MODE_IN_MEMORY, null, 0, options);
        SuiteClassLoader.setResourceLoader(new JarResourceLoader(jar));
    }

    /**
     * The compile: mode 0 into memory, mode 1 into the store at storePath. When memory runs
     * out the compile starts once more; running out again, or finding no room for the code,
     * ends it with "ZOLT Warning: Out of memory." and the error (the code passing a limit of
     * the device says which in a second warning and the error's message). CompileException 0 when the
     * JAR holds no class file or the listener cancelled.
     */
    public static synchronized void compile(JarFile jar, ProgressListener listener, int mode,
            String storePath, int reserved, int options) throws CompileException, IOException {
        if (mode != MODE_IN_MEMORY && mode != MODE_STORE) {
            throw new IllegalArgumentException();
        }
        String jarPath = jar.getPath();
        if (jarPath == null) {
            throw new IOException();
        }
        boolean again = false;
        while (true) {
            try {
                if (again) {
                    System.out.println("ZOLT: Compiling with swapping enabled.");
                }
                attempt(jar, jarPath, again ? swapPath() : null, listener, mode, storePath);
                return;
            } catch (CompilerOutOfMemoryError e) {
                System.out.println("ZOLT Warning: Out of memory.");
                if (e.getMessage() != null) {
                    System.out.println("ZOLT Warning: " + e.getMessage() + ".");
                }
                throw e;
            } catch (OutOfMemoryError e) {
                if (again) {
                    System.out.println("ZOLT Warning: Out of memory.");
                    throw e;
                }
            } finally {
                SuiteClassLoader.reset();
                SuiteClassLoader.endProgress();
            }
            again = true;
        }
    }

    /** True exactly when flag is not 0 (a suite's signed state; value is not used). */
    public static boolean toBoolean(int flag, Object value) {
        return flag != 0;
    }

    /** "File.basedir" followed by "swapfile1.dat". */
    private static String swapPath() {
        if (swapPath == null) {
            String base = System.getProperty("File.basedir");
            swapPath = (base == null ? "/" : base) + "swapfile1.dat";
        }
        return swapPath;
    }

    /**
     * The bytes the compile's class data may take: the setting when it is a number of bytes
     * (K and M suffixes allowed) that fits an int, else the object heap's size.
     */
    private static int classDataLimit() {
        long heap = Runtime.getRuntime().totalMemory();
        String setting = System.getProperty(CLASS_DATA_LIMIT);
        if (setting == null || setting.length() == 0) {
            return (int) Math.min(heap, Integer.MAX_VALUE);
        }
        int shift = 0;
        int digits = setting.length();
        char last = setting.charAt(digits - 1);
        if (last == 'K' || last == 'k') {
            shift = 10;
            digits--;
        } else if (last == 'M' || last == 'm') {
            shift = 20;
            digits--;
        }
        long value = 0;
        for (int i = 0; i < digits; i++) {
            char c = setting.charAt(i);
            if (c < '0' || c > '9' || value > Integer.MAX_VALUE) {
                return (int) Math.min(heap, Integer.MAX_VALUE);
            }
            value = value * 10 + (c - '0');
        }
        value <<= shift;
        if (digits == 0 || value > Integer.MAX_VALUE) {
            return (int) Math.min(heap, Integer.MAX_VALUE);
        }
        return (int) value;
    }

    private static void attempt(JarFile jar, String jarPath, String swapFile,
            ProgressListener listener, int mode, String storePath)
            throws CompileException, IOException {
        JarEntry[] entries = jar.entries();
        if (entries == null) {
            throw new IOException();
        }
        int count = 0;
        for (int i = 0; i < entries.length; i++) {
            if (isClassEntry(entries[i])) {
                count++;
            }
        }
        SuiteClassLoader.setProgress(listener, count, DEFINE_WEIGHT);
        beginCompile(jarPath, entries, swapFile, classDataLimit());
        for (int i = 0; i < entries.length && !SuiteClassLoader.isCancelled(); i++) {
            if (!isClassEntry(entries[i])) {
                continue;
            }
            defineEntry(i);
            entries[i].classTaken = true;
            SuiteClassLoader.stepProgress(false);
        }
        if (SuiteClassLoader.isCancelled()) {
            throw new CompileException(0);
        }
        int classes = endLoading();
        if (classes < 0) {
            throw new CompileException(0);
        }
        for (int i = 0; i < classes; i++) {
            SuiteClassLoader.stepProgress(true);  // linked while defined
        }
        int step;
        while (!SuiteClassLoader.isCancelled() && (step = compileStep()) != SuiteAnswers.STEP_NONE) {
            if (step == SuiteAnswers.STEP_CLASS_DONE) {
                SuiteClassLoader.stepProgress(true);  // verified
                SuiteClassLoader.stepProgress(true);  // compiled
            }
        }
        if (SuiteClassLoader.isCancelled()) {
            throw new CompileException(0);
        }
        if (mode == MODE_IN_MEMORY) {
            finishInMemory();
        } else {
            finishToStore(storePath);
        }
        for (int i = 0; i < classes; i++) {
            SuiteClassLoader.stepProgress(true);  // laid out
        }
    }

    /**
     * One step of the compile (a class verified or one of its methods compiled). While it
     * runs, this thread waits and the listener is asked now and then whether to go on; a
     * cancel stops the step within its method, which then answers STEP_NONE.
     */
    private static int compileStep() {
        int step = SuiteAnswers.STEP_NONE;
        while (KNISupport.asyncNativeCall()) {
            step = compileNext();
            if (step == SuiteAnswers.STEP_WAITING && !SuiteClassLoader.isCancelled()
                    && !SuiteClassLoader.askAgain()) {
                stopCompile();
            }
        }
        return step;
    }

    private static boolean isClassEntry(JarEntry entry) {
        return entry.name.length() > 6 && entry.name.endsWith(".class");
    }

    /**
     * Starts a compile of the JAR at the device path, dropping any unfinished one. The
     * compile reads entry data from the file; its directory is entries, as this side read it.
     * Its class data is limited to classDataLimit bytes; with a swap file's device path, it
     * swaps.
     */
    private static native void beginCompile(String jarPath, JarEntry[] entries, String swapFile,
            int classDataLimit)
            throws IOException;

    /** Defines and links the class of the entry with that index of the entries begun with. */
    private static native void defineEntry(int index);

    /** Ends the loading: the number of classes to compile, -1 when no class entry was met. */
    private static native int endLoading();

    /**
     * One step of the compile, inside an asynchronous call's loop: verifies the next class or
     * compiles the next method of the class verified last: a step answer of SuiteAnswers
     * (nothing left, the class done, more of that class to come, or still under way).
     */
    private static native int compileNext();

    /** Stops the compile within the step under way; later steps answer STEP_NONE. */
    private static native void stopCompile();

    /** Lays out the suite and makes it live. */
    private static native void finishInMemory();

    /** Lays out the suite and writes it to the store at the device path. */
    private static native void finishToStore(String storePath) throws IOException;

    /** Makes the suite of the store at the device path live: a store answer of SuiteAnswers. */
    private static native int nativeLoadStore(String storePath);

    /** Whether the live suite defined the class of this dotted name itself. */
    public static native boolean runningSuiteDefines(String className);

    /**
     * Whether a class of this dotted name is the platform's: one the class image holds (a
     * suite's class of that name is never loaded), or one in a package of the platform, where
     * a suite defines no class of its own.
     */
    public static native boolean isPlatformClass(String className);
}
