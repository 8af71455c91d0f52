package lang;

import harness.Check;
import harness.Test;

/**
 * Character searches (indexOf(int, int)) inside loops of every shape, each checked against a
 * search written with charAt: values kept across the search in the frame and on the operand
 * stack (ints, longs, doubles below its arguments), nested loops, a handler and a monitor in
 * the loop, a switch on its answer, its answer as an array index, receivers read from a
 * field, an array and a constant, characters outside 0..0xFFFF and starts outside the string
 * computed from the loop's index, strings over part of a shared array, more searches in one
 * loop than run in place, and a null receiver met on a later turn, whose handler reads the
 * locals the turns changed.
 */
public class SearchLoopTest implements Test {
    static final String TEXT = "the quick brown fox jumps over the lazy dog; pack my box with five dozen jugs";
    static String field;
    String own;

    public void run() throws Throwable {
        String heap = new StringBuffer("##" + TEXT + "##").toString().substring(2, 2 + TEXT.length());
        String[] texts = {TEXT, heap, heap.substring(17, 40), "", "a", "\uffff\u0000\uffff"};
        for (int t = 0; t < texts.length; t++) {
            String s = texts[t];
            String in = " in text " + t;
            Check.equal("every character counted" + in, countsBySteps(s), counts(s));
            Check.equal("starts and values from the index" + in, fromIndexBySteps(s), fromIndex(s));
            Check.equal("values kept below the search" + in, keptBySteps(s), kept(s));
            Check.equal("longs and doubles below the search" + in, wideBySteps(s), wide(s));
            Check.equal("a switch on the answer" + in, switchedBySteps(s), switched(s));
            Check.equal("six searches a turn" + in, sixBySteps(s, 9), six(s, 9));
            Check.equal("searches beside character reads" + in, besideReadsBySteps(s), besideReads(s));
            field = s;
            SearchLoopTest self = new SearchLoopTest();
            self.own = s;
            Check.equal("receivers from fields, arrays and a constant" + in, receiversBySteps(s),
                    self.receivers(new String[] {s, TEXT, s}));
            Check.equal("a monitor and a handler in the turn" + in, guardedBySteps(s), guarded(s));
        }
        // A shared array the buffer copies before changing it: the string keeps its characters.
        StringBuffer b = new StringBuffer(TEXT);
        String shared = b.toString();
        b.setCharAt(4, '!');
        b.append('!');
        Check.equal("a shared array after its buffer changed", countsBySteps(TEXT), counts(shared));
        Check.equal("the buffer's own text", countsBySteps(b.toString()), counts(b.toString()));

        // A null receiver on the third turn: the handler sees what the turns before left.
        String[] some = {TEXT, "fox", null, "dog"};
        Check.equal("a null receiver met on a later turn", "2 13 NullPointerException", untilNull(some));
        Check.equal("a null receiver in a nested loop", "1 0 NullPointerException",
                untilNullNested(new String[][] {{"ab", "ba"}, {"b", null}}));
        Check.equal("a receiver null on every turn", 10, alwaysNull(10));
    }

    static int alwaysNull(int turns) {
        String none = null;
        int thrown = 0;
        for (int i = 0; i < turns; i++) {
            try {
                thrown += none.indexOf('a', i) + 100;
            } catch (NullPointerException e) {
                thrown++;
            }
        }
        return thrown;
    }

    // The search written with charAt, which the others are checked against.
    static int find(String s, int c, int from) {
        for (int i = from < 0 ? 0 : from; i < s.length(); i++) {
            if (s.charAt(i) == c) return i;
        }
        return -1;
    }

    // Nested loops: each letter's occurrences walked with the search, the answer a loop exit
    // and an array index.
    static String counts(String s) {
        int[] seen = new int[28];
        StringBuffer out = new StringBuffer();
        for (char c = 'a'; c <= 'z'; c++) {
            int n = 0;
            for (int at = s.indexOf(c, 0); at >= 0; at = s.indexOf(c, at + 1)) {
                n++;
                seen[s.indexOf(c, at) - at + 1]++;
            }
            out.append(n).append(',');
        }
        for (int at = -1; (at = s.indexOf(' ', at + 1)) >= 0;) {
            seen[27]++;
        }
        return out.toString() + seen[1] + ' ' + seen[27];
    }

