package javax.microedition.lcdui;

import com.vorx.midp.lcdui.DateFieldPeer;
import com.vorx.midp.lcdui.ItemPeer;
import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;

/**
 * A date, a time of day or both, in the field's time zone; a new field holds none. A DATE
 * field keeps the day at midnight, a TIME field a time within the first day of 1970 (a
 * later time leaves the field without a value); seconds and milliseconds are dropped.
 */
public class DateField extends Item {
    public static final int DATE = 1;
    public static final int TIME = 2;
    public static final int DATE_TIME = 3;

    private static final long DAY = 86400000L;

    int inputMode;
    boolean dateSet;
    final Calendar calendar;

    public DateField(String label, int mode) {
        this(label, mode, null);
    }

    public DateField(String label, int mode, TimeZone timeZone) {
        super(label);
        checkMode(mode);
        inputMode = mode;
        calendar = Calendar.getInstance(timeZone == null ? TimeZone.getDefault() : timeZone);
    }

    private static void checkMode(int mode) {
        if (mode < DATE || mode > DATE_TIME) {
            throw new IllegalArgumentException();
        }
    }

    public Date getDate() {
        synchronized (Display.LCDUILock) {
            return dateSet ? new Date(calendar.getTime().getTime()) : null;
        }
    }

    public void setDate(Date date) {
        synchronized (Display.LCDUILock) {
            apply(date);
            DateFieldPeer peer = getDateFieldListener();
            if (peer != null) {
                peer.setDate(this, new Date(calendar.getTime().getTime()));
            }
        }
    }

    public int getInputMode() {
        return inputMode;
    }

    public void setInputMode(int mode) {
        checkMode(mode);
        synchronized (Display.LCDUILock) {
            inputMode = mode;
            setDate(getDate());
            DateFieldPeer peer = getDateFieldListener();
            if (peer != null) {
                peer.setDateInputMode(this, mode, getDate());
            }
        }
    }

    /**
     * The user picked a date: no peer call, and the form's listener hears of it when it
     * changed (the form window also reports an unchanged date when it commits the field).
     */
    void setDateInternal(Date date) {
        boolean changed;
        synchronized (Display.LCDUILock) {
            boolean had = dateSet;
            long before = calendar.getTime().getTime();
            apply(date);
            changed = had != dateSet || (dateSet && calendar.getTime().getTime() != before);
        }
        if (changed) {
            fireItemStateChanged();
        }
    }

    /** Takes the date as the mode keeps it; null leaves the field without a value. */
    private void apply(Date date) {
        dateSet = false;
        if (date == null) {
            return;
        }
        long time = date.getTime();
        calendar.setTime(date);
        switch (inputMode) {
        case TIME:
            dateSet = time <= DAY;
            calendar.set(Calendar.YEAR, 1970);
            calendar.set(Calendar.MONTH, Calendar.JANUARY);
            calendar.set(Calendar.DATE, 1);
            break;
        case DATE:
            calendar.set(Calendar.HOUR_OF_DAY, 0);
            calendar.set(Calendar.MINUTE, 0);
            dateSet = true;
            break;
        default:
            dateSet = true;
            break;
        }
        calendar.set(Calendar.SECOND, 0);
        calendar.set(Calendar.MILLISECOND, 0);
    }

    TimeZone getTimeZone() {
        return calendar.getTimeZone();
    }

    DateFieldPeer getDateFieldListener() {
        return owner == null ? null : owner.getDateFieldListener();
    }

    ItemPeer getItemListener() {
        return getDateFieldListener();
    }
}
