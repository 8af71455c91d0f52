package com.vorx.pim;

import java.util.Hashtable;
import javax.microedition.pim.Contact;

/** The contacts folder: names, addresses, three e-mail addresses and the telephone slots. */
final class ContactStore extends StoreList {
    private static final int[] FIELDS = {Contact.ADDR, Contact.NAME, Contact.FORMATTED_NAME,
            Contact.EMAIL, Contact.ORG, Contact.TEL, Contact.TITLE, Contact.BIRTHDAY,
            Contact.NOTE, Contact.URL, Contact.UID, Contact.PHOTO};
    private static final int[] ADDR_ATTRS = {Contact.ATTR_HOME, Contact.ATTR_WORK,
            Contact.ATTR_OTHER};
    private static final String[] ADDR_SLOTS = {"home", "business", "other"};
    private static final String[] ADDR_WORDS = {"HOME", "WORK", "X-VORX-OTHER"};
    private static final String[] ADDR_PARTS = {"Street", "City", "State", "PostalCode",
            "Country"};
    private static final int[] EMAIL_ATTRS = {Contact.ATTR_HOME, Contact.ATTR_WORK,
            Contact.ATTR_PREFERRED};
    private static final String[] EMAIL_SLOTS = {"email3", "email2", "email1"};
    private static final String[] EMAIL_WORDS = {"HOME", "WORK", "PREF"};
    private static final int[] TEL_ATTRS = {Contact.ATTR_HOME, Contact.ATTR_WORK,
            Contact.ATTR_FAX, Contact.ATTR_MOBILE, Contact.ATTR_OTHER, Contact.ATTR_ASST,
            Contact.ATTR_PAGER, Contact.ATTR_AUTO, Contact.ATTR_PREFERRED};
    /** The slots each telephone attribute writes; reading takes the first non-empty one. */
    private static final String[][] TEL_SLOTS = {{"homeTel"}, {"businessTel"},
            {"businessFax", "homeFax"}, {"mobileTel"}, {"home2Tel", "business2Tel"},
            {"assistantTel"}, {"pager"}, {"carTel"}, {"radioTel"}};
    private static final String[] TEL_WORDS = {"HOME", "WORK", "FAX", "CELL", "X-VORX-OTHER",
            "X-VORX-ASST", "PAGER", "CAR", "PREF"};
    private static final String[] NAME_SLOTS = {"lastName", "firstName", "middleName",
            "title", "suffix"};

    ContactStore(PimStore store) {
        super(store, "Contacts", "contacts");
    }

    int[] supportedFields() {
        return copy(FIELDS);
    }

    int maxValues(int field) {
        return field == Contact.ADDR || field == Contact.EMAIL ? 3 : field == Contact.TEL ? 9 : 1;
    }

    int[] supportedAttributes(int field) {
        switch (field) {
            case Contact.ADDR: return new int[] {Contact.ATTR_HOME, Contact.ATTR_WORK,
                    Contact.ATTR_OTHER};
            case Contact.EMAIL: return new int[] {Contact.ATTR_HOME, Contact.ATTR_WORK,
                    Contact.ATTR_PREFERRED};
            case Contact.TEL: return copy(TEL_ATTRS);
            default: return new int[0];
        }
    }

    int[] supportedArrayElements(int field) {
        switch (field) {
            case Contact.ADDR: return new int[] {Contact.ADDR_STREET, Contact.ADDR_LOCALITY,
                    Contact.ADDR_REGION, Contact.ADDR_POSTALCODE, Contact.ADDR_COUNTRY};
            case Contact.NAME: return new int[] {0, 1, 2, 3, 4};
            default: return new int[0];
        }
    }

    void apply(PIMItemImpl item, Hashtable p) {
        copyString(item, Contact.FORMATTED_NAME, p, "fileAs");
        copyString(item, Contact.ORG, p, "company");
        copyString(item, Contact.TITLE, p, "jobTitle");
        copyString(item, Contact.NOTE, p, "body");
        copyString(item, Contact.URL, p, "webPage");
        PIMDateValues birthday = (PIMDateValues) item.container(Contact.BIRTHDAY);
        if (birthday == null || birthday.count == 0) {
            p.remove("birthday");
        } else if (birthday.values[0] != 0) {
            p.put("birthday", new Long(birthday.values[0]));
        }
        PIMStringArrayValues name = (PIMStringArrayValues) item.container(Contact.NAME);
        for (int i = 0; i < NAME_SLOTS.length; i++) {
            String part = name == null || name.count == 0 ? null : name.values[0][i];
            putString(p, NAME_SLOTS[i], part);
        }
        applyAddresses(item, p);
        applySlots((PIMStringValues) item.container(Contact.EMAIL), EMAIL_ATTRS,
                new String[][] {{EMAIL_SLOTS[0]}, {EMAIL_SLOTS[1]}, {EMAIL_SLOTS[2]}}, p);
        applySlots((PIMStringValues) item.container(Contact.TEL), TEL_ATTRS, TEL_SLOTS, p);
        PIMBinaryValues photo = (PIMBinaryValues) item.container(Contact.PHOTO);
        if (photo == null || photo.count == 0) {
            p.remove("picture");
        } else {
            byte[] picture = NativeText.unbase64(new String(photo.values[0]));
            if (picture != null) {
                p.put("picture", picture);
            }
        }
    }

