package com.vorx.pim;

import java.util.Date;
import java.util.Enumeration;
import java.util.NoSuchElementException;
import java.util.Vector;
import javax.microedition.pim.RepeatRule;

/**
 * The occurrences of a repeat rule within a window, produced as they are asked for: the
 * candidate days of one year (one run of days for a daily rule) at a time, so an open rule
 * over a window of millions of years costs no more memory than one year of it. The rule's
 * fields are taken when the enumeration is made; later changes to the rule do not reach it.
 *
 * <p>Day arithmetic works on day numbers (whole days since 1970-01-01, UTC). Intervals count
 * from the start: a weekly rule with interval 2 takes every other week from the start's week
 * (weeks begin on Monday), a monthly one every other month from the start's month. A rule
 * that names no day takes the start's: its weekday (weekly), its day of the month (monthly),
 * its month and day (yearly).
 */
public final class RepeatDates implements Enumeration {
    private static final long DAY = 86400000L;
    /** Days a daily rule walks in one step. */
    private static final int DAILY_RUN = 256;

    private static final int DAILY = RepeatRule.DAILY;
    private static final int WEEKLY = RepeatRule.WEEKLY;
    private static final int MONTHLY = RepeatRule.MONTHLY;
    private static final int YEARLY = RepeatRule.YEARLY;
    private static final int SUNDAY = RepeatRule.SUNDAY;
    private static final int JANUARY = RepeatRule.JANUARY;

    private final int frequency;
    private final int count;
    private final int interval;
    private final int monthInYear;
    private final int dayInWeek;
    private final int weekInMonth;
    private final long[] exceptions;
    private final long start;
    private final long subsetBegin;
    private final long subsetEnd;
    /** The last day number whose occurrence can lie within the window. */
    private final long lastDay;
    private final int timeOfDay;
    private final long startDay;
    private final int[] startYmd;

    /** How the candidate days are made: daily, by weekday, by day of the month or year. */
    private static final int BY_STEP = 0;
    private static final int BY_WEEKDAY = 1;
    private static final int BY_DAY = 2;
    private final int expansion;
    private int[] days;
    private int[] weeks;
    private int[] months;
    private int dom;
    private int doy;
    private final int lastYear;
    private final int yearStep;

    /** The next day (daily) or year (the others) to expand. */
    private long cursor;
    private int remaining;
    /** Whether the window or the count has ended the expansion. */
    private boolean stopped;
    /** Occurrences made and not yet handed out. */
    private final Vector pending = new Vector();
    private int taken;

    /**
     * The occurrences of a rule with these fields (0 where not set) from startDate within
     * subsetBeginning..subsetEnding, which the caller has checked and clipped to the rule's
     * end.
     */
    public RepeatDates(int frequency, int count, int interval, int monthInYear, int dayInWeek,
            int weekInMonth, int dayInMonth, int dayInYear, long[] exceptions, long startDate,
            long subsetBeginning, long subsetEnding) {
        this.frequency = frequency;
        this.count = count;
        this.interval = interval;
        this.monthInYear = monthInYear;
        this.dayInWeek = dayInWeek;
        this.weekInMonth = weekInMonth;
        this.exceptions = exceptions;
        start = startDate;
        subsetBegin = subsetBeginning;
        subsetEnd = subsetEnding;
        lastDay = floorDiv(subsetEnding, DAY);
        startDay = floorDiv(startDate, DAY);
        timeOfDay = (int) (startDate - startDay * DAY);
        remaining = count;
        startYmd = civil(startDay);
        lastYear = civil(lastDay)[0];
        yearStep = frequency == YEARLY && interval != 0 ? interval : 1;
        if ((dayInMonth != 0 || dayInYear != 0) && (frequency == MONTHLY || frequency == YEARLY)) {
            byDay(dayInMonth, dayInYear, monthInYear);
        } else if (frequency == WEEKLY || frequency == MONTHLY || frequency == YEARLY) {
            if (dayInWeek == 0 && frequency == MONTHLY) {
                byDay(startYmd[2], 0, 0);
            } else if (dayInWeek == 0 && frequency == YEARLY) {
                byDay(startYmd[2], 0, monthInYear != 0 ? monthInYear
                        : JANUARY << (startYmd[1] - 1));
            } else {
                days = dayList(dayInWeek != 0 ? dayInWeek : SUNDAY >> (weekday(startDay) - 1));
                weeks = frequency == WEEKLY || weekInMonth == 0 ? allWeeks() : weekList();
                months = monthList();
            }
        }
        expansion = days == null ? BY_STEP : dom != 0 || doy != 0 ? BY_DAY : BY_WEEKDAY;
        cursor = expansion == BY_STEP ? startDay : startYmd[0];
    }

