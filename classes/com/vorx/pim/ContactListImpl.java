package com.vorx.pim;

import com.vorx.ams.Localizer;
import java.util.Hashtable;
import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.UnsupportedFieldException;

public final class ContactListImpl extends PIMListImpl implements ContactList {
    private static final int[] ATTRIBUTES = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};
    private static final int[] ATTRIBUTE_LABELS = {19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
    private static final int[] ADDR_LABELS = {33, 31, 36, 32, 35, 34, 30};
    private static final int[] NAME_LABELS = {37, 38, 39, 40, 41};
    private static Hashtable attributeLabels;
    private static Hashtable elementLabels;
    private static final Object labelsLock = new Object();

    ContactListImpl(String name) {
        super(name, PIM.CONTACT_LIST);
        synchronized (labelsLock) {
            if (attributeLabels == null) {
                Hashtable attrs = new Hashtable(16);
                for (int i = 0; i < ATTRIBUTES.length; i++) {
                    attrs.put(new Integer(ATTRIBUTES[i]), Localizer.pimText(ATTRIBUTE_LABELS[i]));
                }
                Hashtable elements = new Hashtable(16);
                for (int i = 0; i < ADDR_LABELS.length; i++) {
                    elements.put(new Integer(Contact.ADDR * 16 + i),
                            Localizer.pimText(ADDR_LABELS[i]));
                }
                for (int i = 0; i < NAME_LABELS.length; i++) {
                    elements.put(new Integer(Contact.NAME * 16 + i),
                            Localizer.pimText(NAME_LABELS[i]));
                }
                attributeLabels = attrs;
                elementLabels = elements;
            }
        }
    }

    public Contact createContact() {
        return new ContactImpl(this);
    }

    public Contact importContact(Contact contact) {
        return (Contact) copyOf(contact);
    }

    public void removeContact(Contact contact) throws PIMException {
        checkWritable();
        checkOpen();
        if (contact == null) {
            throw new NullPointerException("Item is null");
        }
        removeItem((ContactImpl) contact);
    }

    PIMItemImpl newItem() {
        return new ContactImpl(this);
    }

    PIMItemImpl copyOf(PIMItem source) {
        if (source == null) {
            throw new NullPointerException("Item is null");
        }
        return PIMItemImpl.importCopy((ContactImpl) source, new ContactImpl(this), this);
    }

    public String getAttributeLabel(int attribute) {
        String label = (String) attributeLabels.get(new Integer(attribute));
        if (label == null) {
            throw new IllegalArgumentException("Attribute is not valid");
        }
        for (int i = 0; i < supportedFields.length; i++) {
            if (isSupportedAttribute(supportedFields[i], attribute)) {
                return label;
            }
        }
        throw new UnsupportedFieldException("Attribute is not supported");
    }

    public String getArrayElementLabel(int stringArrayField, int arrayElement) {
        if (stringArrayField != Contact.NAME && stringArrayField != Contact.ADDR) {
            throw new IllegalArgumentException("StringArrayField is not valid");
        }
        int size = stringArrayField == Contact.NAME ? 5 : 7;
        if (arrayElement < 0 || arrayElement >= size) {
            throw new IllegalArgumentException("arrayElement is not valid");
        }
        if (arrayElements.get(new Integer(stringArrayField)) == null) {
            throw new UnsupportedFieldException("Unsupported field");
        }
        if (!isSupportedArrayElement(stringArrayField, arrayElement)) {
            throw new UnsupportedFieldException("Unsupported Array element");
        }
        return (String) elementLabels.get(new Integer(stringArrayField * 16 + arrayElement));
    }

    public int stringArraySize(int stringArrayField) {
        if (stringArrayField != Contact.NAME && stringArrayField != Contact.ADDR) {
            throw new IllegalArgumentException("stringArrayField is not valid");
        }
        checkSupported(stringArrayField);
        return stringArrayField == Contact.ADDR ? 7 : 5;
    }
}
