package javax.microedition.pim;

import com.vorx.pim.PIMImpl;
import java.util.Calendar;
import java.util.Date;
import java.util.Enumeration;
import java.util.Vector;

/**
 * How an event repeats, and the dates it repeats on within a window. Day arithmetic works on
 * day numbers (whole days since 1970-01-01, UTC). Intervals count from the start: a weekly
 * rule with interval 2 takes every other week from the start's week (weeks begin on Monday),
 * a monthly one every other month from the start's month. A rule that names no day takes the
 * start's: its weekday (weekly), its day of the month (monthly), its month and day (yearly).
 */
public class RepeatRule {
    public static final int FREQUENCY = 0;
    public static final int DAY_IN_MONTH = 1;
    public static final int DAY_IN_WEEK = 2;
    public static final int DAY_IN_YEAR = 4;
    public static final int MONTH_IN_YEAR = 8;
    public static final int WEEK_IN_MONTH = 16;
    public static final int COUNT = 32;
    public static final int END = 64;
    public static final int INTERVAL = 128;

    public static final int DAILY = 16;
    public static final int WEEKLY = 17;
    public static final int MONTHLY = 18;
    public static final int YEARLY = 19;

    public static final int FIRST = 0x1;
    public static final int SECOND = 0x2;
    public static final int THIRD = 0x4;
    public static final int FOURTH = 0x8;
    public static final int FIFTH = 0x10;
    public static final int LAST = 0x20;
    public static final int SECONDLAST = 0x40;
    public static final int THIRDLAST = 0x80;
    public static final int FOURTHLAST = 0x100;
    public static final int FIFTHLAST = 0x200;

    public static final int SATURDAY = 0x400;
    public static final int FRIDAY = 0x800;
    public static final int THURSDAY = 0x1000;
    public static final int WEDNESDAY = 0x2000;
    public static final int TUESDAY = 0x4000;
    public static final int MONDAY = 0x8000;
    public static final int SUNDAY = 0x10000;

    public static final int JANUARY = 0x20000;
    public static final int FEBRUARY = 0x40000;
    public static final int MARCH = 0x80000;
    public static final int APRIL = 0x100000;
    public static final int MAY = 0x200000;
    public static final int JUNE = 0x400000;
    public static final int JULY = 0x800000;
    public static final int AUGUST = 0x1000000;
    public static final int SEPTEMBER = 0x2000000;
    public static final int OCTOBER = 0x4000000;
    public static final int NOVEMBER = 0x8000000;
    public static final int DECEMBER = 0x10000000;

    private static final int DAY_MASK = 0x1FC00;
    private static final int MONTH_MASK = 0x1FFE0000;
    private static final int WEEK_MASK = 0x3FF;
    private static final long DAY = 86400000L;

    private final Vector exceptDates = new Vector();
    private Vector results;
    private int frequency;
    private int count;
    private int interval;
    private int monthInYear;
    private int dayInWeek;
    private int weekInMonth;
    private int dayInMonth;
    private int dayInYear;
    private long end = Long.MIN_VALUE;
    private int remaining;
    private int timeOfDay;
    private long subsetBegin;
    private long subsetEnd;
    private long start;
    private boolean intervalSet;
    /** Whether the current expansion has been stopped by its window or its count. */
    private boolean stopped;

    public RepeatRule() {
    }

    public int getInt(int field) {
        checkIntField(field);
        int value = valueOf(field);
        if (value == 0) {
            throw new FieldEmptyException("Not have any values");
        }
        return value;
    }