    public boolean hasMoreElements() {
        while (taken == pending.size() && !stopped) {
            pending.removeAllElements();
            taken = 0;
            step();
        }
        return taken < pending.size();
    }

    public Object nextElement() {
        if (!hasMoreElements()) {
            throw new NoSuchElementException();
        }
        return pending.elementAt(taken++);
    }

    /** Expands the next run of days (daily) or the next year. */
    private void step() {
        if (expansion == BY_STEP) {
            long step = interval == 0 ? 1 : interval;
            for (int i = 0; i < DAILY_RUN && !stopped; i++) {
                emit(cursor);
                cursor += step;
            }
            return;
        }
        if (cursor > lastYear) {
            stopped = true;
            return;
        }
        int year = (int) cursor;
        if (expansion == BY_DAY) {
            byDayYear(year);
        } else {
            weekdayYear(year);
        }
        cursor += yearStep;
    }

    // Expansions.

    private void weekdayYear(int year) {
        for (int m = 0; m < months.length && !stopped; m++) {
            int month = months[m];
            if (!monthTaken(year, month)) {
                continue;
            }
            int w1 = zeller(1, month, year);
            int dim = daysInMonth(month, year);
            int[] resolved = resolveWeeks(weeks, weekOfMonth(w1, dim));
            for (int w = 0; w < resolved.length && !stopped; w++) {
                for (int d = 0; d < days.length && !stopped; d++) {
                    int week = resolved[w];
                    int day = week == 1 ? days[d] - w1 + 1 : (8 - w1) + (week - 2) * 7 + days[d];
                    if (week == 1 ? days[d] >= w1 : day <= dim) {
                        long number = dayNumber(year, month, day);
                        if (weekTaken(number)) {
                            emit(number);
                        }
                    }
                }
            }
        }
    }

    private void byDay(int dayOfMonth, int dayOfYear, int monthBits) {
        dom = dayOfMonth;
        doy = dayOfYear;
        days = dayList(dayInWeek);
        weeks = frequency == WEEKLY || weekInMonth == 0 ? allWeeks() : weekList();
        months = monthBits != 0 && frequency != MONTHLY ? dayListOfMonths(monthBits)
                : monthList();
    }

    private void byDayYear(int year) {
        long yearDay = Long.MIN_VALUE;
        if (doy != 0 && frequency == YEARLY) {
            yearDay = dayNumber(year, 1, 1) + doy - 1;
        }
        if (dom == 0) {
            if (yearDay != Long.MIN_VALUE) {
                passFilters(yearDay);
            }
            return;
        }
        for (int m = 0; m < months.length && !stopped; m++) {
            if (dom > daysInMonth(months[m], year)) {
                continue;
            }
            long day = dayNumber(year, months[m], dom);
            if (yearDay != Long.MIN_VALUE && day != yearDay) {
                continue;
            }
            passFilters(day);
        }
    }

    /** Emits day when its weekday, week of month and month are selected. */
    private void passFilters(long day) {
        int[] ymd = civil(day);
        if (!contains(days, weekday(day)) || !contains(months, ymd[1])
                || !monthTaken(ymd[0], ymd[1])) {
            return;
        }
        int w1 = zeller(1, ymd[1], ymd[0]);
        int[] resolved = resolveWeeks(weeks, weekOfMonth(w1, daysInMonth(ymd[1], ymd[0])));
        if (contains(resolved, weekOfMonth(w1, ymd[2]))) {
            emit(day);
        }
    }

    /** Every interval-th month counted from the start's month, for a monthly rule. */
    private boolean monthTaken(int year, int month) {
        if (frequency != MONTHLY || interval <= 1) {
            return true;
        }
        long apart = ((long) year * 12 + month) - ((long) startYmd[0] * 12 + startYmd[1]);
        return apart >= 0 && apart % interval == 0;
    }

    /** Every interval-th week counted from the start's week, for a weekly rule. */
    private boolean weekTaken(long day) {
        if (frequency != WEEKLY || interval <= 1) {
            return true;
        }
        long apart = floorDiv(mondayOf(day) - mondayOf(startDay), 7);
        return apart >= 0 && apart % interval == 0;
    }

    private static long mondayOf(long day) {
        return day - (weekday(day) + 5) % 7;
    }

