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
        StringBuffer line = new StringBuffer("CATEGORIES: ");
        for (int i = 0; i < names.length; i++) {
            if (i > 0) {
                line.append(';');
            }
            line.append(names[i]);
        }
        write(line.append("\r\n").toString());
    }

    void writeEventField(int field, PIMItem item) throws IOException {
        for (int i = 0; i < item.countValues(field); i++) {
            String name;
            String value;
            switch (field) {
                case Event.ALARM:
                    if (item.countValues(Event.START) <= i) {
                        continue;
                    }
                    name = "DALARM";
                    value = dateTimeText(item.getDate(Event.START, i)
                            - item.getInt(Event.ALARM, i) * 1000L);
                    break;
                case Event.CLASS:
                    name = "CLASS";
                    value = classWord(item.getInt(field, i));
                    break;
                case Event.END:
                    name = "DTEND";
                    value = dateTimeText(item.getDate(field, i));
                    break;
                case Event.LOCATION:
                    name = "LOCATION";
                    value = item.getString(field, i);
                    break;
                case Event.NOTE:
                    name = "DESCRIPTION";
                    value = item.getString(field, i);
                    break;
                case Event.REVISION:
                    name = "LAST-MODIFIED";
                    value = dateTimeText(item.getDate(field, i));
                    break;
                case Event.START:
                    name = "DTSTART";
                    value = dateTimeText(item.getDate(field, i));
                    break;
                case Event.SUMMARY:
                    name = "SUMMARY";
                    value = item.getString(field, i);
                    break;
                case Event.UID:
                    name = "UID";
                    value = item.getString(field, i);
                    break;
                default:
                    return;
            }
            writeLine(name, value);
        }
    }

    void writeToDoField(int field, PIMItem item) throws IOException {
        for (int i = 0; i < item.countValues(field); i++) {
            String name;
            String value;
            switch (field) {
                case ToDo.CLASS:
                    name = "CLASS";
                    value = classWord(item.getInt(field, i));
                    break;
                case ToDo.COMPLETED:
                    name = "STATUS";
                    value = item.getBoolean(field, i) ? "COMPLETED" : "NEEDS ACTION";
                    break;
                case ToDo.COMPLETION_DATE:
                    name = "COMPLETED";
                    value = dateTimeText(item.getDate(field, i));
                    break;
                case ToDo.DUE:
                    name = "DUE";
                    value = dateTimeText(item.getDate(field, i));
                    break;
                case ToDo.NOTE:
                    name = "DESCRIPTION";
                    value = item.getString(field, i);
                    break;
                case ToDo.PRIORITY:
                    name = "PRIORITY";
                    value = String.valueOf(item.getInt(field, i));
                    break;
                case ToDo.REVISION:
                    name = "LAST-MODIFIED";
                    value = dateTimeText(item.getDate(field, i));
                    break;
                case ToDo.SUMMARY:
                    name = "SUMMARY";
                    value = item.getString(field, i);
                    break;
                case ToDo.UID:
                    name = "UID";
                    value = item.getString(field, i);
                    break;
                default:
                    return;
            }
            writeLine(name, value);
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
     * Appends ": value" and the line end; a value with a line break goes quoted-printable
     * over its UTF-8 bytes.
     */
    static void appendValue(StringBuffer line, String value) {
        if (value.indexOf('\r') >= 0 || value.indexOf('\n') >= 0) {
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
