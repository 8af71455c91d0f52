package pim;

import harness.Check;
import harness.Test;
import java.util.Date;
import java.util.Enumeration;
import javax.microedition.pim.FieldEmptyException;
import javax.microedition.pim.RepeatRule;

/** Repeat rules: field checks, equality and the dates a rule gives within a window. */
public final class RepeatRuleTest implements Test {
    private static final long DAY = 86400000L;
    private static final long HOUR = 3600000L;
    /** Monday 2024-01-01 00:00 UTC. */
    private static final long MONDAY = 19723 * DAY;

    public void run() throws Throwable {
        fields();
        expansions();
        equality();
    }

    private void fields() {
        final RepeatRule r = new RepeatRule();
        Object[][] cases = {
            {"empty count", new Attempt() {
                void run() {
                    r.getInt(RepeatRule.COUNT);
                } }, "FieldEmptyException", "Not have any values"},
            {"date of COUNT", new Attempt() {
                void run() {
                    r.getDate(RepeatRule.COUNT);
                } }, "IllegalArgumentException", "Invalid field data type (int)"},
            {"int of END", new Attempt() {
                void run() {
                    r.setInt(RepeatRule.END, 1);
                } }, "IllegalArgumentException", "Invalid field"},
            {"frequency 20", new Attempt() {
                void run() {
                    r.setInt(RepeatRule.FREQUENCY, 20);
                } }, "IllegalArgumentException", "Invalid value"},
            {"day 32", new Attempt() {
                void run() {
                    r.setInt(RepeatRule.DAY_IN_MONTH, 32);
                } }, "IllegalArgumentException", "Invalid value"},
            {"foreign day bit", new Attempt() {
                void run() {
                    r.setInt(RepeatRule.DAY_IN_WEEK, RepeatRule.MONDAY | 1);
                } }, "IllegalArgumentException", "Invalid value"},
            {"week in month unsupported", new Attempt() {
                void run() {
                    r.setInt(RepeatRule.WEEK_IN_MONTH, RepeatRule.FIRST);
                } }, "IllegalArgumentException", "Unsupported field"},
            {"empty END", new Attempt() {
                void run() {
                    r.getDate(RepeatRule.END);
                } }, "FieldEmptyException", "Not have any values"},
            {"window reversed", new Attempt() {
                void run() {
                    r.dates(MONDAY, MONDAY + DAY, MONDAY);
                } }, "IllegalArgumentException", "ending date is greater than starting date"},
        };
        for (int i = 0; i < cases.length; i++) {
            ((Attempt) cases[i][1]).fails((String) cases[i][0], (String) cases[i][2],
                    (String) cases[i][3]);
        }
        r.setInt(RepeatRule.FREQUENCY, RepeatRule.DAILY);
        Check.equal("interval defaults to 1", 1, r.getInt(RepeatRule.INTERVAL));
        Check.equal("fields without interval", "1", String.valueOf(r.getFields().length));
        r.setInt(RepeatRule.INTERVAL, 1);
        Check.equal("fields with interval", 2, r.getFields().length);
        r.setDate(RepeatRule.END, MONDAY - DAY);
        new Attempt() {
            void run() {
                r.dates(MONDAY, MONDAY, MONDAY + 7 * DAY);
            }
        }.fails("end before start", "IllegalArgumentException",
                "ending date is greater than starting date");
        try {
            new RepeatRule().getInt(RepeatRule.FREQUENCY);
        } catch (FieldEmptyException e) {
            Check.equal("empty field's field", 0, e.getField());
        }
    }

    private static String dates(RepeatRule rule, long start, long begin, long end) {
        StringBuffer text = new StringBuffer();
        for (Enumeration e = rule.dates(start, begin, end); e.hasMoreElements();) {
            long t = ((Date) e.nextElement()).getTime();
            text.append((t - MONDAY) / DAY).append(t % DAY == 9 * HOUR ? "" : "+").append(' ');
        }
        return text.toString().trim();
    }

    private static RepeatRule rule(int[] settings) {
        RepeatRule r = new RepeatRule();
        for (int i = 0; i < settings.length; i += 2) {
            r.setInt(settings[i], settings[i + 1]);
        }
        return r;
    }

