package com.vorx.pim;

import java.util.Enumeration;
import java.util.Vector;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.RepeatRule;

public final class EventListImpl extends PIMListImpl implements EventList {
    EventListImpl(String name) {
        super(name, PIM.EVENT_LIST);
    }

    public Event createEvent() {
        return new EventImpl(this);
    }

    public Event importEvent(Event item) {
        return (Event) copyOf(item);
    }

    public void removeEvent(Event item) throws PIMException {
        checkWritable();
        checkOpen();
        if (item == null) {
            throw new NullPointerException();
        }
        removeItem((EventImpl) item);
    }

    PIMItemImpl newItem() {
        return new EventImpl(this);
    }

    PIMItemImpl copyOf(PIMItem source) {
        if (source == null) {
            throw new NullPointerException("Item is null");
        }
        return PIMItemImpl.importCopy((EventImpl) source, new EventImpl(this), this);
    }

    public int[] getSupportedRepeatRuleFields(int frequency) {
        if (frequency < RepeatRule.DAILY || frequency > RepeatRule.YEARLY) {
            throw new IllegalArgumentException("Unsupported frequency: " + frequency);
        }
        return PimNatives.supportedRepeatRuleFields(this, frequency);
    }

    /**
     * The events with an occurrence that starts, ends or falls within start..end, each once
     * at its first such occurrence, in ascending order of that occurrence.
     */
    public Enumeration items(int searchType, long startDate, long endDate,
            boolean initialEventOnly) throws PIMException {
        if (startDate > endDate) {
            throw new IllegalArgumentException("ending date is greater than starting date");
        }
        checkReadable();
        checkOpen();
        if (searchType < STARTING || searchType > OCCURRING) {
            throw new IllegalArgumentException("Invalid search type");
        }
        Vector events = new Vector();
        Vector times = new Vector();
        for (Enumeration e = items(); e.hasMoreElements();) {
            EventImpl event = (EventImpl) e.nextElement();
            long[] found = firstOccurrence(event, searchType, startDate, endDate,
                    initialEventOnly);
            if (found != null) {
                int at = times.size();
                while (at > 0 && ((Long) times.elementAt(at - 1)).longValue() > found[0]) {
                    at--;
                }
                times.insertElementAt(new Long(found[0]), at);
                events.insertElementAt(event, at);
            }
        }
        return events.elements();
    }

    /** The first occurrence of event that passes the search, as {time}, or null. */
    private static long[] firstOccurrence(EventImpl event, int searchType, long start,
            long end, boolean initialOnly) {
        boolean hasStart = event.countValues(Event.START) > 0;
        boolean hasEnd = event.countValues(Event.END) > 0;
        if (!hasStart && !hasEnd) {
            return null;
        }
        long s = hasStart ? event.getDate(Event.START, 0) : event.getDate(Event.END, 0);
        long e = hasEnd ? event.getDate(Event.END, 0) : s;
        if (s >= end) {
            return null;
        }
        RepeatRule rule = initialOnly ? null : event.getRepeat();
        if (rule == null) {
            return passes(searchType, s, e, start, end) ? new long[] {s} : null;
        }
        long d = e - s;
        for (Enumeration dates = rule.dates(s, plus(start, -d), plus(end, d));
                dates.hasMoreElements();) {
            long t = ((java.util.Date) dates.nextElement()).getTime();
            if (t > end) {
                return null;
            }
            if (passes(searchType, t, plus(t, d), start, end)) {
                return new long[] {t};
            }
        }
        return null;
    }

    /** a + b, held at the ends of the long range rather than wrapping. */
    private static long plus(long a, long b) {
        long sum = a + b;
        if (b > 0 && sum < a) {
            return Long.MAX_VALUE;
        }
        if (b < 0 && sum > a) {
            return Long.MIN_VALUE;
        }
        return sum;
    }

    private static boolean passes(int searchType, long os, long oe, long start, long end) {
        switch (searchType) {
            case STARTING:
                return os >= start && os <= end;
            case ENDING:
                return oe >= start && oe <= end;
            default:
                return os <= end && oe >= start;
        }
    }
}
