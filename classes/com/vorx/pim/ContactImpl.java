package com.vorx.pim;

import javax.microedition.pim.Contact;

public final class ContactImpl extends PIMItemImpl implements Contact {
    ContactImpl(PIMListImpl list) {
        super(list);
    }

    int listType() {
        return 1;
    }

    /** The base filter; a second preferred value loses ATTR_PREFERRED. */
    public int filterAttributes(int attributes, int field) {
        int result = super.filterAttributes(attributes, field);
        if ((result & ATTR_PREFERRED) != 0) {
            PIMFieldValues c = container(field);
            for (int i = 0; c != null && i < c.count; i++) {
                if ((c.attributes[i] & ATTR_PREFERRED) != 0) {
                    return result & ~ATTR_PREFERRED;
                }
            }
        }
        return result;
    }

    public int getPreferredIndex(int field) {
        countValues(field);
        PIMFieldValues c = container(field);
        for (int i = 0; i < c.count; i++) {
            if ((c.attributes[i] & ATTR_PREFERRED) != 0) {
                return i;
            }
        }
        return -1;
    }
}
