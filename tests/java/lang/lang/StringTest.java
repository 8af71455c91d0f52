package lang;

import harness.Check;
import harness.Test;

/** String searching, comparison, derivation, conversion and interning. */
public class StringTest implements Test {
    public void run() throws Throwable {
        searching();
        comparing();
        deriving();
        converting();
        interning();
        failures();
    }

    static void searching() {
        String s = "abcabc";
        // A constant, a string over part of a heap array, an odd length, none, the greatest
        // character.
        String[] strings = {s, new StringBuffer("--abcabc").toString().substring(2), "abcab", "",
            "a\uffffb", "a\ud83d\ude00b"};
        int[][] chars = {
            // string, char, from, indexOf, lastIndexOf
            {0, 'b', 0, 1, -1}, {0, 'b', 2, 4, 1}, {0, 'b', -5, 1, -1}, {0, 'b', 6, -1, 4},
            {0, 'b', 99, -1, 4}, {0, 'z', 0, -1, -1}, {0, 'a', 5, -1, 3},
            {0, 'b' + 0x10000, 0, -1, -1}, {0, 'b' - 0x10000, 0, -1, -1}, {0, -1, 0, -1, -1},
            {1, 'b', 0, 1, -1}, {1, 'c', 3, 5, 2}, {1, 'x', 0, -1, -1},
            {2, 'b', 2, 4, 1}, {2, 'b', 4, 4, 4}, {2, 'c', 3, -1, 2}, {2, 'z', 0, -1, -1},
            {3, 'a', 0, -1, -1}, {3, 'a', -1, -1, -1},
            {4, 0xffff, 0, 1, -1}, {4, 0xffff, 1, 1, 1}, {4, 'b', 2, 2, 2},
            // A surrogate pair's halves are characters like any other.
            {5, 0xde00, 0, 2, -1}, {5, 0xd83d, 2, -1, 1}, {5, 'b', 0, 3, -1}, {5, 0xde00, 3, -1, 2},
        };
        for (int i = 0; i < chars.length; i++) {
            int[] c = chars[i];
            String what = "in " + c[0] + " " + c[1] + " from " + c[2];
            Check.equal("indexOf " + what, c[3], strings[c[0]].indexOf(c[1], c[2]));
            Check.equal("indexOf once " + what, c[3], searchedOnce(strings[c[0]], c[1], c[2]));
            Check.equal("lastIndexOf " + what, c[4], strings[c[0]].lastIndexOf(c[1], c[2]));
        }
        // Every length up to 11 over the middle of a heap array, each character found from
        // each start: the search reads one, two or four characters a step.
        String letters = "abcdefghijk";
        String padded = new StringBuffer("--" + letters + "--").toString();
        for (int n = 0; n <= letters.length(); n++) {
            String t = padded.substring(2, 2 + n);
            for (int from = -1; from <= n; from++) {
                for (int k = 0; k < n; k++) {
                    Check.equal("indexOf " + letters.charAt(k) + " in " + t + " from " + from,
                            k >= from ? k : -1, t.indexOf(letters.charAt(k), from));
                }
                Check.equal("indexOf z in " + t + " from " + from, -1, t.indexOf('z', from));
            }
        }
        Check.equal("indexOf char", 2, s.indexOf('c'));
        Check.equal("lastIndexOf char", 5, s.lastIndexOf('c'));
        String[] needles = {"bc", "bc", "bc", "abc", "abc", "abc", "", "", "", "abcabcx", "ca", "ca"};
        int[] froms = {0, 2, -1, 0, 2, 4, 0, 2, -1, 0, -1, 4};
        int[] found = {1, 4, 1, 0, 3, -1, 0, 2, 0, -1, 2, -1};
        for (int i = 0; i < needles.length; i++) {
            Check.equal("indexOf \"" + needles[i] + "\" from " + froms[i], found[i],
                    s.indexOf(needles[i], froms[i]));
        }
        Check.equal("indexOf string", 3, s.indexOf("abc", 1));
        Check.equal("\"abc\".indexOf(\"\", 1)", 1, "abc".indexOf("", 1));
        Check.equal("\"\".indexOf(\"\", 0)", 0, "".indexOf("", 0));
        Check.that(s.startsWith("bc", 1), "startsWith at 1");
        Check.that(!s.startsWith("bc", -1), "startsWith at -1");
        Check.that(!s.startsWith("bc", 5), "startsWith past the end");
        Check.that(s.startsWith("abc") && s.startsWith(""), "startsWith");
        Check.that(s.endsWith("abc") && s.endsWith(""), "endsWith");
        Check.that(!s.endsWith("abcabcabc"), "endsWith longer");
    }

