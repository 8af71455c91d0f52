package com.vorx.io.file;

import java.util.Vector;

/**
 * A listing filter: "*" stands for any run of characters, every other character for itself,
 * compared case-sensitively. The filter becomes steps run left to right over a name: a
 * leading literal must start the name, each star finds the first occurrence of the literal
 * after it (or, when last, accepts the rest), and a filter that does not end with "*" must
 * end the name with its last literal. So "*.txt" matches "a.txt.txt" and "a*b*c" "aXbYc".
 */
final class FileNameFilter {
    private static final int EXPECT = 0;
    private static final int FIND = 1;
    private static final int ANYTHING = 2;
    private static final int END = 3;

    private final String filter;
    private final int[] kinds;
    private final String[] literals;

    FileNameFilter(String filter) {
        this.filter = filter;
        Vector pieces = new Vector();
        int i = 0;
        while (i < filter.length()) {
            if (filter.charAt(i) == '*') {
                while (i < filter.length() && filter.charAt(i) == '*') {
                    i++;
                }
                pieces.addElement(null);
            } else {
                int star = filter.indexOf('*', i);
                int end = star < 0 ? filter.length() : star;
                pieces.addElement(filter.substring(i, end));
                i = end;
            }
        }
        Vector stepKinds = new Vector();
        Vector stepLiterals = new Vector();
        for (int p = 0; p < pieces.size(); p++) {
            String piece = (String) pieces.elementAt(p);
            if (piece != null) {
                if (p == 0) {
                    add(stepKinds, stepLiterals, EXPECT, piece);
                }
                continue;
            }
            if (p + 1 < pieces.size()) {
                add(stepKinds, stepLiterals, FIND, (String) pieces.elementAt(p + 1));
            } else {
                add(stepKinds, stepLiterals, ANYTHING, null);
            }
        }
        if (!filter.endsWith("*")) {
            add(stepKinds, stepLiterals, END, null);
        }
        kinds = new int[stepKinds.size()];
        literals = new String[stepKinds.size()];
        for (int s = 0; s < kinds.length; s++) {
            kinds[s] = ((Integer) stepKinds.elementAt(s)).intValue();
            literals[s] = (String) stepLiterals.elementAt(s);
        }
    }

    private static void add(Vector kinds, Vector literals, int kind, String literal) {
        kinds.addElement(new Integer(kind));
        literals.addElement(literal);
    }

    boolean matches(String name) {
        if (filter.indexOf('*') < 0) {
            return name.equals(filter);
        }
        int position = 0;
        for (int s = 0; s < kinds.length; s++) {
            switch (kinds[s]) {
                case EXPECT:
                    if (!name.startsWith(literals[s], position)) {
                        return false;
                    }
                    position += literals[s].length();
                    break;
                case FIND:
                    int at = name.indexOf(literals[s], position);
                    if (at < 0) {
                        return false;
                    }
                    position = at + literals[s].length();
                    break;
                case ANYTHING:
                    return true;
                default:
                    return position == name.length()
                            || (s > 0 && literals[s - 1] != null && name.endsWith(literals[s - 1]));
            }
        }
        return true;
    }
}
