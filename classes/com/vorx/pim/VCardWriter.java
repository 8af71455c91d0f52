package com.vorx.pim;

import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.UnsupportedEncodingException;
import java.io.Writer;
import javax.microedition.pim.Contact;
import javax.microedition.pim.PIMItem;

/**
 * Writes a contact as vCard 2.1 or 3.0. The text values of a 3.0 card take its escapes
 * (VCard3Text; telephone numbers and URLs are no text values, only their '\' is doubled); the
 * parts of a 2.1 name or address are joined by CompoundValue. A value that still holds a line
 * break, or that begins or ends with a blank or a control character, is written
 * quoted-printable over its UTF-8 bytes (VCalendarWriter.appendValue), so that no value can
 * add lines of its own or lose its ends.
 */
final class VCardWriter {
    static final String[] FORMATS = {"VCARD/2.1", "VCARD/3.0"};
    /** Attribute bits and words in the order each property writes them. */
    private static final int[] ADDR_ORDER = {Contact.ATTR_HOME, Contact.ATTR_WORK,
            Contact.ATTR_PREFERRED};
    private static final String[] ADDR_WORDS = {"HOME", "WORK", "PREF"};
    private static final int[] EMAIL_ORDER = {Contact.ATTR_PREFERRED, Contact.ATTR_HOME,
            Contact.ATTR_WORK};
    private static final String[] EMAIL_WORDS = {"PREF", "HOME", "WORK"};
    private static final int[] TEL_ORDER = {Contact.ATTR_PREFERRED, Contact.ATTR_HOME,
            Contact.ATTR_WORK, Contact.ATTR_FAX, Contact.ATTR_MOBILE, Contact.ATTR_PAGER,
            Contact.ATTR_AUTO, Contact.ATTR_SMS};
    private static final String[] TEL_WORDS = {"PREF", "HOME", "WORK", "FAX", "CELL", "PAGER",
            "CAR", "MSG"};

    private final Writer out;
    private final boolean version30;

    VCardWriter(OutputStream stream, String format, String encoding)
            throws UnsupportedEncodingException {
        out = new OutputStreamWriter(stream, encoding);
        version30 = format.equals(FORMATS[1]);
    }

    void writeHeader() throws IOException {
        out.write("BEGIN: VCARD\r\nVERSION: " + (version30 ? "3.0" : "2.1") + "\r\n");
        out.flush();
    }

    void writeCategories(String[] names) throws IOException {
        StringBuffer value = new StringBuffer();
        for (int i = 0; i < names.length; i++) {
            if (i > 0) {
                value.append(',');
            }
            value.append(version30 ? VCard3Text.escape(names[i]) : names[i]);
        }
        StringBuffer line = new StringBuffer(version30 ? "CATEGORIES" : "X-VORX-CATEGORIES");
        VCalendarWriter.appendValue(line, value.toString());
        out.write(line.toString());
        out.flush();
    }

    void writeField(int field, PIMItem item) throws IOException {
        String name = propertyName(field);
        if (name == null) {
            return;
        }
        for (int i = 0; i < item.countValues(field); i++) {
            String value = valueText(field, item, i);
            if (value == null) {
                continue;
            }
            StringBuffer line = new StringBuffer(name);
            line.append(parameters(field, item.getAttributes(field, i)));
            if (field == Contact.PHOTO || field == Contact.PUBLIC_KEY) {
                line.append(";ENCODING=BASE64");
            }
            VCalendarWriter.appendValue(line, value);
            out.write(line.toString());
        }
        out.flush();
    }

    void writeFooter() throws IOException {
        out.write("END: VCARD\r\n");
        out.flush();
    }

    private String propertyName(int field) {
        switch (field) {
            case Contact.ADDR: return "ADR";
            case Contact.BIRTHDAY: return "BDAY";
            case Contact.CLASS: return version30 ? "CLASS" : "X-VORX-CLASS";
            case Contact.EMAIL: return "EMAIL";
            case Contact.FORMATTED_ADDR: return "LABEL";
            case Contact.FORMATTED_NAME: return "FN";
            case Contact.NAME: return "N";
            case Contact.NICKNAME: return "NICKNAME";
            case Contact.NOTE: return "NOTE";
            case Contact.ORG: return "ORG";
            case Contact.PHOTO: return "PHOTO";
            case Contact.PHOTO_URL: return "PHOTO;VALUE=URL";
            case Contact.PUBLIC_KEY: return "KEY";
            case Contact.PUBLIC_KEY_STRING: return "X-VORX-KEY-STR";
            case Contact.REVISION: return "REV";
            case Contact.TEL: return "TEL";
            case Contact.TITLE: return "TITLE";
            case Contact.UID: return "UID";
            case Contact.URL: return "URL";
            default: return null;
        }
    }

    private String parameters(int field, int attributes) {
        int[] order;
        String[] words;
        switch (field) {
            case Contact.ADDR:
            case Contact.FORMATTED_ADDR:
                order = ADDR_ORDER;
                words = ADDR_WORDS;
                break;
            case Contact.EMAIL:
                order = EMAIL_ORDER;
                words = EMAIL_WORDS;
                break;
            case Contact.TEL:
                order = TEL_ORDER;
                words = TEL_WORDS;
                break;
            default:
                return "";
        }
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < order.length; i++) {
            if ((attributes & order[i]) == 0) {
                continue;
            }
            if (version30) {
                text.append(text.length() == 0 ? ";TYPE=" : ",");
            } else {
                text.append(';');
            }
            text.append(words[i]);
        }
        return text.toString();
    }

    private String valueText(int field, PIMItem item, int i) {
        switch (field) {
            case Contact.NAME:
            case Contact.ADDR:
                String[] parts = item.getStringArray(field, i);
                return version30 ? VCard3Text.join(parts) : CompoundValue.join(parts);
            case Contact.BIRTHDAY:
            case Contact.REVISION:
                return VCalendarWriter.dateTimeText(item.getDate(field, i));
            case Contact.CLASS:
                return VCalendarWriter.classWord(item.getInt(field, i));
            case Contact.PHOTO:
            case Contact.PUBLIC_KEY:
                return new String(item.getBinary(field, i));
            case Contact.ORG:
                return version30 ? VCard3Text.escapeUnits(item.getString(field, i))
                        : item.getString(field, i);
            case Contact.TEL:
            case Contact.URL:
            case Contact.PHOTO_URL:
                return version30 ? VCard3Text.escapeBackslashes(item.getString(field, i))
                        : item.getString(field, i);
            default:
                return version30 ? VCard3Text.escape(item.getString(field, i))
                        : item.getString(field, i);
        }
    }
}