    public void setInt(int field, int value) {
        checkIntField(field);
        if (!validValue(field, value)) {
            throw new IllegalArgumentException("Invalid value");
        }
        switch (field) {
            case FREQUENCY:
                frequency = value;
                if (interval == 0) {
                    interval = 1;
                }
                break;
            case DAY_IN_MONTH:
                dayInMonth = value;
                break;
            case DAY_IN_WEEK:
                dayInWeek = value;
                break;
            case DAY_IN_YEAR:
                dayInYear = value;
                break;
            case MONTH_IN_YEAR:
                monthInYear = value;
                break;
            case WEEK_IN_MONTH:
                weekInMonth = value;
                break;
            case COUNT:
                count = value;
                break;
            default:
                interval = value;
                intervalSet = true;
                break;
        }
    }

    public long getDate(int field) {
        if (field != END) {
            throw new IllegalArgumentException("Invalid field data type (int)");
        }
        if (end == Long.MIN_VALUE) {
            throw new FieldEmptyException("Not have any values");
        }
        return end;
    }

    public void setDate(int field, long value) {
        if (field != END) {
            throw new IllegalArgumentException("Invalid field");
        }
        end = value;
    }

    public int[] getFields() {
        int[] order = {FREQUENCY, COUNT, INTERVAL, MONTH_IN_YEAR, DAY_IN_WEEK, WEEK_IN_MONTH,
                DAY_IN_MONTH, DAY_IN_YEAR};
        int[] set = new int[order.length + 1];
        int n = 0;
        for (int i = 0; i < order.length; i++) {
            if (order[i] == INTERVAL ? intervalSet : valueOf(order[i]) != 0) {
                set[n++] = order[i];
            }
        }
        if (end != Long.MIN_VALUE) {
            set[n++] = END;
        }
        int[] fields = new int[n];
        System.arraycopy(set, 0, fields, 0, n);
        return fields;
    }

    public void addExceptDate(long date) {
        exceptDates.addElement(new Long(date));
    }

    public void removeExceptDate(long date) {
        exceptDates.removeElement(new Long(date));
    }

    public Enumeration getExceptDates() {
        Vector dates = new Vector(exceptDates.size());
        for (int i = 0; i < exceptDates.size(); i++) {
            dates.addElement(new Date(((Long) exceptDates.elementAt(i)).longValue()));
        }
        return dates.elements();
    }

    public boolean equals(Object other) {
        if (!(other instanceof RepeatRule)) {
            return false;
        }
        RepeatRule rule = (RepeatRule) other;
        try {
            int[] fields = rule.getFields();
            if (getFields().length != fields.length) {
                return false;
            }
            for (int i = 0; i < fields.length; i++) {
                if (fields[i] == END) {
                    long a = getDate(END);
                    long b = rule.getDate(END);
                    if (a != b && !compareDate(a, b)) {
                        return false;
                    }
                } else if (getInt(fields[i]) != rule.getInt(fields[i])) {
                    return false;
                }
            }
        } catch (RuntimeException e) {
            return false;
        }
        if (exceptDates.size() != rule.exceptDates.size()) {
            return false;
        }
        for (int i = 0; i < exceptDates.size(); i++) {
            long mine = ((Long) exceptDates.elementAt(i)).longValue();
            boolean found = false;
            for (int j = 0; j < rule.exceptDates.size() && !found; j++) {
                found = compareDate(mine, ((Long) rule.exceptDates.elementAt(j)).longValue());
            }
            if (!found) {
                return false;
            }
        }
        return true;
    }

    public int hashCode() {
        return frequency * 31 + count * 7 + dayInWeek + dayInMonth + monthInYear;
    }

    /** Whether the two times fall on the same calendar day in the device's time zone. */
    private boolean compareDate(long a, long b) {
        Calendar first = Calendar.getInstance();
        first.setTime(new Date(a));
        Calendar second = Calendar.getInstance();
        second.setTime(new Date(b));
        return first.get(Calendar.YEAR) == second.get(Calendar.YEAR)
                && first.get(Calendar.MONTH) == second.get(Calendar.MONTH)
                && first.get(Calendar.DAY_OF_MONTH) == second.get(Calendar.DAY_OF_MONTH);
    }

