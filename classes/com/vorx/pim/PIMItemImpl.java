package com.vorx.pim;

import com.vorx.util.ObjectList;
import java.util.Date;
import java.util.Vector;
import javax.microedition.pim.FieldFullException;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.UnsupportedFieldException;

/**
 * An item of a contact, event or to-do list: typed field values with attributes and the
 * category changes since the last commit, kept in memory and written to the store by commit.
 */
public abstract class PIMItemImpl implements PIMItem {
    public long revision = -1;
    public String key;
    public Vector categories = new Vector();
    public ObjectList removedCategories = new ObjectList(2, 4);
    public ObjectList addedCategories = new ObjectList(2, 4);
    public PIMFieldValues[] values;
    public boolean modified = true;
    public int mode;
    public PIMListImpl list;

    PIMItemImpl(PIMListImpl list) {
        this.list = list;
        int[] fields = list.getSupportedFields();
        values = new PIMFieldValues[fields.length];
        for (int i = 0; i < fields.length; i++) {
            int dataType = FieldTables.dataType(list.type, fields[i]);
            int arraySize = dataType == STRING_ARRAY ? list.stringArraySize(fields[i]) : 0;
            values[i] = PIMFieldValues.create(fields[i], dataType,
                    list.rawMaxValues(fields[i]), arraySize);
        }
    }

    /** The list type of this item's kind: Contact 1, Event 2, ToDo 3. */
    abstract int listType();

    // Checks.

    private void checkValid(int field) {
        FieldTables.checkValid(listType(), field);
    }

    /** The container of a field, or null when the item has none. */
    final PIMFieldValues container(int field) {
        for (int i = 0; i < values.length; i++) {
            if (values[i] != null && values[i].field == field) {
                return values[i];
            }
        }
        return null;
    }

    private PIMFieldValues supported(int field, String message) {
        PIMFieldValues container = container(field);
        if (container == null) {
            throw new UnsupportedFieldException(message);
        }
        return container;
    }

    private PIMFieldValues typed(int field, int dataType) {
        checkValid(field);
        PIMFieldValues container = supported(field, "Field is not supported");
        if (FieldTables.dataType(listType(), field) != dataType) {
            throw new IllegalArgumentException("Incorrect data type");
        }
        return container;
    }

    private void checkRevisionWrite(int field, boolean adding) {
        if (isRevisionField(field) && revision > 0) {
            if (adding && countValues(field) == list.maxValues(field)) {
                throw new FieldFullException();
            }
            throw new IllegalArgumentException("Revision is read-onlyafter the first commit");
        }
    }

    // Binary.

    public byte[] getBinary(int field, int index) {
        return ((PIMBinaryValues) typed(field, BINARY)).get(index);
    }

    public void addBinary(int field, int attributes, byte[] value, int offset, int length) {
        PIMBinaryValues c = (PIMBinaryValues) typed(field, BINARY);
        checkBinary(value, offset, length);
        c.add(filterAttributes(attributes, field), value, offset, length);
        modified = true;
    }

    public void setBinary(int field, int index, int attributes, byte[] value, int offset,
            int length) {
        PIMBinaryValues c = (PIMBinaryValues) typed(field, BINARY);
        checkBinary(value, offset, length);
        c.set(index, filterAttributes(attributes, field), value, offset, length);
        modified = true;
    }

    private static void checkBinary(byte[] value, int offset, int length) {
        if (value == null) {
            throw new NullPointerException("Binary field value should not be null");
        }
        if (offset < 0) {
            throw new IllegalArgumentException("Negative offset");
        }
        if (offset >= value.length) {
            throw new IllegalArgumentException("Offset out of range");
        }
        if (length < 1) {
            throw new IllegalArgumentException("Length must be at least 1");
        }
        if (offset + length > value.length) {
            throw new IllegalArgumentException("offset + length must be <= array length");
        }
    }

    // Boolean.

    public boolean getBoolean(int field, int index) {
        return ((PIMBooleanValues) typed(field, BOOLEAN)).get(index);
    }

