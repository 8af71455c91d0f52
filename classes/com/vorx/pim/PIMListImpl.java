package com.vorx.pim;

import com.vorx.ams.Localizer;
import com.vorx.vm.NativeResource;
import java.lang.ref.WeakReference;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.UnsupportedFieldException;

/**
 * An open contact, event or to-do list of the device store. One object serves every open of
 * the same type, name and mode (through the open-list cache) until its last close; what the
 * store supports is asked once, at the first open. A list that is collected without its
 * last close gives its store list back through the collector's clean-up.
 */
public abstract class PIMListImpl implements PIMList, NativeResource {
    public String name;
    public boolean isDefault;
    public int storeHandle;
    public boolean storeOpen;
    public int openCount;
    public int mode;
    public int type;
    public int[] supportedFields = new int[0];
    public int[] maxValues = new int[0];
    public Hashtable attributes = new Hashtable(16);
    public Hashtable arrayElements = new Hashtable(16);
    public Hashtable labels = new Hashtable(16);

    /** The open lists of each type by name + ":" + mode, as weak references. */
    private static final Hashtable[] cache = {null, new Hashtable(16), new Hashtable(16),
            new Hashtable(16)};

    PIMListImpl(String name, int type) {
        if (name.length() == 0) {
            isDefault = true;
        } else {
            this.name = name;
        }
        this.type = type;
        int[] fields = FieldTables.validFields(type);
        for (int i = 0; i < fields.length; i++) {
            labels.put(new Integer(fields[i]),
                    Localizer.pimText(FieldTables.labelId(type, fields[i])));
        }
    }

    /** The cached list of type for name and mode, or a new one; opened (again). */
    static PIMListImpl open(int type, int mode, String name) throws PIMException {
        Hashtable table = cache[type];
        String key = name + ":" + mode;
        PIMListImpl list = null;
        synchronized (table) {
            WeakReference ref = (WeakReference) table.get(key);
            if (ref != null) {
                list = (PIMListImpl) ref.get();
                if (list == null) {
                    table.remove(key);
                }
            }
        }
        if (list == null) {
            list = type == PIM.CONTACT_LIST ? (PIMListImpl) new ContactListImpl(name)
                    : type == PIM.EVENT_LIST ? (PIMListImpl) new EventListImpl(name)
                    : new ToDoListImpl(name);
        }
        list.openObject(mode);
        return list;
    }

    private synchronized void openObject(int mode) throws PIMException {
        if (openCount++ > 0) {
            return;
        }
        this.mode = mode;
        attributes = new Hashtable(16);
        arrayElements = new Hashtable(16);
        supportedFields = new int[0];
        String storeName;
        try {
            storeName = PimNatives.openList(this);
        } catch (PIMException e) {
            openCount = 0;
            throw e;
        }
        Hashtable table = cache[type];
        table.put(storeName + ":" + mode, new WeakReference(this));
        if (name == null) {
            table.put(":" + mode, new WeakReference(this));
            name = storeName;
        }
        int[] fields = PimNatives.supportedFields(this);
        int[] max = new int[fields.length];
        for (int i = 0; i < fields.length; i++) {
            int n = PimNatives.maxValues(this, fields[i]);
            max[i] = n == -1 ? Integer.MAX_VALUE : n;
        }
        maxValues = max;
        supportedFields = fields;
        for (int i = 0; i < fields.length; i++) {
            Integer key = new Integer(fields[i]);
            int[] attrs = PimNatives.supportedAttributes(this, fields[i]);
            if (attrs != null) {
                attributes.put(key, attrs);
            }
            if (FieldTables.dataType(type, fields[i]) == PIMItem.STRING_ARRAY) {
                int[] elements = PimNatives.supportedArrayElements(this, fields[i]);
                if (elements != null) {
                    arrayElements.put(key, elements);
                }
            }
        }
    }

    public String getName() {
        return name;
    }

    /** The collector found the list unreachable: a store list it still holds is closed. */
    public void release() {
        PimNatives.finalizeList(this);
    }

