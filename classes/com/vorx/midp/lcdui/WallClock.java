package com.vorx.midp.lcdui;

import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;
import javax.microedition.lcdui.DateField;

/**
 * A date field's value as the native field shows it: the field's wall-clock time in its own
 * time zone, as milliseconds of the same calendar fields in GMT (the native field converts
 * no zones), and back.
 */
final class WallClock {
    private static final TimeZone GMT = TimeZone.getTimeZone("GMT");

    private WallClock() {
    }

    /** The field's date as wall-clock milliseconds; 0 without a date. */
    static long of(DateField field) {
        Date date = LcduiAccess.lcdui().dateFieldDate(field);
        if (date == null) {
            return 0;
        }
        Calendar zoned = Calendar.getInstance(LcduiAccess.lcdui().dateFieldGetTimeZone(field));
        zoned.setTime(date);
        return copy(zoned, Calendar.getInstance(GMT)).getTime().getTime();
    }

    /** The date of wall-clock milliseconds in the field's time zone. */
    static Date toDate(DateField field, long wall) {
        Calendar gmt = Calendar.getInstance(GMT);
        gmt.setTime(new Date(wall));
        return copy(gmt, Calendar.getInstance(LcduiAccess.lcdui().dateFieldGetTimeZone(field))).getTime();
    }

    private static Calendar copy(Calendar from, Calendar to) {
        int[] fields = {Calendar.YEAR, Calendar.MONTH, Calendar.DATE, Calendar.HOUR_OF_DAY,
            Calendar.MINUTE, Calendar.SECOND, Calendar.MILLISECOND};
        for (int i = 0; i < fields.length; i++) {
            to.set(fields[i], from.get(fields[i]));
        }
        return to;
    }
}
