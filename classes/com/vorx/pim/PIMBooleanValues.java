package com.vorx.pim;

public final class PIMBooleanValues extends PIMFieldValues {
    public boolean[] values;

    PIMBooleanValues(int field, int maxValues) {
        super(field, 1, maxValues);
        values = new boolean[attributes.length];
    }

    public boolean get(int index) {
        checkIndex(index);
        return values[index];
    }

    public void add(int attributes, boolean value) {
        values[slot(attributes)] = value;
    }

    public void set(int index, int attributes, boolean value) {
        checkIndex(index);
        values[index] = value;
        this.attributes[index] = attributes;
    }

    void grow(int size) {
        boolean[] grown = new boolean[size];
        System.arraycopy(values, 0, grown, 0, count);
        values = grown;
    }

    void shift(int index) {
        System.arraycopy(values, index + 1, values, index, count - index - 1);
        values[count - 1] = false;
    }

    /** Position by position over the positions either item fills; an empty one counts as false. */
    boolean matches(PIMFieldValues other) {
        PIMBooleanValues wanted = (PIMBooleanValues) other;
        int n = Math.max(count, wanted.count);
        for (int i = 0; i < n; i++) {
            boolean mine = i < count ? values[i] : false;
            boolean theirs = i < wanted.count ? wanted.values[i] : false;
            int have = i < count ? attributes[i] : 0;
            int want = i < wanted.count ? wanted.attributes[i] : 0;
            if (mine != theirs || !attributesCover(have, want)) {
                return false;
            }
        }
        return true;
    }
}
