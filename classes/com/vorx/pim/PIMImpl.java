package com.vorx.pim;

import com.vorx.ams.session.Scheduler;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.UnsupportedEncodingException;
import java.util.Vector;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.RepeatRule;

/** The PIM instance: opens lists after the suite's permission checks, and the serial formats. */
public final class PIMImpl extends PIM {
    public PIMImpl() {
        if (PimNatives.openStore() != 0) {
            new IOException("PIM store cannot be opened").printStackTrace();
        }
    }

    protected void finalize() {
        PimNatives.releaseStore();
    }

    public PIMList openPIMList(int pimListType, int mode) throws PIMException {
        return openPIMList(pimListType, mode, "");
    }

    public PIMList openPIMList(int pimListType, int mode, String name) throws PIMException {
        checkModeAndType(pimListType, mode);
        if (name == null) {
            throw new NullPointerException("The name is null");
        }
        String prefix = permissionPrefix(pimListType);
        String resource = listKind(pimListType) + (name.length() == 0 ? "" : " " + name);
        if ((mode & PIM.READ_ONLY) != 0) {
            Scheduler.checkPermission(prefix + ".read", resource);
        }
        if ((mode & PIM.WRITE_ONLY) != 0) {
            Scheduler.checkPermission(prefix + ".write", resource);
        }
        return PIMListImpl.open(pimListType, mode, name);
    }

    private static String permissionPrefix(int type) {
        return "javax.microedition.pim." + listKind(type);
    }

    /** "ContactList", "EventList" or "ToDoList": what the permission questions name. */
    private static String listKind(int type) {
        return type == PIM.CONTACT_LIST ? "ContactList"
                : type == PIM.EVENT_LIST ? "EventList" : "ToDoList";
    }

    /** Opens the default list of a type without the permission checks. */
    public static PIMListImpl openListUnchecked(int type, int mode) throws PIMException {
        checkModeAndType(type, mode);
        return PIMListImpl.open(type, mode, "");
    }

    private static void checkModeAndType(int type, int mode) {
        if (mode < PIM.READ_ONLY || mode > PIM.READ_WRITE) {
            throw new IllegalArgumentException();
        }
        checkType(type);
    }

    private static void checkType(int type) {
        if (type < PIM.CONTACT_LIST || type > PIM.TODO_LIST) {
            throw new IllegalArgumentException("Incorrect list type");
        }
    }

    public String[] listPIMLists(int pimListType) {
        checkType(pimListType);
        Scheduler.checkPermission(permissionPrefix(pimListType) + ".read", listKind(pimListType));
        try {
            return PimNatives.decodeNames(PimNatives.listNames(pimListType));
        } catch (PIMException e) {
            e.printStackTrace();
            return new String[0];
        }
    }

    /**
     * Whether the default event list supports a repeat-rule field for some frequency. Asked
     * on every call; a store failure counts as unsupported.
     */
    public static boolean repeatFieldSupported(int field) {
        PIMListImpl list;
        try {
            list = openListUnchecked(PIM.EVENT_LIST, PIM.READ_ONLY);
        } catch (PIMException e) {
            e.printStackTrace();
            return false;
        }
        boolean supported = false;
        for (int f = RepeatRule.DAILY; f <= RepeatRule.YEARLY && !supported; f++) {
            int[] fields = ((EventList) list).getSupportedRepeatRuleFields(f);
            if (fields.length == 1 && fields[0] == 0) {
                supported = true;
            }
            for (int i = 0; i < fields.length; i++) {
                supported |= fields[i] == field;
            }
        }
        try {
            list.close();
        } catch (PIMException e) {
            e.printStackTrace();
        }
        return supported;
    }

    // Serial formats.

    public String[] supportedSerialFormats(int pimListType) {
        checkType(pimListType);
        String[] formats = pimListType == PIM.CONTACT_LIST ? VCardWriter.FORMATS
                : VCalendarWriter.FORMATS;
        String[] copy = new String[formats.length];
        System.arraycopy(formats, 0, copy, 0, copy.length);
        return copy;
    }

    public PIMItem[] fromSerialFormat(InputStream is, String enc)
            throws PIMException, UnsupportedEncodingException {
        return parseSerialFormat(is, enc, null);
    }

    public static PIMItem[] parseSerialFormat(InputStream is, String enc, PIMListImpl list)
            throws PIMException, UnsupportedEncodingException {
        if (is == null) {
            throw new NullPointerException();
        }
        VObjectParser parser = new VObjectParser(is, list, enc == null ? "UTF-8" : enc);
        Vector items = parser.parse();
        if (items == null) {
            throw new PIMException("Internal error", PIMException.GENERAL_ERROR);
        }
        PIMItem[] result = new PIMItem[items.size()];
        items.copyInto(result);
        return result;
    }

