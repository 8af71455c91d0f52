package com.vorx.pim;

public final class PIMStringArrayValues extends PIMFieldValues {
    public String[][] values;
    public int arraySize;

    PIMStringArrayValues(int field, int maxValues, int arraySize) {
        super(field, 5, maxValues);
        values = new String[attributes.length][];
        this.arraySize = arraySize;
    }

    public String[] get(int index) {
        checkIndex(index);
        return values[index];
    }

    public void add(int attributes, String[] value) {
        checkValue(value);
        makeRoom();
        checkSize(value);
        values[slot(attributes)] = value;
    }

    public void set(int index, int attributes, String[] value) {
        checkValue(value);
        checkIndex(index);
        checkSize(value);
        values[index] = value;
        this.attributes[index] = attributes;
    }

    private static void checkValue(String[] value) {
        if (value == null) {
            throw new NullPointerException("Value is null");
        }
        for (int i = 0; i < value.length; i++) {
            if (value[i] != null) {
                return;
            }
        }
        throw new IllegalArgumentException("All strings at string array are null");
    }

    private void checkSize(String[] value) {
        if (value.length != arraySize) {
            throw new IllegalArgumentException("Invalid string array size");
        }
    }

    void grow(int size) {
        String[][] grown = new String[size][];
        System.arraycopy(values, 0, grown, 0, count);
        values = grown;
    }

    void shift(int index) {
        System.arraycopy(values, index + 1, values, index, count - index - 1);
        values[count - 1] = null;
    }

    /** Every matching array has a value whose elements contain its non-null elements. */
    boolean matches(PIMFieldValues other) {
        PIMStringArrayValues wanted = (PIMStringArrayValues) other;
        for (int i = 0; i < wanted.count; i++) {
            boolean found = false;
            for (int j = 0; j < count && !found; j++) {
                found = elementsMatch(values[j], wanted.values[i])
                        && attributesCover(attributes[j], wanted.attributes[i]);
            }
            if (!found) {
                return false;
            }
        }
        return true;
    }

    private static boolean elementsMatch(String[] have, String[] want) {
        for (int k = 0; k < want.length; k++) {
            if (want[k] == null) {
                continue;
            }
            if (k >= have.length || have[k] == null || !containsIgnoreCase(have[k], want[k])) {
                return false;
            }
        }
        return true;
    }
}
