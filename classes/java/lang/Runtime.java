package java.lang;

/** The running program's view of the virtual machine. */
public class Runtime {
    private static Runtime runtime;

    private Runtime() {
    }

    public static Runtime getRuntime() {
        if (runtime == null) {
            runtime = new Runtime();
        }
        return runtime;
    }

    public void exit(int status) {
        System.exit(status);
    }

    public native long freeMemory();

    public native long totalMemory();

    public void gc() {
        System.gc();
    }
}