    static String countsBySteps(String s) {
        int[] seen = new int[28];
        StringBuffer out = new StringBuffer();
        for (char c = 'a'; c <= 'z'; c++) {
            int n = 0;
            for (int at = find(s, c, 0); at >= 0; at = find(s, c, at + 1)) {
                n++;
                seen[1]++;
            }
            out.append(n).append(',');
        }
        for (int at = -1; (at = find(s, ' ', at + 1)) >= 0;) {
            seen[27]++;
        }
        return out.toString() + seen[1] + ' ' + seen[27];
    }

    // Characters with bits above 16 (negative too) and starts below 0 and past the end.
    static int fromIndex(String s) {
        int sum = 0;
        for (int i = -3; i < s.length() + 3; i++) {
            sum = sum * 31 + s.indexOf('a' + (i & 15), i);
            sum = sum * 31 + s.indexOf(s.length() > 0 ? s.charAt((i & 0x7fff) % s.length()) : 'x', i - 5);
            sum = sum * 31 + s.indexOf(((i & 1) << 16) + 'o', i);
            sum = sum * 31 + s.indexOf(i | 0x80000000, 0);
        }
        return sum;
    }

    static int fromIndexBySteps(String s) {
        int sum = 0;
        for (int i = -3; i < s.length() + 3; i++) {
            sum = sum * 31 + find(s, 'a' + (i & 15), i);
            sum = sum * 31 + find(s, s.length() > 0 ? s.charAt((i & 0x7fff) % s.length()) : 'x', i - 5);
            sum = sum * 31 + find(s, ((i & 1) << 16) + 'o', i);
            sum = sum * 31 + find(s, i | 0x80000000, 0);
        }
        return sum;
    }

    // Operands reused, a sum and products on the stack below the arguments, locals changed
    // around the search.
    static int kept(String s) {
        int a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
        int[] table = {7, 11, 13};
        for (int i = 0; i < 40; i++) {
            int ch = TEXT.charAt(i);
            a += b * s.indexOf(ch, i) + table[i % 3] * s.indexOf(ch, i);
            b ^= c + (d - s.indexOf(ch, a & 7) * e);
            c = f + a + s.indexOf(ch, b & 15);
            d += i;
            e = e * 3 + c;
            f = table[(s.indexOf(ch, 0) + 1) % 3] + f;
        }
        return a + b * 3 + c * 5 + d * 7 + e * 11 + f * 13;
    }

    static int keptBySteps(String s) {
        int a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
        int[] table = {7, 11, 13};
        for (int i = 0; i < 40; i++) {
            int ch = TEXT.charAt(i);
            a += b * find(s, ch, i) + table[i % 3] * find(s, ch, i);
            b ^= c + (d - find(s, ch, a & 7) * e);
            c = f + a + find(s, ch, b & 15);
            d += i;
            e = e * 3 + c;
            f = table[(find(s, ch, 0) + 1) % 3] + f;
        }
        return a + b * 3 + c * 5 + d * 7 + e * 11 + f * 13;
    }

    static String wide(String s) {
        long total = 0x100000001L;
        double weight = 0.5;
        for (int i = 0; i < 30; i++) {
            total = total * 3 + s.indexOf(TEXT.charAt(i), i - 2);
            weight = weight * 1.5 + s.indexOf('o', i);
        }
        return total + " " + weight;
    }

    static String wideBySteps(String s) {
        long total = 0x100000001L;
        double weight = 0.5;
        for (int i = 0; i < 30; i++) {
            total = total * 3 + find(s, TEXT.charAt(i), i - 2);
            weight = weight * 1.5 + find(s, 'o', i);
        }
        return total + " " + weight;
    }

    static int switched(String s) {
        int sum = 0;
        for (int i = 0; i < s.length() + 2; i++) {
            switch (s.indexOf('o', i) - i) {
                case -1 - 0: sum += 1; break;
                case 0: sum += 10; break;
                case 1: sum += 100; break;
                case 2: sum += 1000; break;
                case 3: sum += 10000; break;
                default: sum += 7; break;
            }
            switch (s.indexOf('e', i)) {
                case -1: sum -= 3; break;
                case 100: sum += 5; break;
                case 2000: sum += 9; break;
                default: sum ^= s.indexOf('e', i); break;
            }
        }
        return sum;
    }

