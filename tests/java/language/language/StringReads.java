package language;

import harness.Check;
import harness.Test;

/**
 * String.length and charAt, which compiled code reads in place: literals, heap strings,
 * substrings of both, characters above 0x7fff, the empty string, indexes out of range, a null
 * string, and a string that moves under the collector while a loop reads it.
 */
public class StringReads implements Test {
    static final String TEXT = "harbour\u00e9\uffff\u8000";

    static String nothing() {
        return null;
    }

    public void run() {
        char[] expected = {'h', 'a', 'r', 'b', 'o', 'u', 'r', '\u00e9', '\uffff', '\u8000'};
        String[] forms = {TEXT, new String(expected),
            new StringBuffer("<<").append(TEXT).toString().substring(2),
            ("--" + TEXT + "--").substring(2, 2 + expected.length), TEXT.substring(3)};
        int[] from = {0, 0, 0, 0, 3};
        for (int f = 0; f < forms.length; f++) {
            String s = forms[f];
            Check.equal("length of form " + f, expected.length - from[f], s.length());
            for (int i = 0; i < s.length(); i++) {
                Check.equal("form " + f + " at " + i, expected[from[f] + i], s.charAt(i));
            }
        }
        outOfRange();
        nullString();
        moving();
    }

    static void outOfRange() {
        String heap = new StringBuffer("abcdef").toString();
        String[] strings = {"", "", "abc", "abc", "abc", "abc", heap.substring(2, 4),
            heap.substring(2, 4), TEXT.substring(1, 1)};
        int[] indexes = {0, -1, 3, -1, Integer.MIN_VALUE, Integer.MAX_VALUE, 2, -1, 0};
        for (int k = 0; k < strings.length; k++) {
            try {
                strings[k].charAt(indexes[k]);
                Check.fail("charAt(" + indexes[k] + ") of case " + k + " returned");
            } catch (StringIndexOutOfBoundsException e) {
                // expected
            }
        }
        Check.equal("substring's last character", 'd', heap.substring(2, 4).charAt(1));
    }

    static void nullString() {
        String none = nothing();
        int thrown = 0;
        try {
            none.length();
        } catch (NullPointerException e) {
            thrown++;
        }
        try {
            none.charAt(-1);
        } catch (NullPointerException e) {
            thrown++;
        }
        Check.equal("null string", 2, thrown);
    }

    /** Every turn allocates, so a collection may move the string between two reads. */
    static void moving() {
        StringBuffer built = new StringBuffer();
        for (int i = 0; i < 300; i++) {
            built.append((char) ('a' + i % 26));
        }
        String text = built.toString().substring(1);
        int expected = 0;
        for (int i = 0; i < 299; i++) {
            expected = 31 * expected + 'a' + (i + 1) % 26;
        }
        Object[] kept = new Object[4];
        int hash = 0;
        for (int i = 0; i < text.length(); i++) {
            kept[i & 3] = new int[i & 15];
            hash = 31 * hash + text.charAt(i);
        }
        Check.equal("hash of a moving string", expected, hash);
    }
}