    public void addBoolean(int field, int attributes, boolean value) {
        PIMBooleanValues c = (PIMBooleanValues) typed(field, BOOLEAN);
        c.add(filterAttributes(attributes, field), value);
        modified = true;
    }

    public void setBoolean(int field, int index, int attributes, boolean value) {
        PIMBooleanValues c = (PIMBooleanValues) typed(field, BOOLEAN);
        c.set(index, filterAttributes(attributes, field), value);
        modified = true;
    }

    // Date.

    public long getDate(int field, int index) {
        return ((PIMDateValues) typed(field, DATE)).get(index);
    }

    public void addDate(int field, int attributes, long value) {
        PIMDateValues c = (PIMDateValues) typed(field, DATE);
        checkRevisionWrite(field, true);
        c.add(filterAttributes(attributes, field), value);
        modified = true;
    }

    public void setDate(int field, int index, int attributes, long value) {
        PIMDateValues c = (PIMDateValues) typed(field, DATE);
        checkRevisionWrite(field, false);
        c.set(index, filterAttributes(attributes, field), value);
        modified = true;
    }

    // Int.

    public int getInt(int field, int index) {
        return ((PIMIntValues) typed(field, INT)).get(index);
    }

    public void addInt(int field, int attributes, int value) {
        PIMIntValues c = (PIMIntValues) typed(field, INT);
        checkInt(field, value);
        c.add(filterAttributes(attributes, field), value);
        modified = true;
    }

    public void setInt(int field, int index, int attributes, int value) {
        PIMIntValues c = (PIMIntValues) typed(field, INT);
        checkInt(field, value);
        c.set(index, filterAttributes(attributes, field), value);
        modified = true;
    }

    private void checkInt(int field, int value) {
        if (field == FieldTables.CLASS[listType()] && (value < 200 || value > 202)) {
            throw new IllegalArgumentException("Invalid CLASS value");
        }
        if (listType() == 3 && field == 105 && (value < 0 || value > 9)) {
            throw new IllegalArgumentException("Invalid Priority value");
        }
    }

    // String.

    public String getString(int field, int index) {
        return ((PIMStringValues) typed(field, STRING)).get(index);
    }

    public void addString(int field, int attributes, String value) {
        checkValid(field);
        if (value == null) {
            throw new NullPointerException("value is null");
        }
        supported(field, "STR Field is not supported");
        PIMStringValues c = (PIMStringValues) typed(field, STRING);
        if (isUIDField(field) && key != null) {
            if (countValues(field) == list.maxValues(field)) {
                throw new FieldFullException();
            }
            throw new IllegalArgumentException("Cannot add UID");
        }
        c.add(filterAttributes(attributes, field), value);
        modified = true;
    }

    public void setString(int field, int index, int attributes, String value) {
        checkValid(field);
        if (value == null) {
            throw new NullPointerException("value is null");
        }
        PIMStringValues c = (PIMStringValues) typed(field, STRING);
        if (isUIDField(field) && key != null) {
            throw new IllegalArgumentException("Cannot set UID");
        }
        c.set(index, filterAttributes(attributes, field), value);
        modified = true;
    }

    // String array.

    public String[] getStringArray(int field, int index) {
        return ((PIMStringArrayValues) typed(field, STRING_ARRAY)).get(index);
    }

    public void addStringArray(int field, int attributes, String[] value) {
        PIMStringArrayValues c = (PIMStringArrayValues) typed(field, STRING_ARRAY);
        dropUnsupportedElements(field, value);
        c.add(filterAttributes(attributes, field), value);
        modified = true;
    }

    public void setStringArray(int field, int index, int attributes, String[] value) {
        PIMStringArrayValues c = (PIMStringArrayValues) typed(field, STRING_ARRAY);
        dropUnsupportedElements(field, value);
        c.set(index, filterAttributes(attributes, field), value);
        modified = true;
    }

    private void dropUnsupportedElements(int field, String[] value) {
        if (value == null) {
            return;
        }
        for (int i = 0; i < value.length; i++) {
            if (!list.isSupportedArrayElement(field, i)) {
                value[i] = null;
            }
        }
    }

    // Values in general.

    public PIMList getPIMList() {
        return list;
    }