    public Enumeration dates(long startDate, long subsetBeginning, long subsetEnding) {
        if (subsetBeginning > subsetEnding || startDate > subsetEnding) {
            throw new IllegalArgumentException("ending date is greater than starting date");
        }
        if (end != Long.MIN_VALUE && end < subsetEnding) {
            subsetEnding = end;
        }
        if (startDate > subsetEnding) {
            throw new IllegalArgumentException("ending date is greater than starting date");
        }
        if (subsetBeginning < startDate) {
            subsetBeginning = startDate;
        }
        results = new Vector();
        start = startDate;
        subsetBegin = subsetBeginning;
        subsetEnd = subsetEnding;
        long startDay = floorDiv(startDate, DAY);
        timeOfDay = (int) (startDate - startDay * DAY);
        remaining = count;
        stopped = false;
        int[] startYmd = civil(startDay);
        if ((dayInMonth != 0 || dayInYear != 0) && (frequency == MONTHLY || frequency == YEARLY)) {
            byDay(startYmd, dayInMonth, dayInYear, monthInYear);
        } else if (frequency == WEEKLY || frequency == MONTHLY || frequency == YEARLY) {
            if (dayInWeek == 0 && frequency == MONTHLY) {
                byDay(startYmd, startYmd[2], 0, 0);
            } else if (dayInWeek == 0 && frequency == YEARLY) {
                byDay(startYmd, startYmd[2], 0, monthInYear != 0 ? monthInYear
                        : JANUARY << (startYmd[1] - 1));
            } else {
                weekdays(startYmd, startDay);
            }
        } else {
            int step = interval == 0 ? 1 : interval;
            for (long day = startDay; !stopped; day += step) {
                emit(day);
            }
        }
        return results.elements();
    }

    // Expansions.

    private void weekdays(int[] startYmd, long startDay) {
        int[] days = dayList(dayInWeek != 0 ? dayInWeek : SUNDAY >> (weekday(startDay) - 1));
        int[] weeks = frequency == WEEKLY || weekInMonth == 0 ? allWeeks() : weekList();
        int[] months = monthList();
        int lastYear = civil(floorDiv(subsetEnd, DAY))[0];
        int step = frequency == YEARLY && interval != 0 ? interval : 1;
        for (int year = startYmd[0]; year <= lastYear && !stopped; year += step) {
            for (int m = 0; m < months.length && !stopped; m++) {
                int month = months[m];
                if (!monthTaken(startYmd, year, month)) {
                    continue;
                }
                int w1 = zeller(1, month, year);
                int dim = daysInMonth(month, year);
                int[] resolved = resolveWeeks(weeks, weekOfMonth(w1, dim));
                for (int w = 0; w < resolved.length && !stopped; w++) {
                    for (int d = 0; d < days.length && !stopped; d++) {
                        int week = resolved[w];
                        int dom = week == 1 ? days[d] - w1 + 1
                                : (8 - w1) + (week - 2) * 7 + days[d];
                        if (week == 1 ? days[d] >= w1 : dom <= dim) {
                            long day = dayNumber(year, month, dom);
                            if (weekTaken(startDay, day)) {
                                emit(day);
                            }
                        }
                    }
                }
            }
        }
    }

    private void byDay(int[] startYmd, int dom, int doy, int monthBits) {
        int[] days = dayList(dayInWeek);
        int[] weeks = frequency == WEEKLY || weekInMonth == 0 ? allWeeks() : weekList();
        int[] months = monthBits != 0 && frequency != MONTHLY ? dayListOfMonths(monthBits)
                : monthList();
        int lastYear = civil(floorDiv(subsetEnd, DAY))[0];
        int step = frequency == YEARLY && interval != 0 ? interval : 1;
        for (int year = startYmd[0]; year <= lastYear && !stopped; year += step) {
            long yearDay = Long.MIN_VALUE;
            if (doy != 0 && frequency == YEARLY) {
                yearDay = dayNumber(year, 1, 1) + doy - 1;
            }
            if (dom == 0) {
                if (yearDay != Long.MIN_VALUE) {
                    passFilters(startYmd, yearDay, days, weeks, months);
                }
                continue;
            }
            for (int m = 0; m < months.length && !stopped; m++) {
                if (dom > daysInMonth(months[m], year)) {
                    continue;
                }
                long day = dayNumber(year, months[m], dom);
                if (yearDay != Long.MIN_VALUE && day != yearDay) {
                    continue;
                }
                passFilters(startYmd, day, days, weeks, months);
            }
        }
    }

