package com.vorx.pim;

public final class PIMStringValues extends PIMFieldValues {
    public String[] values;

    PIMStringValues(int field, int maxValues) {
        super(field, 4, maxValues);
        values = new String[attributes.length];
    }

    public String get(int index) {
        checkIndex(index);
        return values[index];
    }

    public void add(int attributes, String value) {
        values[slot(attributes)] = value;
    }

    public void set(int index, int attributes, String value) {
        checkIndex(index);
        values[index] = value;
        this.attributes[index] = attributes;
    }

    void grow(int size) {
        String[] grown = new String[size];
        System.arraycopy(values, 0, grown, 0, count);
        values = grown;
    }

    void shift(int index) {
        System.arraycopy(values, index + 1, values, index, count - index - 1);
        values[count - 1] = null;
    }

    /** Every non-empty matching value is contained in a value whose attributes cover its. */
    boolean matches(PIMFieldValues other) {
        PIMStringValues wanted = (PIMStringValues) other;
        for (int i = 0; i < wanted.count; i++) {
            String part = wanted.values[i];
            if (part == null || part.length() == 0) {
                continue;
            }
            boolean found = false;
            for (int j = 0; j < count && !found; j++) {
                found = values[j] != null && containsIgnoreCase(values[j], part)
                        && attributesCover(attributes[j], wanted.attributes[i]);
            }
            if (!found) {
                return false;
            }
        }
        return true;
    }
}
