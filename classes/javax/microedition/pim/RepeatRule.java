package javax.microedition.pim;

import com.vorx.pim.PIMImpl;
import com.vorx.pim.RepeatDates;
import java.util.Calendar;
import java.util.Date;
import java.util.Enumeration;
import java.util.Vector;

/**
 * How an event repeats, and the dates it repeats on within a window. The dates are produced
 * as the enumeration is read (RepeatDates), so an open rule over any window is safe to ask.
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

    private final Vector exceptDates = new Vector();
    private int frequency;
    private int count;
    private int interval;
    private int monthInYear;
    private int dayInWeek;
    private int weekInMonth;
    private int dayInMonth;
    private int dayInYear;
    private long end = Long.MIN_VALUE;
    private boolean intervalSet;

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
        long[] exceptions = new long[exceptDates.size()];
        for (int i = 0; i < exceptions.length; i++) {
            exceptions[i] = ((Long) exceptDates.elementAt(i)).longValue();
        }
        return new RepeatDates(frequency, count, interval, monthInYear, dayInWeek, weekInMonth,
                dayInMonth, dayInYear, exceptions, startDate, subsetBeginning, subsetEnding);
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
