package com.vorx.pim;

import javax.microedition.pim.FieldFullException;

/**
 * The values of one field of one item, with their attributes. The arrays start with
 * min(maxValues, 16) slots and grow by 16 up to maxValues.
 */
public abstract class PIMFieldValues {
    public int field;
    public int dataType;
    public int maxValues;
    public int count;
    public int[] attributes;

    PIMFieldValues(int field, int dataType, int maxValues) {
        this.field = field;
        this.dataType = dataType;
        this.maxValues = maxValues;
        attributes = new int[Math.min(maxValues, 16)];
    }

    /** Makes the container of a data type; null for a type outside BINARY..STRING_ARRAY. */
    static PIMFieldValues create(int field, int dataType, int maxValues, int arraySize) {
        switch (dataType) {
            case 0: return new PIMBinaryValues(field, maxValues);
            case 1: return new PIMBooleanValues(field, maxValues);
            case 2: return new PIMDateValues(field, maxValues);
            case 3: return new PIMIntValues(field, maxValues);
            case 4: return new PIMStringValues(field, maxValues);
            case 5: return new PIMStringArrayValues(field, maxValues, arraySize);
            default: return null;
        }
    }

    public int getAttributes(int index) {
        checkIndex(index);
        return attributes[index];
    }

    final void checkIndex(int index) {
        if (index < 0 || index >= count) {
            throw new IndexOutOfBoundsException();
        }
    }

    /** Makes room for one more value; FieldFullException when the field is full. */
    final void makeRoom() {
        if (count == maxValues) {
            throw new FieldFullException();
        }
        if (count == attributes.length) {
            int size = Math.min(maxValues, count + 16);
            int[] grown = new int[size];
            System.arraycopy(attributes, 0, grown, 0, count);
            attributes = grown;
            grow(size);
        }
    }

    /** Copies the value array into one of size slots. */
    abstract void grow(int size);

    /** Moves the values after index down by one and clears the last slot. */
    abstract void shift(int index);

    /** Whether the values of other (the matching item's) are found in these. */
    abstract boolean matches(PIMFieldValues other);

    public void remove(int index) {
        checkIndex(index);
        System.arraycopy(attributes, index + 1, attributes, index, count - index - 1);
        shift(index);
        count--;
        attributes[count] = 0;
    }

    final int slot(int attributes) {
        makeRoom();
        this.attributes[count] = attributes;
        return count++;
    }

    /** Every attribute bit among the low 16 of wanted is set in have. */
    static boolean attributesCover(int have, int wanted) {
        return (wanted & 0xFFFF & ~have) == 0;
    }

    static boolean containsIgnoreCase(String text, String part) {
        return text.toUpperCase().indexOf(part.toUpperCase()) >= 0;
    }
}
