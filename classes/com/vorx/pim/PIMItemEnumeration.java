package com.vorx.pim;

import java.io.ByteArrayInputStream;
import java.util.Enumeration;
import java.util.NoSuchElementException;
import javax.microedition.pim.PIMItem;

/**
 * The items of a list that match a request, read from the store one match ahead of the
 * caller. A stored item whose text cannot be read is passed over: the items after it still
 * come.
 */
public final class PIMItemEnumeration implements Enumeration {
    static final int ALL = 0;
    static final int ITEM = 1;
    static final int STRING = 2;
    static final int CATEGORY = 3;
    static final int DATE_RANGE = 4;

    private PIMItemImpl next;
    private final PIMListImpl list;
    private PIMItemImpl matchItem;
    private String matchString;
    private int dateField;
    private long rangeStart;
    private long rangeEnd;
    private String category;
    private final int mode;
    /** The store id of the item read last, null before the first. */
    String lastId;

    PIMItemEnumeration(PIMListImpl list) {
        this.list = list;
        mode = ALL;
        fetch();
    }

    PIMItemEnumeration(PIMListImpl list, PIMItemImpl item) {
        this.list = list;
        mode = ITEM;
        matchItem = item;
        fetch();
    }

    PIMItemEnumeration(PIMListImpl list, int mode, String value) {
        this.list = list;
        this.mode = mode;
        if (mode == STRING) {
            matchString = value;
        } else {
            category = value;
        }
        fetch();
    }

    PIMItemEnumeration(PIMListImpl list, int field, long start, long end) {
        this.list = list;
        mode = DATE_RANGE;
        dateField = field;
        rangeStart = start;
        rangeEnd = end;
        fetch();
    }

    public boolean hasMoreElements() {
        return next != null;
    }

    public Object nextElement() {
        if (next == null) {
            throw new NoSuchElementException();
        }
        PIMItemImpl item = next;
        fetch();
        return item;
    }

    private void fetch() {
        next = null;
        while (true) {
            byte[] record = PimNatives.nextItem(this, list);
            if (record == null || record.length < 4) {
                return;
            }
            int n = (record[0] & 0xFF) << 24 | (record[1] & 0xFF) << 16
                    | (record[2] & 0xFF) << 8 | record[3] & 0xFF;
            if (n <= 0) {
                return;
            }
            PIMItemImpl candidate = null;
            try {
                PIMItem[] items = PIMImpl.parseSerialFormat(
                        new ByteArrayInputStream(record, 4, n), "UTF-8", list);
                if (items.length > 0) {
                    candidate = (PIMItemImpl) items[0];
                }
            } catch (Exception e) {
                candidate = null;
            }
            if (candidate == null) {
                continue;
            }
            candidate.modified = false;
            candidate.list = list;
            if (matches(candidate)) {
                next = candidate;
                return;
            }
        }
    }

    private boolean matches(PIMItemImpl item) {
        switch (mode) {
            case CATEGORY:
                String[] names = item.getCategories();
                if (category == null) {
                    return names.length == 0;
                }
                for (int i = 0; i < names.length; i++) {
                    if (names[i].equals(category)) {
                        return true;
                    }
                }
                return false;
            case DATE_RANGE:
                PIMFieldValues c = item.container(dateField);
                if (c == null || c.count == 0) {
                    return false;
                }
                long t = ((PIMDateValues) c).values[0];
                return t >= rangeStart && t <= rangeEnd;
            case STRING:
                return holdsString(item);
            case ITEM:
                return matchesItem(item);
            default:
                return true;
        }
    }

    private boolean holdsString(PIMItemImpl item) {
        String wanted = matchString.toUpperCase();
        int[] fields = item.getFields();
        for (int f = 0; f < fields.length; f++) {
            PIMFieldValues c = item.container(fields[f]);
            if (c instanceof PIMStringValues) {
                PIMStringValues s = (PIMStringValues) c;
                for (int i = 0; i < s.count; i++) {
                    if (s.values[i].toUpperCase().indexOf(wanted) >= 0) {
                        return true;
                    }
                }
            } else if (c instanceof PIMStringArrayValues) {
                PIMStringArrayValues a = (PIMStringArrayValues) c;
                for (int i = 0; i < a.count; i++) {
                    for (int k = 0; k < a.values[i].length; k++) {
                        String e = a.values[i][k];
                        if (e != null && e.toUpperCase().indexOf(wanted) >= 0) {
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    private boolean matchesItem(PIMItemImpl candidate) {
        int[] wanted = matchItem.getFields();
        int[] have = candidate.getFields();
        if (have.length < wanted.length) {
            return false;
        }
        for (int i = 0; i < wanted.length; i++) {
            PIMFieldValues mine = candidate.container(wanted[i]);
            PIMFieldValues theirs = matchItem.container(wanted[i]);
            if (mine == null || mine.count == 0 || mine.getClass() != theirs.getClass()
                    || !mine.matches(theirs)) {
                return false;
            }
        }
        return true;
    }
}
