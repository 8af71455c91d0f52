package com.vorx.net.http;

/**
 * Dates of HTTP headers ("Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
 * "Sun Nov  6 08:49:37 1994" and many freer forms) to milliseconds since 1970 GMT. Numbers are
 * told apart by the character after them, words by a table; the calendar is the proleptic
 * Gregorian one with day arithmetic of its own.
 */
public final class HttpDateParser {
    private static final String[] WORDS = {
        "AM", "PM", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
        "January", "February", "March", "April", "May", "June", "July", "August", "September",
        "October", "November", "December", "GMT", "UT", "UTC", "EST", "EDT", "CST", "CDT", "MST",
        "MDT", "PST", "PDT",
    };
    private static final int[] ACTIONS = {
        14, 1, 0, 0, 0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 10000, 10000, 10000,
        10300, 10240, 10360, 10300, 10420, 10360, 10480, 10420,
    };
    private static final int[] DAYS_BEFORE = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    private static final int[] DAYS_BEFORE_LEAP = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

    private int year = -1;
    private int month = -1;
    private int day = -1;
    private int hour = -1;
    private int minute = -1;
    private int second = -1;
    private int zone = -1;

    private HttpDateParser() {
    }

    /** Milliseconds since 1970-01-01 00:00:00 GMT; IllegalArgumentException for text it cannot read. */
    public static long parse(String text) {
        if (text == null) {
            throw new IllegalArgumentException();
        }
        HttpDateParser p = new HttpDateParser();
        p.parseFields(text);
        return p.toMillis();
    }

    private static IllegalArgumentException invalid() {
        return new IllegalArgumentException();
    }

    private void parseFields(String s) {
        int n = s.length();
        int i = 0;
        char p = 0;
        while (i < n) {
            char c = s.charAt(i);
            if (c <= ' ' || c == ',') {
                i++;
            } else if (c == '(') {
                int depth = 1;
                i++;
                while (i < n && depth > 0) {
                    char d = s.charAt(i++);
                    if (d == '(') {
                        depth++;
                    } else if (d == ')') {
                        depth--;
                    }
                }
            } else if (c >= '0' && c <= '9') {
                int value = 0;
                int start = i;
                while (i < n && s.charAt(i) >= '0' && s.charAt(i) <= '9') {
                    if (i - start >= 9) {
                        throw invalid();  // no field has ten digits
                    }
                    value = value * 10 + (s.charAt(i) - '0');
                    i++;
                }
                boolean atEnd = i >= n;
                char after = atEnd ? s.charAt(i - 1) : s.charAt(i);
                number(value, after, atEnd, p);
                p = 0;
            } else if (c == '/' || c == ':' || c == '+' || c == '-') {
                p = c;
                i++;
            } else {
                int start = i;
                i++;
                while (i < n && isLetter(s.charAt(i))) {
                    i++;
                }
                if (i - start < 2) {
                    throw invalid();
                }
                word(s.substring(start, i));
                p = 0;
            }
        }
        if (year < 1583 || month < 0 || day < 0) {
            throw invalid();
        }
        if (second < 0) {
            second = 0;
        }
        if (minute < 0) {
            minute = 0;
        }
        if (hour < 0) {
            hour = 0;
        }
        if (month > 11 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
            throw invalid();  // fields out of their ranges are unusable
        }
    }

    private static boolean isLetter(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }

    private void number(int n, char after, boolean atEnd, char p) {
        if (p == '+' || (p == '-' && year >= 0)) {
            int minutes = n < 24 ? n * 60 : (n / 100) * 60 + n % 100;
            if (p == '+') {
                minutes = -minutes;
            }
            if (zone != -1 && zone != 0) {
                throw invalid();
            }
            zone = minutes;
        } else if (n >= 70) {
            if (year >= 0 || !(atEnd || after <= ' ' || after == ',' || after == '/')) {
                throw invalid();
            }
            year = n < 100 ? n + 1900 : n;
        } else if (after == ':') {
            if (hour < 0) {
                hour = n;
            } else if (minute < 0) {
                minute = n;
            } else {
                throw invalid();
            }
        } else if (after == '/') {
            if (month < 0) {
                month = n - 1;
            } else if (day < 0) {
                day = n;
            } else {
                throw invalid();
            }
        } else if (!atEnd && !(after <= ' ' || after == ',' || after == '-')) {
            throw invalid();
        } else if (hour >= 0 && minute < 0) {
            minute = n;
        } else if (minute >= 0 && second < 0) {
            second = n;
        } else if (day < 0) {
            day = n;
        } else {
            throw invalid();
        }
    }

    private void word(String w) {
        int action = -1;
        for (int k = WORDS.length - 1; k >= 0; k--) {
            String entry = WORDS[k];
            if (entry.length() >= w.length() && entry.substring(0, w.length()).equalsIgnoreCase(w)) {
                action = ACTIONS[k];
                break;
            }
        }
        if (action < 0) {
            throw invalid();
        }
        if (action == 0) {
            return;
        }
        if (action == 1 || action == 14) {
            if (hour < 1 || hour > 12) {
                throw invalid();
            }
            if (action == 1 && hour < 12) {
                hour += 12;
            } else if (action == 14 && hour == 12) {
                hour = 0;
            }
        } else if (action <= 13) {
            if (month >= 0) {
                throw invalid();
            }
            month = action - 2;
        } else {
            zone = action - 10000;
        }
    }

    private long toMillis() {
        long julian = julianDay(year, month, day);
        long result = (julian - 2440588L) * 86400000L
                + ((hour * 60L + minute) * 60L + second) * 1000L;
        if (zone != -1) {
            result += zone * 60000L;
        }
        return result;
    }

    private static long julianDay(int y, int m, int d) {
        long y1 = y - 1;
        boolean leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        int[] before = leap ? DAYS_BEFORE_LEAP : DAYS_BEFORE;
        return 1721423L + 365L * y1 + floorDiv(y1, 4) - floorDiv(y1, 100) + floorDiv(y1, 400) + 2
                + before[m] + d;
    }

    private static long floorDiv(long a, long b) {
        long q = a / b;
        return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
    }
}
