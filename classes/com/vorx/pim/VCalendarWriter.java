package com.vorx.pim;

import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.UnsupportedEncodingException;
import java.io.Writer;
import java.util.Calendar;
import java.util.Date;
import java.util.Enumeration;
import java.util.TimeZone;
import javax.microedition.pim.Event;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;

/** Writes an event or a to-do item as vCalendar 1.0, dates as UTC date-times. */
final class VCalendarWriter {
    static final String[] FORMATS = {"VCALENDAR/1.0"};
    private static final String[] DAY_WORDS = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    private static final String[] WEEK_WORDS = {"1+", "2+", "3+", "4+", "5+", "1-", "2-", "3-",
            "4-", "5-"};

    /**
     * How a value is written: as stored, as a UTC date-time, as a class word, as a decimal, as
     * a to-do status, as the date-time of an alarm (the start less the alarm's seconds).
     */
    private static final int TEXT = 0;
    private static final int DATE = 1;
    private static final int CLASS = 2;
    private static final int NUMBER = 3;
    private static final int STATUS = 4;
    private static final int ALARM = 5;
    private static final int[] EVENT_FIELDS = {Event.ALARM, Event.CLASS, Event.END,
            Event.LOCATION, Event.NOTE, Event.REVISION, Event.START, Event.SUMMARY, Event.UID};
    private static final String[] EVENT_NAMES = {"DALARM", "CLASS", "DTEND", "LOCATION",
            "DESCRIPTION", "LAST-MODIFIED", "DTSTART", "SUMMARY", "UID"};
    private static final int[] EVENT_FORMS = {ALARM, CLASS, DATE, TEXT, TEXT, DATE, DATE, TEXT,
            TEXT};
    private static final int[] TODO_FIELDS = {ToDo.CLASS, ToDo.COMPLETED, ToDo.COMPLETION_DATE,
            ToDo.DUE, ToDo.NOTE, ToDo.PRIORITY, ToDo.REVISION, ToDo.SUMMARY, ToDo.UID};
    private static final String[] TODO_NAMES = {"CLASS", "STATUS", "COMPLETED", "DUE",
            "DESCRIPTION", "PRIORITY", "LAST-MODIFIED", "SUMMARY", "UID"};
    private static final int[] TODO_FORMS = {CLASS, STATUS, DATE, DATE, TEXT, NUMBER, DATE, TEXT,
            TEXT};

    private final Writer out;

    VCalendarWriter(OutputStream stream, String encoding) throws UnsupportedEncodingException {
        out = new OutputStreamWriter(stream, encoding);
    }

    void writeCalendarBegin() throws IOException {
        write("BEGIN: VCALENDAR\r\nVERSION: 1.0\r\n");
    }

    void writeEventBegin() throws IOException {
        write("BEGIN: VEVENT\r\n");
    }

    void writeToDoBegin() throws IOException {
        write("BEGIN: VTODO\r\n");
    }

    void writeCategories(String[] names) throws IOException {
        writeLine("CATEGORIES", CompoundValue.join(names));
    }

    void writeEventField(int field, PIMItem item) throws IOException {
        writeField(field, item, EVENT_FIELDS, EVENT_NAMES, EVENT_FORMS);
    }

    void writeToDoField(int field, PIMItem item) throws IOException {
        writeField(field, item, TODO_FIELDS, TODO_NAMES, TODO_FORMS);
    }

    /** One line a value of the field, by the row of the tables that names it (none: nothing). */
    private void writeField(int field, PIMItem item, int[] fields, String[] names, int[] forms)
            throws IOException {
        int row = 0;
        while (row < fields.length && fields[row] != field) {
            row++;
        }
        if (row == fields.length) {
            return;
        }
        for (int i = 0; i < item.countValues(field); i++) {
            String value;
            switch (forms[row]) {
                case DATE:
                    value = dateTimeText(item.getDate(field, i));
                    break;
                case CLASS:
                    value = classWord(item.getInt(field, i));
                    break;
                case NUMBER:
                    value = String.valueOf(item.getInt(field, i));
                    break;
                case STATUS:
                    value = item.getBoolean(field, i) ? "COMPLETED" : "NEEDS ACTION";
                    break;
                case ALARM:
                    if (item.countValues(Event.START) <= i) {
                        continue;
                    }
                    value = dateTimeText(item.getDate(Event.START, i)
                            - item.getInt(Event.ALARM, i) * 1000L);
                    break;
                default:
                    value = item.getString(field, i);
                    break;
            }
            writeLine(names[row], value);
        }
    }

    void writeRepeat(RepeatRule rule) throws IOException {
        rule.getInt(RepeatRule.FREQUENCY);
        String text = ruleText(rule);
        if (text == null) {
            return;
        }
        write("RRULE: " + text + "\r\n");
        String exceptions = exceptionText(rule);
        if (exceptions != null) {
            write("EXDATE: " + exceptions + "\r\n");
        }
    }

    void writeEventEnd() throws IOException {
        write("END: VEVENT\r\n");
    }

    void writeToDoEnd() throws IOException {
        write("END: VTODO\r\n");
    }

    void writeCalendarEnd() throws IOException {
        write("END: VCALENDAR\r\n");
    }

    private void writeLine(String name, String value) throws IOException {
        if (value == null) {
            return;
        }
        StringBuffer line = new StringBuffer(name);
        appendValue(line, value);
        write(line.toString());
    }