    public synchronized void close() throws PIMException {
        checkOpen();
        if (--openCount > 0) {
            return;
        }
        PimNatives.closeList(this);
        Hashtable table = cache[type];
        table.remove(name + ":" + mode);
        if (isDefault) {
            table.remove(":" + mode);
        }
    }

    // Checks.

    final void checkOpen() throws PIMException {
        if (openCount <= 0) {
            throw new PIMException("List is closed.", PIMException.LIST_CLOSED);
        }
    }

    final void checkReadable() {
        if (mode == PIM.WRITE_ONLY) {
            throw new SecurityException("List cannot be read");
        }
    }

    final void checkWritable() {
        if (mode == PIM.READ_ONLY) {
            throw new SecurityException("List cannot be written");
        }
    }

    private static void checkCategory(String category) {
        if (category == null) {
            throw new NullPointerException("Null category");
        }
    }

    final void checkSupported(int field) {
        FieldTables.checkValid(type, field);
        if (!isSupportedField(field)) {
            throw new UnsupportedFieldException("Field <" + field + ">is not supported");
        }
    }

    private void checkCategoriesSupported() throws PIMException {
        if (maxCategories() == 0) {
            throw new PIMException("Categories are not supported",
                    PIMException.FEATURE_NOT_SUPPORTED);
        }
    }

    // Items.

    public Enumeration items() throws PIMException {
        checkReadable();
        checkOpen();
        return new PIMItemEnumeration(this);
    }

    public Enumeration items(PIMItem matchingItem) throws PIMException {
        checkReadable();
        checkOpen();
        if (matchingItem == null || matchingItem.getPIMList() == null) {
            throw new NullPointerException();
        }
        if (!(matchingItem instanceof PIMItemImpl)
                || ((PIMItemImpl) matchingItem).listType() != type) {
            throw new IllegalArgumentException();
        }
        return new PIMItemEnumeration(this, (PIMItemImpl) matchingItem);
    }

    public Enumeration items(String matchingValue) throws PIMException {
        checkReadable();
        checkOpen();
        if (matchingValue == null) {
            throw new NullPointerException("Matching value is null");
        }
        return new PIMItemEnumeration(this, PIMItemEnumeration.STRING, matchingValue);
    }

    public Enumeration itemsByCategory(String category) throws PIMException {
        checkReadable();
        checkOpen();
        return new PIMItemEnumeration(this, PIMItemEnumeration.CATEGORY, category);
    }

    /** Removes a stored item of this list's kind from the store; it is detached afterwards. */
    final void removeItem(PIMItemImpl item) throws PIMException {
        checkWritable();
        checkOpen();
        if (item.list == null || item.key == null) {
            throw new PIMException("Item does not belong to the list ",
                    PIMException.FEATURE_NOT_SUPPORTED);
        }
        PimNatives.removeItem(this, item);
        item.list = null;
        item.modified = false;
    }

    // Categories.

    public String[] getCategories() throws PIMException {
        checkOpen();
        return PimNatives.decodeNames(PimNatives.getCategories(this));
    }

    public boolean isCategory(String category) throws PIMException {
        checkOpen();
        checkCategory(category);
        String[] categories = getCategories();
        for (int i = 0; i < categories.length; i++) {
            if (categories[i].equals(category)) {
                return true;
            }
        }
        return false;
    }

    public void addCategory(String category) throws PIMException {
        checkWritable();
        checkOpen();
        checkCategory(category);
        checkCategoriesSupported();
        if (isCategory(category)) {
            return;
        }
        int max = maxCategories();
        if (max >= 0 && getCategories().length >= max) {
            throw new PIMException("Maximum number of categories for this list is exceeded: "
                    + max, PIMException.FEATURE_NOT_SUPPORTED);
        }
        PimNatives.addCategory(this, category);
    }