    /** Emits day when its weekday, week of month and month are selected. */
    private void passFilters(int[] startYmd, long day, int[] days, int[] weeks, int[] months) {
        int[] ymd = civil(day);
        if (!contains(days, weekday(day)) || !contains(months, ymd[1])
                || !monthTaken(startYmd, ymd[0], ymd[1])) {
            return;
        }
        int w1 = zeller(1, ymd[1], ymd[0]);
        int[] resolved = resolveWeeks(weeks, weekOfMonth(w1, daysInMonth(ymd[1], ymd[0])));
        if (contains(resolved, weekOfMonth(w1, ymd[2]))) {
            emit(day);
        }
    }

    /** Every interval-th month counted from the start's month, for a monthly rule. */
    private boolean monthTaken(int[] startYmd, int year, int month) {
        if (frequency != MONTHLY || interval <= 1) {
            return true;
        }
        int apart = (year * 12 + month) - (startYmd[0] * 12 + startYmd[1]);
        return apart >= 0 && apart % interval == 0;
    }

    /** Every interval-th week counted from the start's week, for a weekly rule. */
    private boolean weekTaken(long startDay, long day) {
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
        long t = day * DAY + timeOfDay;
        if (t < start) {
            return;
        }
        if (t > subsetEnd) {
            stopped = true;
            return;
        }
        if (exceptDates.contains(new Long(t))) {
            return;
        }
        remaining--;
        if (t >= subsetBegin) {
            results.addElement(new Date(t));
        }
        if (remaining == 0) {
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

    // Field checks.

    private int valueOf(int field) {
        switch (field) {
            case FREQUENCY: return frequency;
            case DAY_IN_MONTH: return dayInMonth;
            case DAY_IN_WEEK: return dayInWeek;
            case DAY_IN_YEAR: return dayInYear;
            case MONTH_IN_YEAR: return monthInYear;
            case WEEK_IN_MONTH: return weekInMonth;
            case COUNT: return count;
            default: return interval;
        }
    }

    private static boolean isIntField(int field) {
        switch (field) {
            case FREQUENCY: case DAY_IN_MONTH: case DAY_IN_WEEK: case DAY_IN_YEAR:
            case MONTH_IN_YEAR: case WEEK_IN_MONTH: case COUNT: case INTERVAL:
                return true;
            default:
                return false;
        }
    }

    private static void checkIntField(int field) {
        if (!isIntField(field)) {
            throw new IllegalArgumentException("Invalid field");
        }
        if (field != FREQUENCY && !PIMImpl.repeatFieldSupported(field)) {
            throw new IllegalArgumentException("Unsupported field");
        }
    }

    private static boolean validValue(int field, int value) {
        if (value <= 0) {
            return false;
        }
        switch (field) {
            case FREQUENCY: return value >= DAILY && value <= YEARLY;
            case DAY_IN_MONTH: return value <= 31;
            case DAY_IN_YEAR: return value <= 366;
            case DAY_IN_WEEK: return (value & ~DAY_MASK) == 0;
            case MONTH_IN_YEAR: return (value & ~MONTH_MASK) == 0;
            case WEEK_IN_MONTH: return (value & ~WEEK_MASK) == 0;
            default: return true;
        }
    }
}
