package kernel;

/**
 * What the suite compiles against; generate_classes.py replaces the class file with one whose
 * methods declare 65535 locals and use a few of them.
 */
public class HugeFrames {
    public static int depth(int n) {
        return 0;
    }

    public static long far(long a, int b) {
        return 0;
    }
}