    public boolean isModified() {
        return modified;
    }

    public int[] getFields() {
        int n = 0;
        for (int i = 0; i < values.length; i++) {
            if (values[i] != null && values[i].count > 0) {
                n++;
            }
        }
        int[] fields = new int[n];
        n = 0;
        for (int i = 0; i < values.length; i++) {
            if (values[i] != null && values[i].count > 0) {
                fields[n++] = values[i].field;
            }
        }
        return fields;
    }

    public int countValues(int field) {
        checkValid(field);
        return supported(field, "Field is not supported").count;
    }

    public int getAttributes(int field, int index) {
        checkValid(field);
        return supported(field, "Field is not supported").getAttributes(index);
    }

    public void removeValue(int field, int index) {
        checkValid(field);
        if (index < 0 || index >= countValues(field)) {
            throw new IndexOutOfBoundsException();
        }
        if (isUIDField(field) && key != null) {
            throw new IllegalArgumentException("Cannot remove UID");
        }
        if (isRevisionField(field) && revision > 0) {
            throw new IllegalArgumentException("Revision is read-onlyafter the first commit");
        }
        container(field).remove(index);
        modified = true;
    }

    // Categories.

    public void addToCategory(String category) throws PIMException {
        if (category == null) {
            throw new NullPointerException("Category is null");
        }
        String[] held = getCategories();
        for (int i = 0; i < held.length; i++) {
            if (held[i].equals(category)) {
                return;
            }
        }
        int max = maxCategories();
        if (max >= 0 && held.length >= max) {
            throw new PIMException("Maximun categories is exceeded",
                    PIMException.MAX_CATEGORIES_EXCEEDED);
        }
        if (list == null || !list.isCategory(category)) {
            throw new PIMException("Category is not in the list's category list",
                    PIMException.GENERAL_ERROR);
        }
        if (!addedCategories.contains(category)) {
            addedCategories.addElement(category);
        }
        modified = true;
    }

    public void removeFromCategory(String category) {
        if (category == null) {
            throw new NullPointerException("Category is null");
        }
        if (addedCategories.contains(category)) {
            addedCategories.removeElement(category);
        } else if (categories.contains(category) && !removedCategories.contains(category)) {
            removedCategories.addElement(category);
            modified = true;
        }
    }

    public String[] getCategories() {
        refreshCategories();
        Vector result = categories;
        if (modified) {
            result = new Vector(categories.size());
            for (int i = 0; i < categories.size(); i++) {
                result.addElement(categories.elementAt(i));
            }
            applyLogs(result);
        }
        String[] names = new String[result.size()];
        result.copyInto(names);
        return names;
    }

    public int maxCategories() {
        return PimNatives.itemMaxCategories();
    }

    void refreshCategories() {
        if (key == null) {
            return;
        }
        byte[] record = PimNatives.itemCategories(this);
        if (record == null) {
            return;
        }
        String[] names = PimNatives.decodeNames(record);
        categories = new Vector(names.length);
        for (int i = 0; i < names.length; i++) {
            categories.addElement(names[i]);
        }
        for (int i = addedCategories.size() - 1; i >= 0; i--) {
            if (categories.contains(addedCategories.elementAt(i))) {
                addedCategories.removeElementAt(i);
            }
        }
        for (int i = removedCategories.size() - 1; i >= 0; i--) {
            if (!categories.contains(removedCategories.elementAt(i))) {
                removedCategories.removeElementAt(i);
            }
        }
    }

    private void applyLogs(Vector vector) {
        for (int i = 0; i < addedCategories.size(); i++) {
            Object name = addedCategories.elementAt(i);
            if (!vector.contains(name)) {
                vector.addElement(name);
            }
        }
        for (int i = 0; i < removedCategories.size(); i++) {
            vector.removeElement(removedCategories.elementAt(i));
        }
    }

    // Commit.