    private void emit(long day) {
        if (day > lastDay) {
            // Past the window (and so past any time the day's millisecond count could hold).
            stopped = true;
            return;
        }
        long t = day * DAY + timeOfDay;
        if (t < start) {
            return;
        }
        if (t > subsetEnd) {
            stopped = true;
            return;
        }
        for (int i = 0; i < exceptions.length; i++) {
            if (exceptions[i] == t) {
                return;
            }
        }
        if (t >= subsetBegin) {
            pending.addElement(new Date(t));
        }
        if (count != 0 && --remaining == 0) {
            stopped = true;
        }
    }

    // Selector lists.

    private static int[] dayList(int bits) {
        if (bits == 0) {
            return new int[] {1, 2, 3, 4, 5, 6, 7};
        }
        int[] list = new int[7];
        int n = 0;
        for (int d = 1; d <= 7; d++) {
            if ((bits & (SUNDAY >> (d - 1))) != 0) {
                list[n++] = d;
            }
        }
        return trim(list, n);
    }

    private static int[] allWeeks() {
        return new int[] {1, 2, 3, 4, 5, 6};
    }

    private int[] weekList() {
        int[] list = new int[10];
        int n = 0;
        for (int i = 0; i < 10; i++) {
            if ((weekInMonth & (1 << i)) != 0) {
                list[n++] = i < 5 ? i + 1 : 5 - i;
            }
        }
        return trim(list, n);
    }

    private int[] monthList() {
        if (frequency == MONTHLY || monthInYear == 0) {
            return new int[] {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        }
        return dayListOfMonths(monthInYear);
    }

    private static int[] dayListOfMonths(int bits) {
        int[] list = new int[12];
        int n = 0;
        for (int m = 1; m <= 12; m++) {
            if ((bits & (JANUARY << (m - 1))) != 0) {
                list[n++] = m;
            }
        }
        return trim(list, n);
    }

    private static int[] resolveWeeks(int[] entries, int last) {
        int[] list = new int[last];
        int n = 0;
        for (int i = 1; i <= last; i++) {
            for (int j = 0; j < entries.length; j++) {
                if (entries[j] == i || last + entries[j] == i) {
                    list[n++] = i;
                    break;
                }
            }
        }
        return trim(list, n);
    }

    // Calendar arithmetic (proleptic Gregorian, UTC).

    private static boolean leap(int year) {
        return year % 4 == 0 && year % 100 != 0 || year % 400 == 0;
    }

    private static int daysInMonth(int month, int year) {
        switch (month) {
            case 1: case 3: case 5: case 7: case 8: case 10: case 12:
                return 31;
            case 4: case 6: case 9: case 11:
                return 30;
            case 2:
                return leap(year) ? 29 : 28;
            default:
                throw new IllegalArgumentException("Field value is invalid");
        }
    }

    /** Weekday of a date, 1 Sunday to 7 Saturday. */
    private static int zeller(int day, int month, int year) {
        int m = month;
        int y = year;
        if (month < 3) {
            m += 12;
            y -= 1;
        }
        return (day + (26 * m + 26) / 10 + (125 * y) / 100 + y / 400 - y / 100 - 1) % 7 + 1;
    }

    private static int weekday(long day) {
        return (int) (((day + 4) % 7 + 7) % 7) + 1;
    }

    private static int weekOfMonth(int firstWeekday, int dom) {
        return (firstWeekday + dom - 2) / 7 + 1;
    }

    /** Days from 1970-01-01 to the date; a day past the month's end counts on. */
    private static long dayNumber(int year, int month, int day) {
        int y = month <= 2 ? year - 1 : year;
        int era = (y >= 0 ? y : y - 399) / 400;
        int yoe = y - era * 400;
        int mp = (month + 9) % 12;
        int doy = (153 * mp + 2) / 5;
        int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return (long) era * 146097 + doe - 719468 + day - 1;
    }

    /** The year, month (1-12) and day of a day number. */
    private static int[] civil(long dayNumber) {
        long z = dayNumber + 719468;
        long era = (z >= 0 ? z : z - 146096) / 146097;
        int doe = (int) (z - era * 146097);
        int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        int mp = (5 * doy + 2) / 153;
        int day = doy - (153 * mp + 2) / 5 + 1;
        int month = mp < 10 ? mp + 3 : mp - 9;
        int year = (int) (yoe + era * 400) + (month <= 2 ? 1 : 0);
        return new int[] {year, month, day};
    }

    private static long floorDiv(long a, long b) {
        long q = a / b;
        return q * b > a ? q - 1 : q;
    }

    private static boolean contains(int[] list, int value) {
        for (int i = 0; i < list.length; i++) {
            if (list[i] == value) {
                return true;
            }
        }
        return false;
    }

    private static int[] trim(int[] list, int n) {
        int[] result = new int[n];
        System.arraycopy(list, 0, result, 0, n);
        return result;
    }

}
