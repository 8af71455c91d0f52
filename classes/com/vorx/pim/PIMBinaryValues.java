package com.vorx.pim;

public final class PIMBinaryValues extends PIMFieldValues {
    public byte[][] values;

    PIMBinaryValues(int field, int maxValues) {
        super(field, 0, maxValues);
        values = new byte[attributes.length][];
    }

    public byte[] get(int index) {
        checkIndex(index);
        return values[index];
    }

    public void add(int attributes, byte[] value, int offset, int length) {
        byte[] copy = copy(value, offset, length);
        values[slot(attributes)] = copy;
    }

    public void set(int index, int attributes, byte[] value, int offset, int length) {
        checkIndex(index);
        values[index] = copy(value, offset, length);
        this.attributes[index] = attributes;
    }

    private static byte[] copy(byte[] value, int offset, int length) {
        byte[] copy = new byte[length];
        System.arraycopy(value, offset, copy, 0, length);
        return copy;
    }

    void grow(int size) {
        byte[][] grown = new byte[size][];
        System.arraycopy(values, 0, grown, 0, count);
        values = grown;
    }

    void shift(int index) {
        System.arraycopy(values, index + 1, values, index, count - index - 1);
        values[count - 1] = null;
    }

    /** Each candidate value must be a prefix of the matching value at the same position. */
    boolean matches(PIMFieldValues other) {
        PIMBinaryValues wanted = (PIMBinaryValues) other;
        if (wanted.count > count) {
            return false;
        }
        for (int i = 0; i < wanted.count; i++) {
            byte[] mine = values[i];
            byte[] theirs = wanted.values[i];
            if (mine.length > theirs.length) {
                return false;
            }
            for (int j = 0; j < mine.length; j++) {
                if (mine[j] != theirs[j]) {
                    return false;
                }
            }
            if (!attributesCover(attributes[i], wanted.attributes[i])) {
                return false;
            }
        }
        return true;
    }
}