    public void commit() throws PIMException {
        if (list == null) {
            throw new PIMException("Item does not belong to any list",
                    PIMException.FEATURE_NOT_SUPPORTED);
        }
        if (!modified) {
            return;
        }
        list.checkOpen();
        list.checkWritable();
        boolean isNew = key == null;
        refreshCategories();
        applyLogs(categories);
        String id = PimNatives.commitItem(this);
        addedCategories.removeAllElements();
        removedCategories.removeAllElements();
        if (isNew) {
            key = id;
            setUIDValue(id);
            if (revision > 0) {
                setRevisionValue(revision);
            }
        }
        modified = false;
    }

    // Internal setters.

    /** Puts value as the item's UID value, without checks and without marking a change. */
    public void setUIDValue(String value) {
        PIMStringValues c = (PIMStringValues) container(FieldTables.UID[listType()]);
        if (c == null) {
            return;
        }
        if (c.count > 0) {
            c.set(0, 0, value);
        } else {
            c.add(0, value);
        }
    }

    public void setRevisionValue(long time) {
        PIMDateValues c = (PIMDateValues) container(FieldTables.REVISION[listType()]);
        if (c == null) {
            return;
        }
        if (c.count > 0) {
            c.set(0, 0, time);
        } else {
            c.add(0, time);
        }
    }

    // Kind-specific rules.

    public int filterAttributes(int attributes, int field) {
        int allowed = 0;
        if (list != null) {
            int[] supported = (int[]) list.attributes.get(new Integer(field));
            if (supported != null) {
                for (int i = 0; i < supported.length; i++) {
                    allowed |= supported[i];
                }
            }
        }
        return attributes & allowed;
    }

    public boolean isRevisionField(int field) {
        return field == FieldTables.REVISION[listType()];
    }

    public boolean isUIDField(int field) {
        return field == FieldTables.UID[listType()];
    }

    public String toString() {
        return "PIMItemImpl(UID=" + key + ", modified=" + modified + ", mode=" + mode
                + ", revision=" + new Date(revision) + ", categ=(" + join(categories)
                + "), delCategs=(" + join(removedCategories) + "), addCategs=("
                + join(addedCategories) + ")";
    }

    private static String join(Vector names) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < names.size(); i++) {
            if (i > 0) {
                text.append(", ");
            }
            text.append(names.elementAt(i));
        }
        return text.toString();
    }

    private static String join(ObjectList names) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < names.size(); i++) {
            if (i > 0) {
                text.append(", ");
            }
            text.append(names.elementAt(i));
        }
        return text.toString();
    }

    /** Copies source's values and categories into target, a new item of list; detaches source. */
    static PIMItemImpl importCopy(PIMItemImpl source, PIMItemImpl target, PIMListImpl list) {
        source.list = list;
        int[] fields = source.getFields();
        for (int f = 0; f < fields.length; f++) {
            int field = fields[f];
            int dataType = list.getFieldDataType(field);
            PIMFieldValues from = source.container(field);
            for (int i = 0; i < from.count; i++) {
                int attrs = from.attributes[i];
                try {
                    switch (dataType) {
                        case BINARY:
                            byte[] bytes = ((PIMBinaryValues) from).values[i];
                            target.addBinary(field, attrs, bytes, 0, bytes.length);
                            break;
                        case BOOLEAN:
                            target.addBoolean(field, attrs, ((PIMBooleanValues) from).values[i]);
                            break;
                        case DATE:
                            target.addDate(field, attrs, ((PIMDateValues) from).values[i]);
                            break;
                        case INT:
                            target.addInt(field, attrs, ((PIMIntValues) from).values[i]);
                            break;
                        case STRING:
                            target.addString(field, attrs, ((PIMStringValues) from).values[i]);
                            break;
                        case STRING_ARRAY:
                            target.addStringArray(field, attrs,
                                    ((PIMStringArrayValues) from).values[i]);
                            break;
                        default:
                            break;
                    }
                } catch (RuntimeException e) {
                    // A value the new item refuses is left out.
                }
            }
        }
        String[] names = source.getCategories();
        for (int i = 0; i < names.length; i++) {
            try {
                target.addToCategory(names[i]);
            } catch (Exception e) {
                // A category the list does not know is left out.
            }
        }
        target.revision = System.currentTimeMillis();
        target.setRevisionValue(target.revision);
        source.list = null;
        return target;
    }
}