    public void toSerialFormat(PIMItem item, OutputStream os, String enc, String dataFormat)
            throws PIMException, UnsupportedEncodingException {
        if (item == null || os == null || dataFormat == null) {
            throw new NullPointerException();
        }
        if (enc == null) {
            enc = "UTF-8";
        }
        if (item instanceof ContactImpl) {
            if (!listed(VCardWriter.FORMATS, dataFormat)) {
                throw new PIMException("Provided serial format is not supported",
                        PIMException.UNSUPPORTED_VERSION);
            }
            VCardWriter writer = new VCardWriter(os, dataFormat, enc);
            try {
                writer.writeHeader();
                String[] categories = item.getCategories();
                if (categories.length > 0) {
                    writer.writeCategories(categories);
                }
                int[] fields = item.getFields();
                for (int i = 0; i < fields.length; i++) {
                    writer.writeField(fields[i], item);
                }
                writer.writeFooter();
            } catch (IOException e) {
                throw new PIMException("IO Error", PIMException.GENERAL_ERROR);
            }
        } else if (item instanceof EventImpl || item instanceof ToDoImpl) {
            if (!listed(VCalendarWriter.FORMATS, dataFormat)) {
                throw new PIMException("VCALENDAR version incorrect",
                        PIMException.UNSUPPORTED_VERSION);
            }
            boolean event = item instanceof EventImpl;
            VCalendarWriter writer = new VCalendarWriter(os, enc);
            try {
                writer.writeCalendarBegin();
                if (event) {
                    writer.writeEventBegin();
                } else {
                    writer.writeToDoBegin();
                }
                String[] categories = item.getCategories();
                if (categories.length > 0) {
                    writer.writeCategories(categories);
                }
                int[] fields = item.getFields();
                for (int i = 0; i < fields.length; i++) {
                    if (event) {
                        writer.writeEventField(fields[i], item);
                    } else {
                        writer.writeToDoField(fields[i], item);
                    }
                }
                if (event) {
                    RepeatRule rule = ((Event) item).getRepeat();
                    if (rule != null) {
                        writer.writeRepeat(rule);
                    }
                    writer.writeEventEnd();
                } else {
                    writer.writeToDoEnd();
                }
                writer.writeCalendarEnd();
            } catch (IOException e) {
                throw new PIMException("IO Error", PIMException.GENERAL_ERROR);
            }
        }
    }

    private static boolean listed(String[] formats, String format) {
        for (int i = 0; i < formats.length; i++) {
            if (formats[i].equals(format)) {
                return true;
            }
        }
        return false;
    }

    // Value codecs.

    public static String base64Encode(byte[] data) {
        byte[] alphabet = PIMBase64Tables.alphabet;
        ByteArrayOutputStream out = new ByteArrayOutputStream((data.length + 2) / 3 * 4);
        for (int i = 0; i < data.length; i += 3) {
            int n = (data[i] & 0xFF) << 16;
            if (i + 1 < data.length) {
                n |= (data[i + 1] & 0xFF) << 8;
            }
            if (i + 2 < data.length) {
                n |= data[i + 2] & 0xFF;
            }
            out.write(alphabet[n >> 18]);
            out.write(alphabet[(n >> 12) & 63]);
            out.write(i + 1 < data.length ? alphabet[(n >> 6) & 63] : alphabet[64]);
            out.write(i + 2 < data.length ? alphabet[n & 63] : alphabet[64]);
        }
        return new String(out.toByteArray());
    }

    /** The decoded bytes of Base64 text as a string of the default encoding. */
    public static String base64DecodeText(String text) {
        return new String(base64Decode(text));
    }

    static byte[] base64Decode(String text) {
        int length = text.length();
        if (length % 4 != 0) {
            throw new IllegalArgumentException("String length must be a multiple of four.");
        }
        if (length == 0) {
            return new byte[0];
        }
        int pad = 0;
        if (text.charAt(length - 1) == '=') {
            pad = text.charAt(length - 2) == '=' ? 2 : 1;
        }
        byte[] out = new byte[length / 4 * 3 - pad];
        int n = 0;
        for (int g = 0; g < length; g += 4) {
            boolean last = g + 4 == length;
            int used = last ? 4 - pad : 4;
            int[] v = new int[4];
            for (int k = 0; k < 4; k++) {
                char c = text.charAt(g + k);
                v[k] = k < used ? base64Value(c) : 0;
            }
            int bits = v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3];
            out[n++] = (byte) (bits >> 16);
            if (used > 2) {
                out[n++] = (byte) (bits >> 8);
            }
            if (used > 3) {
                out[n++] = (byte) bits;
            }
        }
        return out;
    }

    public static int base64Value(char c) {
        byte[] table = PIMBase64Tables.decode;
        int v = c < table.length ? table[c] : -1;
        if (v < 0) {
            throw new IllegalArgumentException("Illegal character " + c);
        }
        return v;
    }

    /** Quoted-printable decoding, one character per decoded byte; null when malformed. */
    public static String quotedPrintableDecode(String text) {
        if (text == null || text.length() == 0) {
            return "";
        }
        StringBuffer out = new StringBuffer(text.length());
        int length = text.length();
        for (int i = 0; i < length; i++) {
            char c = text.charAt(i);
            if (c != '=') {
                out.append(c);
                continue;
            }
            if (i + 2 >= length) {
                return null;
            }
            char a = text.charAt(i + 1);
            char b = text.charAt(i + 2);
            if (a == '\r') {
                if (b != '\n') {
                    return null;
                }
                i += 2;
                continue;
            }
            int high = hexDigit(a);
            int low = hexDigit(b);
            if (high < 0 || low < 0) {
                return null;
            }
            out.append((char) (high * 16 + low));
            i += 2;
        }
        return out.toString();
    }

    private static int hexDigit(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }
}
