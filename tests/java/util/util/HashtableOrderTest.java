package util;

import harness.Check;
import harness.Test;
import java.util.Enumeration;
import java.util.Hashtable;

/**
 * The order of toString and of the enumerations, against the orders a model of the table's
 * buckets predicts (HashtableCases, written by tests/java/util/hashtable_model.py).
 */
public class HashtableOrderTest implements Test {
    public void run() {
        for (int c = 0; c < HashtableCases.CAPACITIES.length; c++) {
            String name = "case " + c + " (capacity " + HashtableCases.CAPACITIES[c] + ")";
            Hashtable t = new Hashtable(HashtableCases.CAPACITIES[c]);
            String[] operations = HashtableCases.OPERATIONS[c];
            for (int i = 0; i < operations.length; i++) {
                apply(t, operations[i]);
                Check.equal(name + " after " + operations[i], HashtableCases.TEXTS[c][i], t.toString());
            }
            Check.equal(name + " keys", join(HashtableCases.KEYS[c]), join(t.keys()));
            Check.equal(name + " elements", join(HashtableCases.ELEMENTS[c]), join(t.elements()));
        }
        rehashTiming();
    }

    /** "P" or "R", "s" (String) or "i" (Integer), the key, and for "P" "=" and the value. */
    private static void apply(Hashtable t, String operation) {
        boolean put = operation.charAt(0) == 'P';
        int end = put ? operation.lastIndexOf('=') : operation.length();
        String text = operation.substring(2, end);
        Object key = operation.charAt(1) == 's' ? (Object) text : new Integer(Integer.parseInt(text));
        if (put) {
            t.put(key, operation.substring(end + 1));
        } else {
            t.remove(key);
        }
    }

    private static String join(String[] items) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < items.length; i++) {
            text.append(items[i]).append(';');
        }
        return text.toString();
    }

    private static String join(Enumeration e) {
        StringBuffer text = new StringBuffer();
        while (e.hasMoreElements()) {
            text.append(e.nextElement()).append(';');
        }
        return text.toString();
    }

    /** A table rehashes when a new key arrives at the threshold: 3/4 of the capacity asked
     * for at first, 3/4 of the bucket count after each rehash; put is then called again. */
    static void rehashTiming() {
        int[][] cases = {{17, 13, 49}, {0, 1, 4}, {16, 13, 25}, {1, 1, 4}, {2, 2, 4}};
        for (int c = 0; c < cases.length; c++) {
            CountingTable t = new CountingTable(cases[c][0]);
            int first = 0;
            int second = 0;
            int n = 1;
            for (; n <= 100 && second == 0; n++) {
                t.put(new Integer(n), "v");
                t.put(new Integer(n), "again");
                if (t.rehashes == 1 && first == 0) {
                    first = n;
                } else if (t.rehashes == 2) {
                    second = n;
                }
            }
            Check.equal("capacity " + cases[c][0] + ": first rehash at entry", cases[c][1], first);
            Check.equal("capacity " + cases[c][0] + ": second rehash at entry", cases[c][2], second);
            Check.equal("capacity " + cases[c][0] + ": puts", 2 * (n - 1) + 2, t.puts);
        }
    }

    static final class CountingTable extends Hashtable {
        int rehashes;
        int puts;

        CountingTable(int capacity) {
            super(capacity);
        }

        protected void rehash() {
            rehashes++;
            super.rehash();
        }

        public Object put(Object key, Object value) {
            puts++;
            return super.put(key, value);
        }
    }
}
