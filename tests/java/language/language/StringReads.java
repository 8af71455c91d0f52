package language;

import harness.Check;
import harness.Test;

/**
 * String.length and charAt, which compiled code reads in place: literals, heap strings,
 * substrings of both, characters above 0x7fff, the empty string, indexes out of range, a null
 * string, a string that moves under the collector while a loop reads it, and loops over
 * windows of a string that start or end outside it.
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
        windows();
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

    static int turns;

    /** The characters of s and of a literal from start to end, the turns counted. */
    static int window(String s, int start, int end) {
        int sum = 0;
        turns = 0;
        for (int i = start; i < end; i++) {
            turns++;
            sum = sum * 31 + s.charAt(i) + 7 * "harbour lights!".charAt(i + 1);
        }
        return sum;
    }

    /** The same, each index checked here first. */
    static int checkedWindow(String s, int start, int end) {
        int sum = 0;
        turns = 0;
        for (int i = start; i < end; i = i + 1) {
            turns++;
            if (s == null) {
                throw new NullPointerException();
            }
            if (i < 0 || i >= s.length() || i + 1 < 0 || i + 1 >= 15) {
                throw new StringIndexOutOfBoundsException();
            }
            sum = sum * 31 + s.charAt(i) + 7 * "harbour lights!".charAt(i + 1);
        }
        return sum;
    }

    /** What a window gives: its sum, or the exception and the turn it came in. */
    static String outcome(boolean checked, String s, int start, int end) {
        try {
            return "sum " + (checked ? checkedWindow(s, start, end) : window(s, start, end));
        } catch (StringIndexOutOfBoundsException e) {
            return "index out of range at turn " + turns;
        } catch (NullPointerException e) {
            return "null at turn " + turns;
        }
    }

    static void windows() {
        String heap = new StringBuffer("xyharbour lights").toString().substring(2);
        String[] strings = {"harbour lights", heap, nothing(), "harbour lights!".substring(0, 15)};
        int[][] bounds = {{0, 14}, {3, 9}, {-1, 5}, {0, 15}, {13, 14}, {14, 14}, {14, 15}, {5, 2},
            {Integer.MIN_VALUE, 2}, {12, Integer.MAX_VALUE}, {Integer.MAX_VALUE - 1, Integer.MAX_VALUE}};
        for (int k = 0; k < strings.length; k++) {
            for (int b = 0; b < bounds.length; b++) {
                int start = bounds[b][0], end = bounds[b][1];
                Check.equal("window " + start + ".." + end + " of string " + k,
                    outcome(true, strings[k], start, end), outcome(false, strings[k], start, end));
            }
        }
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
