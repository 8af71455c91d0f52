package language;

import harness.Check;
import harness.Test;

/** Dense and sparse switches, their edges and defaults, on int, char and negative keys. */
public class Switches implements Test {
    static int dense(int k) {
        switch (k) {
        case -2: return 10;
        case -1: return 11;
        case 0: return 12;
        case 1:
        case 2: return 13;
        case 4: return 14;
        default: return -1;
        }
    }

    static int sparse(int k) {
        switch (k) {
        case 0x80000000: return 1;
        case -1000000: return 2;
        case 7: return 3;
        case 1000: return 4;
        case 0x7fffffff: return 5;
        default: return 0;
        }
    }

    static int fallThrough(char c) {
        int r = 0;
        switch (c) {
        case 'a': r += 1;
        case 'b': r += 10;
            break;
        case '\uffff': r += 100;
        default: r += 1000;
        }
        return r;
    }

    public void run() {
        int[] keys = {-3, -2, -1, 0, 1, 2, 3, 4, 5, 0x80000000, 0x7fffffff};
        int[] denseResults = {-1, 10, 11, 12, 13, 13, -1, 14, -1, -1, -1};
        for (int i = 0; i < keys.length; i++) {
            Check.equal("dense " + keys[i], denseResults[i], dense(keys[i]));
        }
        int[] sparseKeys = {0x80000000, 0x80000001, -1000000, -999999, 6, 7, 8, 1000, 0x7fffffff,
            0x7ffffffe, 0};
        int[] sparseResults = {1, 0, 2, 0, 0, 3, 0, 4, 5, 0, 0};
        for (int i = 0; i < sparseKeys.length; i++) {
            Check.equal("sparse " + sparseKeys[i], sparseResults[i], sparse(sparseKeys[i]));
        }
        char[] chars = {'a', 'b', '\uffff', 'c'};
        int[] charResults = {11, 10, 1100, 1000};
        for (int i = 0; i < chars.length; i++) {
            Check.equal("char " + (int) chars[i], charResults[i], fallThrough(chars[i]));
        }
    }
}