    /**
     * Writes each value to every slot its attributes name (no attribute counts as home); a
     * value that shares an attribute with an earlier one is dropped. Slots no value names are
     * cleared, so the stored item holds exactly the item's values.
     */
    private static void applySlots(PIMStringValues values, int[] attrs, String[][] slots,
            Hashtable p) {
        for (int i = 0; i < slots.length; i++) {
            for (int j = 0; j < slots[i].length; j++) {
                p.remove(slots[i][j]);
            }
        }
        int taken = 0;
        for (int v = 0; values != null && v < values.count; v++) {
            int bits = values.attributes[v] == 0 ? Contact.ATTR_HOME : values.attributes[v];
            if ((bits & taken) != 0) {
                continue;
            }
            taken |= bits;
            for (int i = 0; i < attrs.length; i++) {
                if ((bits & attrs[i]) != 0) {
                    for (int j = 0; j < slots[i].length; j++) {
                        putString(p, slots[i][j], values.values[v]);
                    }
                }
            }
        }
    }

    private static void applyAddresses(PIMItemImpl item, Hashtable p) {
        for (int a = 0; a < ADDR_SLOTS.length; a++) {
            for (int k = 0; k < ADDR_PARTS.length; k++) {
                p.remove(ADDR_SLOTS[a] + ADDR_PARTS[k]);
            }
        }
        PIMStringArrayValues values = (PIMStringArrayValues) item.container(Contact.ADDR);
        int taken = 0;
        for (int v = 0; values != null && v < values.count; v++) {
            int bits = values.attributes[v] == 0 ? Contact.ATTR_HOME : values.attributes[v];
            if ((bits & taken) != 0) {
                continue;
            }
            taken |= bits;
            for (int a = 0; a < ADDR_ATTRS.length; a++) {
                if ((bits & ADDR_ATTRS[a]) != 0) {
                    for (int k = 0; k < ADDR_PARTS.length; k++) {
                        putString(p, ADDR_SLOTS[a] + ADDR_PARTS[k], values.values[v][k + 2]);
                    }
                }
            }
        }
    }

    String text(int id, Hashtable p) {
        NativeText t = new NativeText("BEGIN:VCARD\r\nVERSION:2.1\r\n");
        String[] addresses = new String[ADDR_SLOTS.length];
        for (int a = 0; a < ADDR_SLOTS.length; a++) {
            String[] parts = new String[ADDR_PARTS.length + 2];
            boolean any = false;
            for (int k = 0; k < ADDR_PARTS.length; k++) {
                parts[k + 2] = string(p, ADDR_SLOTS[a] + ADDR_PARTS[k]);
                any |= parts[k + 2] != null;
            }
            addresses[a] = any ? CompoundValue.join(parts) : null;
        }
        t.groupedLines("ADR", addresses, ADDR_WORDS);
        String[] name = new String[NAME_SLOTS.length];
        boolean anyName = false;
        for (int i = 0; i < NAME_SLOTS.length; i++) {
            name[i] = string(p, NAME_SLOTS[i]);
            anyName |= name[i] != null;
        }
        t.line("N", null, anyName ? CompoundValue.join(name) : null);
        t.line("FN", null, string(p, "fileAs"));
        String[] emails = new String[EMAIL_SLOTS.length];
        for (int i = 0; i < emails.length; i++) {
            emails[i] = string(p, EMAIL_SLOTS[i]);
        }
        t.groupedLines("EMAIL", emails, EMAIL_WORDS);
        t.line("ORG", null, string(p, "company"));
        String[] tels = new String[TEL_SLOTS.length];
        for (int i = 0; i < tels.length; i++) {
            tels[i] = string(p, TEL_SLOTS[i][0]);
            if ((tels[i] == null || tels[i].length() == 0) && TEL_SLOTS[i].length > 1) {
                tels[i] = string(p, TEL_SLOTS[i][1]);
            }
        }
        t.groupedLines("TEL", tels, TEL_WORDS);
        t.line("TITLE", null, string(p, "jobTitle"));
        long birthday = date(p, "birthday");
        if (birthday != Long.MIN_VALUE) {
            t.line("BDAY", null, NativeText.dateText(birthday).substring(0, 8));
        }
        t.line("NOTE", null, string(p, "body"));
        t.line("URL", null, string(p, "webPage"));
        t.line("UID", null, Integer.toHexString(id));
        Object picture = p.get("picture");
        if (picture instanceof byte[]) {
            t.line("PHOTO", null, PIMImpl.base64Encode((byte[]) picture));
        }
        return t.finish("END:VCARD\r\n");
    }
}