    static int switchedBySteps(String s) {
        int sum = 0;
        for (int i = 0; i < s.length() + 2; i++) {
            switch (find(s, 'o', i) - i) {
                case -1 - 0: sum += 1; break;
                case 0: sum += 10; break;
                case 1: sum += 100; break;
                case 2: sum += 1000; break;
                case 3: sum += 10000; break;
                default: sum += 7; break;
            }
            switch (find(s, 'e', i)) {
                case -1: sum -= 3; break;
                case 100: sum += 5; break;
                case 2000: sum += 9; break;
                default: sum ^= find(s, 'e', i); break;
            }
        }
        return sum;
    }

    // More searches than run in place, in two loops.
    static int six(String s, int n) {
        int sum = 0;
        for (int i = 0; i < n; i++) {
            sum = sum * 7 + s.indexOf('a', i) + s.indexOf('e', i) * 2 + s.indexOf('i', i) * 3
                    + s.indexOf('o', i) * 4;
        }
        for (int i = n; i >= 0; i--) {
            sum = sum * 7 + s.indexOf('u', i) + s.indexOf(' ', i) * 5;
        }
        return sum;
    }

    static int sixBySteps(String s, int n) {
        int sum = 0;
        for (int i = 0; i < n; i++) {
            sum = sum * 7 + find(s, 'a', i) + find(s, 'e', i) * 2 + find(s, 'i', i) * 3 + find(s, 'o', i) * 4;
        }
        for (int i = n; i >= 0; i--) {
            sum = sum * 7 + find(s, 'u', i) + find(s, ' ', i) * 5;
        }
        return sum;
    }

    // A loop that reads characters and the length (guarded, with a copy of few turns) and
    // searches.
    static int besideReads(String s) {
        int sum = 0;
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            sum += s.indexOf(c, i + 1) - i + s.charAt(s.length() - 1 - i);
        }
        return sum;
    }

    static int besideReadsBySteps(String s) {
        int sum = 0;
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            sum += find(s, c, i + 1) - i + s.charAt(s.length() - 1 - i);
        }
        return sum;
    }

    int receivers(String[] strings) {
        int sum = 0;
        for (int i = 0; i < 20; i++) {
            sum = sum * 5 + field.indexOf('o', i) + own.indexOf('e', i) * 3
                    + strings[i % 3].indexOf(' ', i) * 7 + "a constant's own characters".indexOf('a', i);
        }
        return sum;
    }

    static int receiversBySteps(String s) {
        String[] strings = {s, TEXT, s};
        int sum = 0;
        for (int i = 0; i < 20; i++) {
            sum = sum * 5 + find(s, 'o', i) + find(s, 'e', i) * 3 + find(strings[i % 3], ' ', i) * 7
                    + find("a constant's own characters", 'a', i);
        }
        return sum;
    }

    static int guarded(String s) {
        Object lock = new Object();
        int sum = 0;
        for (int i = 0; i < 12; i++) {
            synchronized (lock) {
                sum += s.indexOf('o', i);
            }
            try {
                sum = sum * 3 + (i / (s.indexOf('q', i) + 1));
            } catch (ArithmeticException e) {
                sum -= 17 + s.indexOf('u', i);
            }
        }
        return sum;
    }

    static int guardedBySteps(String s) {
        int sum = 0;
        for (int i = 0; i < 12; i++) {
            sum += find(s, 'o', i);
            int q = find(s, 'q', i) + 1;
            if (q == 0) {
                sum -= 17 + find(s, 'u', i);
            } else {
                sum = sum * 3 + i / q;
            }
        }
        return sum;
    }

    static String untilNull(String[] strings) {
        int turns = 0, found = 0;
        try {
            for (int i = 0; i < strings.length; i++) {
                found += strings[i].indexOf('o', 0);
                turns++;
            }
            return "no exception";
        } catch (NullPointerException e) {
            return turns + " " + found + " " + e.getClass().getName().substring(10);
        }
    }

    static String untilNullNested(String[][] rows) {
        int row = 0, found = 0;
        try {
            for (row = 0; row < rows.length; row++) {
                String[] r = rows[row];
                for (int k = 0; k < r.length; k++) {
                    found += r[k].indexOf('b', k);
                }
            }
            return "no exception";
        } catch (NullPointerException e) {
            return row + " " + found + " " + e.getClass().getName().substring(10);
        }
    }
}