    private void expansions() {
        long start = MONDAY + 9 * HOUR;
        RepeatRule daily3 = rule(new int[] {RepeatRule.FREQUENCY, RepeatRule.DAILY,
                RepeatRule.COUNT, 3});
        Check.equal("daily, count 3", "0 1 2", dates(daily3, start, start, start + 7 * DAY));
        Check.equal("window from the third day", "2",
                dates(daily3, start, MONDAY + 2 * DAY, start + 7 * DAY));
        daily3.addExceptDate(start + DAY);
        daily3.addExceptDate(start + 2 * DAY + HOUR);
        Check.equal("exception replaced at the end", "0 2 3",
                dates(daily3, start, start, start + 7 * DAY));
        RepeatRule monWed = rule(new int[] {RepeatRule.FREQUENCY, RepeatRule.WEEKLY,
                RepeatRule.DAY_IN_WEEK, RepeatRule.MONDAY | RepeatRule.WEDNESDAY});
        Check.equal("weekly Monday and Wednesday", "0 2 7 9 14",
                dates(monWed, start, start, start + 15 * DAY));
        Check.equal("second call, its own window", "7 9",
                dates(monWed, start, start + 7 * DAY, start + 10 * DAY));
        RepeatRule fortnight = rule(new int[] {RepeatRule.FREQUENCY, RepeatRule.WEEKLY,
                RepeatRule.INTERVAL, 2});
        Check.equal("every other week from the start, across a month end", "0 14 28 42",
                dates(fortnight, start, start, start + 50 * DAY));
        RepeatRule leap = rule(new int[] {RepeatRule.FREQUENCY, RepeatRule.YEARLY,
                RepeatRule.DAY_IN_MONTH, 29, RepeatRule.MONTH_IN_YEAR, RepeatRule.FEBRUARY});
        Check.equal("29 February", "59 1520",
                dates(leap, start, start, start + 5 * 366 * DAY));
        RepeatRule monthly = rule(new int[] {RepeatRule.FREQUENCY, RepeatRule.MONTHLY,
                RepeatRule.INTERVAL, 2});
        long feb3 = MONDAY + 33 * DAY + 9 * HOUR;
        Check.equal("every other month from February, on the start's day", "33 93 154",
                dates(monthly, feb3, feb3, feb3 + 150 * DAY));
        RepeatRule on31 = rule(new int[] {RepeatRule.FREQUENCY, RepeatRule.MONTHLY,
                RepeatRule.DAY_IN_MONTH, 31, RepeatRule.COUNT, 3});
        Check.equal("31st only in months that have one", "30 90 151",
                dates(on31, start, start, start + 200 * DAY));
        RepeatRule early = rule(new int[] {RepeatRule.FREQUENCY, RepeatRule.DAILY});
        Check.equal("before 1970", 2, countOf(early.dates(-2 * DAY, -2 * DAY, -1)));
        openRules(start);
    }

    /**
     * Rules without an end over windows of millions of years: the dates come as they are
     * read, the first ones right, the enumeration taken when made (a later change of the
     * rule does not reach it), and a window reaching the last representable time ends.
     */
    private void openRules(long start) {
        int[][] cases = {
            {RepeatRule.FREQUENCY, RepeatRule.DAILY},
            {RepeatRule.FREQUENCY, RepeatRule.WEEKLY, RepeatRule.DAY_IN_WEEK,
                RepeatRule.MONDAY | RepeatRule.WEDNESDAY},
            {RepeatRule.FREQUENCY, RepeatRule.MONTHLY, RepeatRule.DAY_IN_MONTH, 31},
            {RepeatRule.FREQUENCY, RepeatRule.YEARLY},
        };
        String[] first = {"0 1 2 3 4 5 6 7 8 9", "0 2 7 9 14 16 21 23 28 30",
            "30 90 151 212 243 304 365 396 455 516", "0 366 731 1096 1461 1827 2192 2557 2922 3288"};
        long[] ends = {Long.MAX_VALUE / 2, Long.MAX_VALUE - 1, Long.MAX_VALUE};
        for (int i = 0; i < cases.length; i++) {
            for (int j = 0; j < ends.length; j++) {
                RepeatRule open = rule(cases[i]);
                Enumeration e = open.dates(start, start, ends[j]);
                open.setInt(RepeatRule.COUNT, 1);
                Check.equal("open rule " + i + " to " + ends[j], first[i], firstDays(e, start, 10));
            }
        }
        RepeatRule daily = rule(new int[] {RepeatRule.FREQUENCY, RepeatRule.DAILY,
                RepeatRule.INTERVAL, 1000000000});
        Check.equal("a window to the last time ends", 107,
                countOf(daily.dates(0, 0, Long.MAX_VALUE)));
    }

    /** The first n dates, as days after start. */
    private static String firstDays(Enumeration e, long start, int n) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < n && e.hasMoreElements(); i++) {
            long t = ((Date) e.nextElement()).getTime();
            b.append(i == 0 ? "" : " ").append((t - start) / DAY);
        }
        return b.toString();
    }

    private static int countOf(Enumeration e) {
        int n = 0;
        for (; e.hasMoreElements(); e.nextElement()) {
            n++;
        }
        return n;
    }

    private void equality() {
        RepeatRule a = rule(new int[] {RepeatRule.FREQUENCY, RepeatRule.WEEKLY});
        RepeatRule b = rule(new int[] {RepeatRule.FREQUENCY, RepeatRule.WEEKLY});
        a.setDate(RepeatRule.END, MONDAY + 8 * HOUR);
        b.setDate(RepeatRule.END, MONDAY + 15 * HOUR);
        Check.that(a.equals(b), "END on the same day");
        b.setDate(RepeatRule.END, MONDAY + 25 * HOUR);
        Check.that(!a.equals(b), "END on another day");
        b.setDate(RepeatRule.END, MONDAY);
        a.addExceptDate(MONDAY);
        Check.that(!a.equals(b), "exception dates differ");
        b.addExceptDate(MONDAY + HOUR);
        Check.that(a.equals(b), "exception dates on the same day");
        Check.that(!a.equals(null) && !a.equals("x"), "other objects");
    }
}