    public void deleteCategory(String category, boolean deleteUnassignedItems)
            throws PIMException {
        checkWritable();
        checkOpen();
        checkCategory(category);
        checkCategoriesSupported();
        Vector doomed = new Vector();
        if (deleteUnassignedItems) {
            for (Enumeration e = items(); e.hasMoreElements();) {
                PIMItem item = (PIMItem) e.nextElement();
                String[] categories = item.getCategories();
                if (categories.length == 1 && categories[0].equals(category)) {
                    doomed.addElement(item);
                }
            }
        }
        PimNatives.deleteCategory(this, category);
        for (int i = 0; i < doomed.size(); i++) {
            removeItem((PIMItemImpl) doomed.elementAt(i));
        }
    }

    public void renameCategory(String currentCategory, String newCategory)
            throws PIMException {
        checkWritable();
        checkOpen();
        checkCategoriesSupported();
        if (currentCategory == null || newCategory == null) {
            throw new NullPointerException("Null category");
        }
        if (!isCategory(currentCategory)) {
            throw new PIMException("Current category does not exist",
                    PIMException.GENERAL_ERROR);
        }
        if (!currentCategory.equals(newCategory)) {
            PimNatives.renameCategory(this, currentCategory, newCategory);
        }
    }

    public int maxCategories() {
        return PimNatives.maxCategories(this);
    }

    // Fields.

    final int indexOf(int field) {
        for (int i = 0; i < supportedFields.length; i++) {
            if (supportedFields[i] == field) {
                return i;
            }
        }
        return -1;
    }

    public boolean isSupportedField(int field) {
        return indexOf(field) >= 0;
    }

    public int[] getSupportedFields() {
        int[] copy = new int[supportedFields.length];
        System.arraycopy(supportedFields, 0, copy, 0, copy.length);
        return copy;
    }

    public boolean isSupportedAttribute(int field, int attribute) {
        int[] attrs = (int[]) attributes.get(new Integer(field));
        if (attrs != null) {
            for (int i = 0; i < attrs.length; i++) {
                if (attrs[i] == attribute) {
                    return true;
                }
            }
        }
        return false;
    }

    public int[] getSupportedAttributes(int field) {
        checkSupported(field);
        int[] attrs = (int[]) attributes.get(new Integer(field));
        return attrs != null ? attrs : new int[0];
    }

    public boolean isSupportedArrayElement(int stringArrayField, int arrayElement) {
        int[] elements = (int[]) arrayElements.get(new Integer(stringArrayField));
        if (elements != null) {
            for (int i = 0; i < elements.length; i++) {
                if (elements[i] == arrayElement) {
                    return true;
                }
            }
        }
        return false;
    }

    public int[] getSupportedArrayElements(int stringArrayField) {
        if (FieldTables.dataType(type, stringArrayField) != PIMItem.STRING_ARRAY) {
            throw new IllegalArgumentException("StringArrayField is not valid");
        }
        checkSupported(stringArrayField);
        int[] elements = (int[]) arrayElements.get(new Integer(stringArrayField));
        return elements != null ? elements : new int[0];
    }

    public int getFieldDataType(int field) {
        checkSupported(field);
        return FieldTables.dataType(type, field);
    }

    public String getFieldLabel(int field) {
        checkSupported(field);
        return (String) labels.get(new Integer(field));
    }

    public int maxValues(int field) {
        FieldTables.checkValid(type, field);
        int i = indexOf(field);
        if (i < 0) {
            return 0;
        }
        return maxValues[i] == Integer.MAX_VALUE ? -1 : maxValues[i];
    }

    /** The store's limit for a field: Integer.MAX_VALUE for none, 0 when unsupported. */
    final int rawMaxValues(int field) {
        int i = indexOf(field);
        return i < 0 ? 0 : maxValues[i];
    }

    public String getAttributeLabel(int attribute) {
        throw new IllegalArgumentException("Attribute is not valid");
    }

    public String getArrayElementLabel(int stringArrayField, int arrayElement) {
        throw new IllegalArgumentException("stringArrayField is not valid");
    }

    public int stringArraySize(int stringArrayField) {
        throw new IllegalArgumentException("stringArrayField is not valid");
    }

    /** A new empty item of this list's kind. */
    abstract PIMItemImpl newItem();

    /** Checks the import source's kind (ClassCastException) and copies it into this list. */
    abstract PIMItemImpl copyOf(PIMItem source);
}