    static void comparing() {
        String[] a = {"", "", "a", "a", "a", "ab", "b", "B", "\u00e9", "abc"};
        String[] b = {"", "abc", "ab", "B", "\u00e9", "b", "ab", "b", "B", "ab"};
        int[] order = {0, -3, -1, 31, -136, -1, 1, -32, 167, 1};
        for (int i = 0; i < a.length; i++) {
            Check.equal("compareTo(\"" + a[i] + "\", \"" + b[i] + "\")", order[i],
                    a[i].compareTo(b[i]));
            Check.equal("compareTo(\"" + b[i] + "\", \"" + a[i] + "\")", -order[i],
                    b[i].compareTo(a[i]));
        }
        String[] words = {"", "a", "ab", "\u00e9", "abc",
            "The quick brown fox jumps over the lazy dog"};
        int[] hashes = {0, 97, 3105, 233, 96354, -609428141};
        for (int i = 0; i < words.length; i++) {
            Check.equal("hashCode of \"" + words[i] + "\"", hashes[i], words[i].hashCode());
        }
        Check.that("abc".equals(new String(new char[] {'a', 'b', 'c'})), "equals same chars");
        Check.that(!"abc".equals(new StringBuffer("abc")), "equals other class");
        Check.that(!"abc".equals(null), "equals null");
        Check.that(!"abc".equals("abd") && !"abc".equals("ab"), "equals differs");
        Check.that("HeLLo \u00c9".equalsIgnoreCase("hello \u00e9"), "equalsIgnoreCase");
        Check.that(!"a".equalsIgnoreCase(null), "equalsIgnoreCase null");
        Check.that(!"a".equalsIgnoreCase("ab"), "equalsIgnoreCase length");
        Check.that(!"abc".regionMatches(false, -1, "abc", 0, 1), "regionMatches negative");
        Check.that(!"abc".regionMatches(false, 2, "bcd", 0, 2), "regionMatches past end");
        Check.that("aBc".regionMatches(true, 1, "xbC", 1, 2), "regionMatches ignoring case");
        Check.that(!"aBc".regionMatches(false, 1, "xbC", 1, 2), "regionMatches with case");
        Check.that("abcd".regionMatches(1, "xbcx", 1, 2), "regionMatches without the flag");
        // Offsets are checked also when nothing is compared; a negative length widens the
        // range the offsets may take.
        int[][] empty = {{0, 0, 0, 1}, {3, 3, 0, 1}, {-1, 0, 0, 0}, {0, -7, 0, 0}, {4, 0, 0, 0},
            {0, 4, 0, 0}, {4, 0, -1, 1}, {5, 0, -1, 0}, {0, 0, Integer.MIN_VALUE, 1},
            {Integer.MAX_VALUE, 0, Integer.MIN_VALUE, 1}};
        for (int i = 0; i < empty.length; i++) {
            int[] c = empty[i];
            Check.that("abc".regionMatches(true, c[0], "abc", c[1], c[2]) == (c[3] == 1),
                    "regionMatches(" + c[0] + ", \"abc\", " + c[1] + ", " + c[2] + ")");
        }
    }

    static void deriving() {
        String s = "  Hello, World \t";
        Check.equal("trim", "Hello, World", s.trim());
        String plain = "abc";
        Check.that(plain.trim() == plain, "trim of nothing is the same string");
        Check.equal("trim of blanks", "", " \u0001 ".trim());
        Check.equal("substring(7)", ", World \t", s.substring(7));
        Check.equal("substring(2, 7)", "Hello", s.substring(2, 7));
        Check.that(s.substring(0, s.length()) == s, "whole substring is the same string");
        Check.equal("empty substring", "", s.substring(3, 3));
        Check.equal("substring of substring", "ll", s.substring(2, 7).substring(2, 4));
        Check.equal("concat", "abcdef", "abc".concat("def"));
        Check.that(plain.concat("") == plain, "concat of empty is the same string");
        Check.equal("empty concat", "xy", "".concat("xy"));
        Check.equal("replace", "bonono", "banana".replace('a', 'o'));
        String banana = "banana";
        Check.that(banana.replace('x', 'o') == banana, "replace of absent char is the same");
        Check.equal("toUpperCase", "GR\u00dcNE, R\u00c9SUM\u00c9 7",
                "Gr\u00fcne, r\u00e9sum\u00e9 7".toUpperCase());
        Check.equal("toLowerCase", "gr\u00fc\u00e9 abc 7", "GR\u00dc\u00c9 ABC 7".toLowerCase());
        String upper = "ABC";
        Check.that(upper.toUpperCase() == upper, "toUpperCase unchanged is the same");
        Check.that(plain.toLowerCase() == plain, "toLowerCase unchanged is the same");
        Check.equal("toCharArray", "bcd", new String("abcdef".toCharArray(), 1, 3));
        char[] dst = {'-', '-', '-', '-', '-'};
        "abcdef".getChars(2, 5, dst, 1);
        Check.equal("getChars", "-cde-", new String(dst));
        Check.equal("charAt", 'c', "abc".charAt(2));
        Check.equal("length", 5, "h\u00e9llo".length());
        Check.equal("copy", "abc", new String("abc"));
        Check.equal("empty", 0, new String().length());
    }

