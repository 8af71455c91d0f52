package hostcopy;

import java.util.ArrayList;
import java.util.List;

/** The strings the copied StringBuffer handed out: their arrays, lengths and texts then. */
final class Sharing {
    private static final List<char[]> arrays = new ArrayList<>();
    private static final List<java.lang.Integer> counts = new ArrayList<>();
    private static final List<String> texts = new ArrayList<>();
    static int failures;

    private Sharing() {
    }

    static void reset() {
        arrays.clear();
        counts.clear();
        texts.clear();
    }

    static void handedOut(char[] value, int count) {
        arrays.add(value);
        counts.add(java.lang.Integer.valueOf(count));
        texts.add(new String(value, 0, count));
    }

    /** An array a string uses may lose only the characters no string reads. */
    static void shrunk(char[] array, int length) {
        for (int i = 0; i < arrays.size(); i++) {
            if (arrays.get(i) == array && counts.get(i).intValue() > length) {
                fail("array shortened to " + length + " under a string of " + counts.get(i));
            }
        }
    }

    /** Every string handed out still reads the text it had. */
    static void checkUnchanged(String after) {
        for (int i = 0; i < arrays.size(); i++) {
            if (!new String(arrays.get(i), 0, counts.get(i).intValue()).equals(texts.get(i))) {
                fail("string \"" + texts.get(i) + "\" changed after " + after);
                return;
            }
        }
    }

    static void fail(String what) {
        if (failures++ < 20) {
            System.out.println("FAIL " + what);
        }
    }
}