    private void write(String text) throws IOException {
        out.write(text);
        out.flush();
    }

    /**
     * Appends ": value" and the line end; a value with a line break, or one a reader would
     * trim (NativeText.trimmedAtEnds), goes quoted-printable over its UTF-8 bytes.
     */
    static void appendValue(StringBuffer line, String value) {
        if (value.indexOf('\r') >= 0 || value.indexOf('\n') >= 0
                || value.length() > 0 && NativeText.trimmedAtEnds(value)) {
            line.append(";ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8: ")
                    .append(NativeText.quotedPrintable(value));
        } else {
            line.append(": ").append(value);
        }
        line.append("\r\n");
    }

    /**
     * The RRULE text of a rule (without the name), or null when its frequency lacks the
     * fields it needs. The duration is "#count", "#0" for no end, or the end's date-time.
     */
    static String ruleText(RepeatRule rule) {
        int[] fields = rule.getFields();
        int frequency = value(rule, fields, RepeatRule.FREQUENCY);
        int interval = value(rule, fields, RepeatRule.INTERVAL);
        if (interval == 0) {
            interval = 1;
        }
        int count = value(rule, fields, RepeatRule.COUNT);
        boolean hasEnd = has(fields, RepeatRule.END);
        String duration = count != 0 || !hasEnd ? "#" + count
                : dateTimeText(rule.getDate(RepeatRule.END));
        int days = value(rule, fields, RepeatRule.DAY_IN_WEEK);
        int weeks = value(rule, fields, RepeatRule.WEEK_IN_MONTH);
        int months = value(rule, fields, RepeatRule.MONTH_IN_YEAR);
        int dayInMonth = value(rule, fields, RepeatRule.DAY_IN_MONTH);
        int dayInYear = value(rule, fields, RepeatRule.DAY_IN_YEAR);
        StringBuffer dayWords = new StringBuffer();
        for (int i = 0; i < 7; i++) {
            if ((days & (RepeatRule.SUNDAY >> i)) != 0) {
                dayWords.append(DAY_WORDS[i]).append(' ');
            }
        }
        String weekWord = "";
        for (int i = 0; i < 10; i++) {
            if (weeks == 1 << i) {
                weekWord = WEEK_WORDS[i] + " ";
            }
        }
        StringBuffer monthWords = new StringBuffer();
        for (int i = 0; i < 12; i++) {
            if ((months & (RepeatRule.JANUARY << i)) != 0) {
                monthWords.append(i + 1).append(' ');
            }
        }
        switch (frequency) {
            case RepeatRule.DAILY:
                return "D" + interval + " " + duration;
            case RepeatRule.WEEKLY:
                return "W" + interval + " " + dayWords + duration;
            case RepeatRule.MONTHLY:
                if (weeks != 0 && days != 0) {
                    return "MP" + interval + " " + weekWord + dayWords + duration;
                }
                return dayInMonth != 0 ? "MD" + interval + " " + dayInMonth + " " + duration
                        : null;
            case RepeatRule.YEARLY:
                if (months != 0) {
                    return "YM" + interval + " " + monthWords + duration;
                }
                return dayInYear != 0 ? "YD" + interval + " " + dayInYear + " " + duration
                        : null;
            default:
                return null;
        }
    }

    /** The rule's exception dates as UTC date-times separated by ';', or null. */
    static String exceptionText(RepeatRule rule) {
        StringBuffer text = new StringBuffer();
        for (Enumeration e = rule.getExceptDates(); e.hasMoreElements();) {
            if (text.length() > 0) {
                text.append(';');
            }
            text.append(dateTimeText(((Date) e.nextElement()).getTime()));
        }
        return text.length() == 0 ? null : text.toString();
    }

    private static boolean has(int[] fields, int field) {
        for (int i = 0; i < fields.length; i++) {
            if (fields[i] == field) {
                return true;
            }
        }
        return false;
    }

    private static int value(RepeatRule rule, int[] fields, int field) {
        if (!has(fields, field)) {
            return 0;
        }
        try {
            return rule.getInt(field);
        } catch (RuntimeException e) {
            return 0;
        }
    }

    static String classWord(int value) {
        switch (value) {
            case 200: return "CONFIDENTIAL";
            case 201: return "PRIVATE";
            case 202: return "PUBLIC";
            default: return null;
        }
    }

    /** YYYYMMDD in UTC, the year without padding. */
    static String dateText(long time) {
        Calendar c = Calendar.getInstance(TimeZone.getTimeZone("UTC"));
        c.setTime(new Date(time));
        return c.get(Calendar.YEAR) + two(c.get(Calendar.MONTH) + 1)
                + two(c.get(Calendar.DAY_OF_MONTH));
    }

    /** YYYYMMDDTHHMMSSZ in UTC. */
    static String dateTimeText(long time) {
        Calendar c = Calendar.getInstance(TimeZone.getTimeZone("UTC"));
        c.setTime(new Date(time));
        return dateText(time) + "T" + two(c.get(Calendar.HOUR_OF_DAY))
                + two(c.get(Calendar.MINUTE)) + two(c.get(Calendar.SECOND)) + "Z";
    }

    private static String two(int n) {
        return n < 10 ? "0" + n : String.valueOf(n);
    }
}
