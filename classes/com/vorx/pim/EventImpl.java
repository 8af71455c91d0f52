package com.vorx.pim;

import java.util.Date;
import java.util.Enumeration;
import javax.microedition.pim.Event;
import javax.microedition.pim.RepeatRule;

public final class EventImpl extends PIMItemImpl implements Event {
    public RepeatRule repeat;

    EventImpl(PIMListImpl list) {
        super(list);
    }

    int listType() {
        return 2;
    }

    /** A copy of the event's rule, or null. */
    public RepeatRule getRepeat() {
        if (repeat == null) {
            return null;
        }
        RepeatRule copy = new RepeatRule();
        int[] fields = repeat.getFields();
        for (int i = 0; i < fields.length; i++) {
            if (fields[i] == RepeatRule.END) {
                copy.setDate(RepeatRule.END, repeat.getDate(RepeatRule.END));
            } else {
                copy.setInt(fields[i], repeat.getInt(fields[i]));
            }
        }
        for (Enumeration e = repeat.getExceptDates(); e.hasMoreElements();) {
            copy.addExceptDate(((Date) e.nextElement()).getTime());
        }
        return copy;
    }

    public void setRepeat(RepeatRule value) {
        repeat = value;
        modified = true;
    }
}