    static void converting() throws Throwable {
        Check.equal("valueOf null", "null", String.valueOf((Object) null));
        Check.equal("valueOf true", "true", String.valueOf(true));
        Check.equal("valueOf false", "false", String.valueOf(false));
        Check.equal("valueOf char", "x", String.valueOf('x'));
        Check.equal("valueOf int", "-2147483648", String.valueOf(-2147483648));
        Check.equal("valueOf long", "-9223372036854775808",
                String.valueOf(-9223372036854775808L));
        Check.equal("valueOf chars", "ok", String.valueOf(new char[] {'o', 'k'}));
        Check.equal("valueOf range", "bc", String.valueOf(new char[] {'a', 'b', 'c', 'd'}, 1, 2));
        byte[] bytes = "A\u00e9\u20ac\u00ff".getBytes("ISO-8859-1");
        Check.equal("getBytes length", 4, bytes.length);
        Check.equal("getBytes", 0x41e93fff, (bytes[0] & 0xFF) << 24 | (bytes[1] & 0xFF) << 16
                | (bytes[2] & 0xFF) << 8 | (bytes[3] & 0xFF));
        Check.equal("new String latin1", "A\u00e9\u00ff",
                new String(new byte[] {65, (byte) 0xe9, (byte) 0xff}, "ISO-8859-1"));
        Check.equal("new String range", "BC", new String(new byte[] {65, 66, 67, 68}, 1, 2,
                "ISO-8859-1"));
        Check.equal("unknown encoding", "java.io.UnsupportedEncodingException", new Failure() {
            void run() throws Throwable {
                "abc".getBytes("NO-SUCH-ENCODING");
            }
        }.thrown());
    }

    static void interning() {
        String heap = new StringBuffer("inte").append("rned").toString();
        String interned = heap.intern();
        Check.equal("intern keeps the characters", heap, interned);
        Check.that("interned" == interned, "intern finds the literal");
        Check.that(heap.intern() == interned, "intern again gives the same string");
        String fresh = new StringBuffer("only").append("AtRunTime").toString();
        String first = fresh.intern();
        Check.that(first == new String(fresh).intern(), "a run-time string interns once");
        Check.that("abc" == "abc".intern(), "a literal is interned");
    }

    // A search outside any loop: the compiled code calls the search routine, where one
    // inside a loop runs it in place.
    static int searchedOnce(String s, int c, int from) {
        return s.indexOf(c, from);
    }

    static void failures() {
        String[] what = {"charAt(-1)", "charAt(3)", "substring(2, 1)", "substring(-1, 1)",
            "substring(0, 4)", "new String(chars, 2, 2)", "new String(chars, -1, 0)",
            "getChars(2, 1)", "getChars(0, 4)", "getChars to null", "concat(null)",
            "new String(bytes, 3, 1)", "indexOf in null", "indexOf in null in a loop"};
        String[] expected = {"java.lang.StringIndexOutOfBoundsException",
            "java.lang.StringIndexOutOfBoundsException",
            "java.lang.StringIndexOutOfBoundsException",
            "java.lang.StringIndexOutOfBoundsException",
            "java.lang.StringIndexOutOfBoundsException",
            "java.lang.StringIndexOutOfBoundsException",
            "java.lang.StringIndexOutOfBoundsException",
            "java.lang.StringIndexOutOfBoundsException",
            "java.lang.StringIndexOutOfBoundsException", "java.lang.NullPointerException",
            "java.lang.NullPointerException", "java.lang.StringIndexOutOfBoundsException",
            "java.lang.NullPointerException", "java.lang.NullPointerException"};
        for (int i = 0; i < what.length; i++) {
            final int which = i;
            Check.equal(what[i], expected[i], new Failure() {
                void run() throws Throwable {
                    fail(which);
                }
            }.thrown());
        }
    }

    static void fail(int which) throws Throwable {
        String s = "abc";
        switch (which) {
            case 0: s.charAt(-1); break;
            case 1: s.charAt(3); break;
            case 2: s.substring(2, 1); break;
            case 3: s.substring(-1, 1); break;
            case 4: s.substring(0, 4); break;
            case 5: new String(new char[3], 2, 2); break;
            case 6: new String(new char[3], -1, 0); break;
            case 7: s.getChars(2, 1, new char[5], 0); break;
            case 8: s.getChars(0, 4, new char[5], 0); break;
            case 9: s.getChars(0, 3, null, 0); break;
            case 10: s.concat(null); break;
            case 11: new String(new byte[3], 3, 1, "ISO-8859-1"); break;
            case 13:
                // Searched in place: the first turn finds 'b', the second meets null.
                for (String t = s; t.indexOf('b', 0) >= 0; t = null) {
                    s = t;
                }
                break;
            default: s = which > 0 ? null : s; s.indexOf('a', 0); break;
        }
    }
}
