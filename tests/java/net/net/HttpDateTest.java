package net;

import com.vorx.net.http.HttpDateParser;
import harness.Check;
import harness.Test;

/** Dates of HTTP headers in the forms servers write and freer ones. */
public final class HttpDateTest implements Test {
    private static final long NOV6 = 784111777000L;
    private static final long HOUR = 3600000L;

    // text, milliseconds ("x": IllegalArgumentException).
    private static final String[][] DATES = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", "" + NOV6},
        {"Sunday, 06-Nov-94 08:49:37 GMT", "" + NOV6},
        {"Sun Nov  6 08:49:37 1994 GMT", "" + NOV6},
        {"Sun Nov  6 08:49:37 1994", "" + NOV6},
        {"Mon, 06 Nov 1994 08:49:37 GMT", "" + NOV6},  // weekday ignored
        {"06 Nov 1994 08:49:37 EST", "" + (NOV6 + 5 * HOUR)},
        {"06 Nov 1994 08:49:37 PDT", "" + (NOV6 + 7 * HOUR)},
        {"06 Nov 1994 08:49:37 +0100", "" + (NOV6 - HOUR)},
        {"06 Nov 1994 08:49:37 GMT+0100", "" + (NOV6 - HOUR)},
        {"06 Nov 1994 08:49:37 -0130", "" + (NOV6 + HOUR + HOUR / 2)},
        {"Nov 6 94", "784080000000"},
        {"11/6/1994 08:49:37", "" + NOV6},
        {"6 November 1994 8:49:37 am", "" + (NOV6 - 8 * HOUR + 8 * HOUR)},
        {"6 Nov 1994 12:30 PM", "784125000000"},
        {"6 Nov 1994 12:30 AM", "784081800000"},
        {"6 Nov 1994 (comment (nested)) 12:30 AM", "784081800000"},
        {"Thu, 01 Jan 1970 00:00:00 GMT", "0"},
        {"Mon, 01 Jan 1600 00:00:00 GMT", "-11676096000000"},
        {"Tue, 29 Feb 2000 12:00:00 GMT", "951825600000"},
        {"6 Ma 1994", "768182400000"},  // "Ma" is May
        {"6 Nov 1994 13:00 PM", "x"},
        {"6 Nov 14", "x"},
        {"6 Nov 1582", "x"},
        {"06 Nov 1994 T 08:49:37", "x"},
        {"06 Nov Dec 1994", "x"},
        {"06 Xyz 1994", "x"},
        {"1994", "x"},
        {"", "x"},
        {"06 Nov 1994 25:00:00 GMT", "x"},
        {"06 Nov 1994 08:49:37 +0100 +0200", "x"},
        {"99999999999 Nov 1994", "x"},
    };

    public void run() {
        for (int i = 0; i < DATES.length; i++) {
            String outcome;
            try {
                outcome = String.valueOf(HttpDateParser.parse(DATES[i][0]));
            } catch (IllegalArgumentException e) {
                outcome = "x";
            }
            Check.equal(DATES[i][0], DATES[i][1], outcome);
        }
        try {
            HttpDateParser.parse(null);
            Check.fail("parsed null");
        } catch (IllegalArgumentException e) {
            // Like any text it cannot read.
        }
    }
}
