package com.vorx.pim;

import java.util.Hashtable;
import javax.microedition.pim.Event;
import javax.microedition.pim.RepeatRule;

/** The calendar folder: appointments with their reminder and recurrence. */
final class EventStore extends StoreList {
    private static final int[] FIELDS = {Event.SUMMARY, Event.UID, Event.LOCATION, Event.NOTE,
            Event.CLASS, Event.START, Event.END, Event.ALARM};

    EventStore(PimStore store) {
        super(store, "Events", "calendar");
    }

    int[] supportedFields() {
        return copy(FIELDS);
    }

    int[] supportedRepeatRuleFields(int frequency) {
        switch (frequency) {
            case RepeatRule.DAILY:
                return new int[] {RepeatRule.COUNT, RepeatRule.INTERVAL, RepeatRule.END};
            case RepeatRule.WEEKLY:
                return new int[] {RepeatRule.COUNT, RepeatRule.INTERVAL, RepeatRule.END,
                        RepeatRule.DAY_IN_WEEK};
            case RepeatRule.MONTHLY:
                return new int[] {RepeatRule.COUNT, RepeatRule.INTERVAL, RepeatRule.END,
                        RepeatRule.DAY_IN_WEEK, RepeatRule.DAY_IN_MONTH};
            case RepeatRule.YEARLY:
                return new int[] {RepeatRule.COUNT, RepeatRule.INTERVAL, RepeatRule.END,
                        RepeatRule.DAY_IN_WEEK, RepeatRule.DAY_IN_MONTH,
                        RepeatRule.MONTH_IN_YEAR};
            default:
                return new int[0];
        }
    }

    void apply(PIMItemImpl item, Hashtable p) {
        copyString(item, Event.SUMMARY, p, "subject");
        copyString(item, Event.LOCATION, p, "location");
        copyString(item, Event.NOTE, p, "body");
        applyClass(item, Event.CLASS, p);
        putDate(item, Event.START, p, "start");
        putDate(item, Event.END, p, "end");
        PIMIntValues alarm = (PIMIntValues) item.container(Event.ALARM);
        if (alarm != null && alarm.count > 0) {
            int minutes = alarm.values[0] / 60;
            putInt(p, "reminderMinutes", minutes);
            putInt(p, "reminderSet", minutes != 0 ? 1 : 0);
        }
        RepeatRule rule = ((EventImpl) item).repeat;
        if (rule != null && rule.getFields().length > 0 && contains(rule.getFields(),
                RepeatRule.FREQUENCY)) {
            putString(p, "recurrence", VCalendarWriter.ruleText(rule));
            putString(p, "exceptions", VCalendarWriter.exceptionText(rule));
        } else {
            p.remove("recurrence");
            p.remove("exceptions");
        }
    }

    private static boolean contains(int[] list, int value) {
        for (int i = 0; i < list.length; i++) {
            if (list[i] == value) {
                return true;
            }
        }
        return false;
    }

    private static void putDate(PIMItemImpl item, int field, Hashtable p, String key) {
        PIMDateValues c = (PIMDateValues) item.container(field);
        if (c == null || c.count == 0) {
            p.remove(key);
        } else {
            p.put(key, storeDate(c.values[0]));
        }
    }

    String text(int id, Hashtable p) {
        NativeText t = new NativeText("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n");
        t.line("SUMMARY", null, string(p, "subject"));
        t.line("UID", null, Integer.toHexString(id));
        t.line("LOCATION", null, string(p, "location"));
        t.encodedLine("DESCRIPTION", string(p, "body"));
        t.line("CLASS", null, classWord(p));
        long start = date(p, "start");
        long end = date(p, "end");
        if (start != Long.MIN_VALUE) {
            t.line("DTSTART", null, NativeText.dateText(start));
        }
        if (end != Long.MIN_VALUE) {
            t.line("DTEND", null, NativeText.dateText(end));
        }
        if (integer(p, "reminderSet", 0) != 0 && start != Long.MIN_VALUE) {
            long alarm = start - integer(p, "reminderMinutes", 0) * 60000L;
            t.line("DALARM", null, NativeText.dateText(alarm));
        }
        String recurrence = string(p, "recurrence");
        if (recurrence != null) {
            t.line("RRULE", null, recurrence);
            t.line("EXDATE", null, string(p, "exceptions"));
        }
        return t.finish("END:VEVENT\r\nEND:VCALENDAR\r\n");
    }
}
