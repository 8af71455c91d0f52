package com.vorx.pim;

public final class PIMDateValues extends PIMFieldValues {
    public long[] values;

    PIMDateValues(int field, int maxValues) {
        super(field, 2, maxValues);
        values = new long[attributes.length];
    }

    public long get(int index) {
        checkIndex(index);
        return values[index];
    }

    public void add(int attributes, long value) {
        values[slot(attributes)] = value;
    }

    public void set(int index, int attributes, long value) {
        checkIndex(index);
        values[index] = value;
        this.attributes[index] = attributes;
    }

    void grow(int size) {
        long[] grown = new long[size];
        System.arraycopy(values, 0, grown, 0, count);
        values = grown;
    }

    void shift(int index) {
        System.arraycopy(values, index + 1, values, index, count - index - 1);
        values[count - 1] = 0;
    }

    /** Position by position over the positions either item fills; an empty one counts as 0. */
    boolean matches(PIMFieldValues other) {
        PIMDateValues wanted = (PIMDateValues) other;
        int n = Math.max(count, wanted.count);
        for (int i = 0; i < n; i++) {
            long mine = i < count ? values[i] : 0;
            long theirs = i < wanted.count ? wanted.values[i] : 0;
            int have = i < count ? attributes[i] : 0;
            int want = i < wanted.count ? wanted.attributes[i] : 0;
            if (mine != theirs || !attributesCover(have, want)) {
                return false;
            }
        }
        return true;
    }
}
