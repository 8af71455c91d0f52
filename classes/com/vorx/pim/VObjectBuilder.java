package com.vorx.pim;

import java.io.UnsupportedEncodingException;
import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;
import java.util.Vector;
import javax.microedition.pim.Contact;
import javax.microedition.pim.Event;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;

/** Turns the component nodes of one object into contacts, events and to-do items. */
final class VObjectBuilder {
    private final VObjectParser parser;

    VObjectBuilder(VObjectParser parser) {
        this.parser = parser;
    }

    // vCard.

    Vector buildContacts() throws UnsupportedEncodingException {
        Vector nodes = parser.nodes;
        String found = null;
        for (int i = 0; i < nodes.size(); i++) {
            VProperty v = firstNamed((VComponentNode) nodes.elementAt(i), "VERSION");
            if (v != null && (v.value.equals("2.1") || v.value.equals("3.0"))) {
                found = v.value;
            }
        }
        if (found == null) {
            return null;
        }
        parser.version = found;
        if (parser.nestedVCardSeen && nodes.size() >= 2) {
            VComponentNode outer = (VComponentNode) nodes.elementAt(0);
            for (int i = 1; i < nodes.size(); i++) {
                VComponentNode node = (VComponentNode) nodes.elementAt(i);
                for (int j = 0; j < outer.properties.size(); j++) {
                    VProperty p = (VProperty) outer.properties.elementAt(j);
                    if (!p.name.equalsIgnoreCase("VERSION")) {
                        node.properties.addElement(p);
                    }
                }
            }
            nodes.removeElementAt(0);
        }
        Vector contacts = new Vector();
        for (int i = 0; i < nodes.size(); i++) {
            PIMItemImpl contact = buildContact((VComponentNode) nodes.elementAt(i));
            if (contact != null) {
                contacts.addElement(contact);
            }
        }
        return contacts;
    }

    private PIMItemImpl buildContact(VComponentNode node) throws UnsupportedEncodingException {
        VProperty v = firstNamed(node, "VERSION");
        String version = v == null ? parser.version : v.value.trim();
        if (v != null) {
            node.properties.removeElement(v);
        }
        if (!version.equals("2.1") && !version.equals("3.0")) {
            return null;
        }
        PIMListImpl list = listFor(PIM.CONTACT_LIST);
        if (!(list instanceof ContactListImpl)) {
            return null;
        }
        PIMItemImpl item = list.newItem();
        for (int i = 0; i < node.properties.size(); i++) {
            VProperty p = (VProperty) node.properties.elementAt(i);
            if (p.value == null || p.value.length() == 0) {
                continue;
            }
            String name = p.name.toUpperCase();
            boolean binary = name.equals("KEY") || name.equals("PHOTO")
                    && p.indexOf("ENCODING") >= 0
                    && (p.indexOf("VALUE") < 0 || p.indexOf("VALUE") > p.indexOf("ENCODING"));
            String value = decoded(p, binary);
            if (value == null || !applied(item, list, name, p, value, version)) {
                return null;
            }
        }
        return finish(item);
    }

    /** Applies one property; false when the contact must be dropped, as when a value is refused. */
    private boolean applied(PIMItemImpl item, PIMListImpl list, String name, VProperty p,
            String value, String version) {
        try {
            return contactProperty(item, list, name, p, value, version);
        } catch (RuntimeException e) {
            return false;
        } catch (PIMException e) {
            return false;
        }
    }

    /** Applies one property; false when the contact must be dropped. */
    private boolean contactProperty(PIMItemImpl item, PIMListImpl list, String name,
            VProperty p, String value, String version) throws PIMException {
        boolean version30 = version.equals("3.0");
        // A 3.0 card's value with its escapes taken back (ORG's "\;" as ';'; a telephone
        // number's and a URL's too, which other programs escape).
        String text = version30 ? VCard3Text.unescape(value) : value;
        if (name.equals("N") || name.equals("ADR")) {
            String[] parts = version30 ? VCard3Text.split(value, ';')
                    : CompoundValue.split(value);
            if (name.equals("N")) {
                addArray(item, list, Contact.NAME, parts, 0);
            } else {
                addArray(item, list, Contact.ADDR, parts, words(p, false, false));
            }
        } else if (name.equals("FN")) {
            addString(item, list, Contact.FORMATTED_NAME, text, 0);
        } else if (name.equals("NICKNAME")) {
            if (version30) {
                String[] pieces = VCard3Text.split(value, ',');
                for (int k = 0; k < pieces.length; k++) {
                    addAlways(item, list, Contact.NICKNAME, pieces[k]);
                }
            } else {
                addString(item, list, Contact.NICKNAME, value, 0);
            }
        } else if (name.equals("NOTE")) {
            addString(item, list, Contact.NOTE, text, 0);
        } else if (name.equals("ORG")) {
            addString(item, list, Contact.ORG, text, 0);
        } else if (name.equals("TITLE")) {
            addString(item, list, Contact.TITLE, text, 0);
        } else if (name.equals("URL")) {
            addString(item, list, Contact.URL, text, 0);
        } else if (name.equals("X-VORX-KEY-STR")) {
            addString(item, list, Contact.PUBLIC_KEY_STRING, text, 0);
        } else if (name.equals("EMAIL")) {
            addString(item, list, Contact.EMAIL, text, words(p, true, false));
        } else if (name.equals("LABEL")) {
            addString(item, list, Contact.FORMATTED_ADDR, text, words(p, true, false));
        } else if (name.equals("TEL")) {
            addString(item, list, Contact.TEL, text, words(p, true, true));
        } else if (name.equals("BDAY")) {
            Date date = readDateTime(value);
            if (date != null && canAdd(item, list, Contact.BIRTHDAY)) {
                item.addDate(Contact.BIRTHDAY, 0, date.getTime());
            }
        } else if (name.equals("REV")) {
            Date date = readDateTime(value);
            if (date != null) {
                item.revision = date.getTime();
            }
        } else if (name.equals("PHOTO")) {
            VParameter kind = p.parameter("VALUE");
            if (kind == null) {
                addBinary(item, list, Contact.PHOTO, value);
            } else if (kind.first().equalsIgnoreCase("URL")) {
                addString(item, list, Contact.PHOTO_URL, text, 0);
            }
        } else if (name.equals("KEY")) {
            addBinary(item, list, Contact.PUBLIC_KEY, value);
        } else if (name.equals("CLASS") || name.equals("X-VORX-CLASS")) {
            if (name.equals("CLASS") && !version.equals("3.0")) {
                return false;
            }
            int c = classValue(value);
            if (c != 0 && canAdd(item, list, Contact.CLASS)) {
                item.addInt(Contact.CLASS, 0, c);
            }
        } else if (name.equals("CATEGORIES") || name.equals("X-VORX-CATEGORIES")) {
            // CATEGORIES belongs to version 3.0; in a 2.1 card the line is skipped, not the card.
            if (!name.equals("CATEGORIES")) {
                addCategories(item, list, pieces(value, ","));
            } else if (version30) {
                addCategories(item, list, VCard3Text.split(value, ','));
            }
        } else if (name.equals("UID")) {
            setUID(item, text);
        }
        return true;
    }

    /** The attribute bits of a property's words: TYPE values only, or every parameter's. */
    private static int words(VProperty p, boolean typeOnly, boolean telephone) {
        int bits = 0;
        for (int i = 0; i < p.parameters.size(); i++) {
            VParameter parameter = (VParameter) p.parameters.elementAt(i);
            if (typeOnly && !parameter.name.equalsIgnoreCase("TYPE")) {
                continue;
            }
            for (int j = 0; j < parameter.values.size(); j++) {
                bits |= word((String) parameter.values.elementAt(j), telephone);
            }
        }
        return bits;
    }

    private static int word(String w, boolean telephone) {
        String u = w.toUpperCase();
        if (u.equals("HOME")) {
            return Contact.ATTR_HOME;
        }
        if (u.equals("WORK")) {
            return Contact.ATTR_WORK;
        }
        if (u.equals("PREF")) {
            return Contact.ATTR_PREFERRED;
        }
        if (u.equals("X-VORX-OTHER")) {
            return Contact.ATTR_OTHER;
        }
        if (!telephone) {
            return 0;
        }
        if (u.equals("FAX")) {
            return Contact.ATTR_FAX;
        }
        if (u.equals("CELL")) {
            return Contact.ATTR_MOBILE;
        }
        if (u.equals("PAGER")) {
            return Contact.ATTR_PAGER;
        }
        if (u.equals("CAR")) {
            return Contact.ATTR_AUTO;
        }
        if (u.equals("MSG")) {
            return Contact.ATTR_SMS;
        }
        if (u.equals("X-VORX-ASST")) {
            return Contact.ATTR_ASST;
        }
        if (u.equals("BBS") || u.equals("MODEM") || u.equals("ISDN")) {
            return Contact.ATTR_OTHER;
        }
        return 0;
    }

    // Adding values.

    /** A value goes in when the list supports the field and the item has room for it. */
    private static boolean canAdd(PIMItemImpl item, PIMListImpl list, int field) {
        if (!list.isSupportedField(field)) {
            return false;
        }
        int max = list.maxValues(field);
        return max < 0 || item.countValues(field) < max;
    }

    private static void addString(PIMItemImpl item, PIMListImpl list, int field, String value,
            int attributes) {
        if (value.length() > 0 && canAdd(item, list, field)) {
            item.addString(field, attributes, value);
        }
    }

    /** Adds a piece, empty ones too, while the item has room. */
    private static void addAlways(PIMItemImpl item, PIMListImpl list, int field, String value) {
        if (canAdd(item, list, field)) {
            item.addString(field, 0, value);
        }
    }

    private static void addBinary(PIMItemImpl item, PIMListImpl list, int field, String value) {
        byte[] bytes = value.getBytes();
        if (bytes.length > 0 && canAdd(item, list, field)) {
            item.addBinary(field, 0, bytes, 0, bytes.length);
        }
    }

    private static void addArray(PIMItemImpl item, PIMListImpl list, int field, String[] pieces,
            int attributes) {
        if (!list.isSupportedField(field)) {
            return;
        }
        int size = list.stringArraySize(field);
        if (size == 0) {
            return;
        }
        String[] array = new String[size];
        for (int k = 0; k < size && k < pieces.length; k++) {
            array[k] = list.isSupportedArrayElement(field, k) ? pieces[k] : null;
        }
        if (canAdd(item, list, field)) {
            item.addStringArray(field, attributes, array);
        }
    }

    /** The pieces of a value between the separators, as they are. */
    private static String[] pieces(String value, String separator) {
        Vector names = new Vector();
        ValueTokenizer pieces = new ValueTokenizer(value, separator);
        for (String piece = pieces.next(); piece != null; piece = pieces.next()) {
            names.addElement(piece);
        }
        names.addElement(pieces.remaining);
        String[] all = new String[names.size()];
        names.copyInto(all);
        return all;
    }

    private static void addCategories(PIMItemImpl item, PIMListImpl list, String[] names)
            throws PIMException {
        int max = item.maxCategories();
        int n = max < 0 ? names.length : Math.min(names.length, max);
        for (int i = 0; i < n; i++) {
            if (list.isCategory(names[i])) {
                item.addToCategory(names[i]);
            }
        }
    }

    private void setUID(PIMItemImpl item, String value) {
        item.setUIDValue(value);
        if (parser.targetList != null) {
            item.key = value;
        }
    }

    private static int classValue(String word) {
        if (word.equalsIgnoreCase("PUBLIC")) {
            return Contact.CLASS_PUBLIC;
        }
        if (word.equalsIgnoreCase("PRIVATE")) {
            return Contact.CLASS_PRIVATE;
        }
        if (word.equalsIgnoreCase("CONFIDENTIAL")) {
            return Contact.CLASS_CONFIDENTIAL;
        }
        return 0;
    }

    // vCalendar.

    Vector buildCalendarItems() throws UnsupportedEncodingException {
        Vector nodes = parser.nodes;
        boolean found = false;
        for (int i = 0; i < nodes.size() && !found; i++) {
            VComponentNode node = (VComponentNode) nodes.elementAt(i);
            VProperty v = firstNamed(node, "VERSION");
            if (node.name.length() == 0 && v != null && v.value.equals("1.0")) {
                nodes.removeElementAt(i);
                found = true;
            }
        }
        if (!found) {
            return null;
        }
        Vector items = new Vector();
        for (int i = 0; i < nodes.size(); i++) {
            VComponentNode node = (VComponentNode) nodes.elementAt(i);
            boolean event = node.name.equalsIgnoreCase("VEVENT");
            if (!event && !node.name.equalsIgnoreCase("VTODO")) {
                continue;
            }
            PIMItemImpl item = buildEntry(node, event);
            if (item != null) {
                items.addElement(item);
            }
        }
        return items;
    }

    private PIMItemImpl buildEntry(VComponentNode node, boolean event)
            throws UnsupportedEncodingException {
        PIMListImpl list = listFor(event ? PIM.EVENT_LIST : PIM.TODO_LIST);
        if (event ? !(list instanceof EventListImpl) : !(list instanceof ToDoListImpl)) {
            return null;
        }
        PIMItemImpl item = list.newItem();
        long alarmTime = Long.MIN_VALUE;
        Vector exceptions = new Vector();
        for (int i = 0; i < node.properties.size(); i++) {
            VProperty p = (VProperty) node.properties.elementAt(i);
            String value = decoded(p, false);
            if (value == null) {
                return null;
            }
            String name = p.name.toUpperCase();
            try {
                if (name.equals("SUMMARY")) {
                    addString(item, list, event ? Event.SUMMARY : ToDo.SUMMARY, value, 0);
                } else if (name.equals("DESCRIPTION")) {
                    addString(item, list, event ? Event.NOTE : ToDo.NOTE, value, 0);
                } else if (name.equals("UID")) {
                    if (value.length() > 0) {
                        setUID(item, value);
                    }
                } else if (name.equals("CLASS")) {
                    int field = event ? Event.CLASS : ToDo.CLASS;
                    int c = classValue(value);
                    if (c != 0 && canAdd(item, list, field)) {
                        item.addInt(field, 0, c);
                    }
                } else if (name.equals("LAST-MODIFIED") || name.equals("REV")) {
                    Date date = readDateTime(value);
                    if (date != null) {
                        item.revision = date.getTime();
                    }
                } else if (name.equals("CATEGORIES")) {
                    if (value.length() > 0) {
                        addCategories(item, list, CompoundValue.split(value));
                    }
                } else if (event) {
                    if (name.equals("LOCATION")) {
                        addString(item, list, Event.LOCATION, value, 0);
                    } else if (name.equals("DTSTART")) {
                        addDate(item, list, Event.START, value);
                        if (alarmTime != Long.MIN_VALUE) {
                            addAlarm(item, list, alarmTime);
                            alarmTime = Long.MIN_VALUE;
                        }
                    } else if (name.equals("DTEND")) {
                        addDate(item, list, Event.END, value);
                    } else if (name.equals("DALARM")) {
                        int semicolon = value.indexOf(';');
                        Date time = readDateTime(semicolon < 0 ? value
                                : value.substring(0, semicolon));
                        if (time != null) {
                            if (list.isSupportedField(Event.START)
                                    && item.countValues(Event.START) > 0) {
                                addAlarm(item, list, time.getTime());
                            } else {
                                alarmTime = time.getTime();
                            }
                        }
                    } else if (name.equals("RRULE")) {
                        // A rule that does not read is left out; the event stays.
                        readRepeatRule((EventImpl) item, value);
                    } else if (name.equals("RNUM")) {
                        readRepeatCount((EventImpl) item, value);
                    } else if (name.equals("EXDATE")) {
                        ValueTokenizer pieces = new ValueTokenizer(value, ";");
                        for (String t = pieces.next(); t != null; t = pieces.next()) {
                            exceptions.addElement(t);
                        }
                        exceptions.addElement(pieces.remaining);
                    }
                } else if (name.equals("STATUS")) {
                    if (canAdd(item, list, ToDo.COMPLETED)) {
                        item.addBoolean(ToDo.COMPLETED, 0, value.equalsIgnoreCase("COMPLETED"));
                    }
                } else if (name.equals("COMPLETED")) {
                    addDate(item, list, ToDo.COMPLETION_DATE, value);
                } else if (name.equals("DUE")) {
                    addDate(item, list, ToDo.DUE, value);
                } else if (name.equals("PRIORITY")) {
                    if (value.length() > 0 && canAdd(item, list, ToDo.PRIORITY)) {
                        item.addInt(ToDo.PRIORITY, 0, Integer.parseInt(value.trim()));
                    }
                }
            } catch (RuntimeException e) {
                return null;
            } catch (PIMException e) {
                return null;
            }
        }
        if (event && ((EventImpl) item).repeat != null) {
            for (int i = 0; i < exceptions.size(); i++) {
                Date date = readDateTime(((String) exceptions.elementAt(i)).trim());
                if (date != null) {
                    ((EventImpl) item).repeat.addExceptDate(date.getTime());
                }
            }
        }
        return finish(item);
    }

    private static void addDate(PIMItemImpl item, PIMListImpl list, int field, String value) {
        Date date = readDateTime(value);
        if (date != null && canAdd(item, list, field)) {
            item.addDate(field, 0, date.getTime());
        }
    }

    private static void addAlarm(PIMItemImpl item, PIMListImpl list, long alarmTime) {
        long seconds = (item.getDate(Event.START, 0) - alarmTime) / 1000;
        if (seconds > 0 && seconds <= Integer.MAX_VALUE && canAdd(item, list, Event.ALARM)) {
            item.addInt(Event.ALARM, 0, (int) seconds);
        }
    }

    /** Reads an RRULE into the event's rule; text that is no rule sets nothing. */
    static void readRepeatRule(EventImpl event, String text) {
        RepeatRule rule = event.getRepeat();
        if (rule == null) {
            rule = new RepeatRule();
        }
        String word;
        int frequency;
        if (text.startsWith("D")) {
            word = "D";
            frequency = RepeatRule.DAILY;
        } else if (text.startsWith("W")) {
            word = "W";
            frequency = RepeatRule.WEEKLY;
        } else if (text.startsWith("MP") || text.startsWith("MD")) {
            word = text.substring(0, 2);
            frequency = RepeatRule.MONTHLY;
        } else if (text.startsWith("YM") || text.startsWith("YD")) {
            word = text.substring(0, 2);
            frequency = RepeatRule.YEARLY;
        } else {
            return;
        }
        rule.setInt(RepeatRule.FREQUENCY, frequency);
        String rest = text.substring(word.length());
        int space = rest.indexOf(' ');
        String list = rest;
        if (space > 0) {
            try {
                rule.setInt(RepeatRule.INTERVAL, Integer.parseInt(rest.substring(0, space)));
            } catch (RuntimeException e) {
                // An interval that is no number, or that the rule refuses, is left out.
            }
            if (space < rest.length() - 1) {
                list = rest.substring(space + 1);
            }
        }
        Vector pieces = new Vector();
        ValueTokenizer split = new ValueTokenizer(list, " ");
        for (String piece = split.next(); piece != null; piece = split.next()) {
            if (piece.length() > 0) {
                pieces.addElement(piece);
            }
        }
        if (split.remaining.length() > 0) {
            pieces.addElement(split.remaining);
        }
        int days = 0;
        int weeks = 0;
        int months = 0;
        for (int i = 0; i < pieces.size() - 1; i++) {
            String piece = (String) pieces.elementAt(i);
            if (frequency == RepeatRule.DAILY) {
                return;
            }
            try {
                int day = dayBit(piece);
                if (day != 0 && (word.equals("W") || word.equals("MP"))) {
                    days |= day;
                } else if (word.equals("MP") && (piece.endsWith("+") || piece.endsWith("-"))) {
                    int n = Integer.parseInt(piece.substring(0, piece.length() - 1));
                    if (n >= 1 && n <= 5) {
                        weeks |= piece.endsWith("+") ? 1 << (n - 1) : 0x20 << (n - 1);
                    }
                } else if (word.equals("MD")) {
                    rule.setInt(RepeatRule.DAY_IN_MONTH, Integer.parseInt(piece));
                } else if (word.equals("YM")) {
                    int n = Integer.parseInt(piece);
                    if (n >= 1 && n <= 12) {
                        months |= RepeatRule.JANUARY << (n - 1);
                    }
                } else if (word.equals("YD")) {
                    rule.setInt(RepeatRule.DAY_IN_YEAR, Integer.parseInt(piece));
                }
            } catch (RuntimeException e) {
                // An unknown word, or one the rule refuses, is left out.
            }
        }
        setQuietly(rule, RepeatRule.DAY_IN_WEEK, days);
        setQuietly(rule, RepeatRule.WEEK_IN_MONTH, weeks);
        setQuietly(rule, RepeatRule.MONTH_IN_YEAR, months);
        if (!pieces.isEmpty()) {
            String duration = (String) pieces.lastElement();
            try {
                if (duration.startsWith("#")) {
                    int n = Integer.parseInt(duration.substring(1));
                    if (n != 0) {
                        rule.setInt(RepeatRule.COUNT, n);
                    }
                } else {
                    Date end = readDateTime(duration);
                    if (end != null) {
                        rule.setDate(RepeatRule.END, end.getTime());
                    }
                }
            } catch (RuntimeException e) {
                // A duration that does not read is left out.
            }
        }
        event.setRepeat(rule);
    }

    private static void setQuietly(RepeatRule rule, int field, int value) {
        if (value != 0) {
            try {
                rule.setInt(field, value);
            } catch (RuntimeException e) {
                // A field the device's rules do not support is left out.
            }
        }
    }

    private static final String[] DAY_WORDS = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

    private static int dayBit(String word) {
        for (int i = 0; i < DAY_WORDS.length; i++) {
            if (DAY_WORDS[i].equals(word)) {
                return RepeatRule.SUNDAY >> i;
            }
        }
        return 0;
    }

    static void readRepeatCount(EventImpl event, String value) {
        RepeatRule rule = event.getRepeat();
        if (rule == null) {
            return;
        }
        try {
            rule.setInt(RepeatRule.COUNT, Integer.parseInt(value.trim()));
            event.setRepeat(rule);
        } catch (RuntimeException e) {
            // A count that does not read is left out.
        }
    }

    // Shared steps.

    private PIMListImpl listFor(int type) {
        if (parser.targetList != null) {
            return parser.targetList;
        }
        try {
            if (type == PIM.CONTACT_LIST) {
                if (parser.contactList == null) {
                    parser.contactList = PIMImpl.openListUnchecked(type, PIM.READ_ONLY);
                }
                return parser.contactList;
            }
            if (type == PIM.EVENT_LIST) {
                if (parser.eventList == null) {
                    parser.eventList = PIMImpl.openListUnchecked(type, PIM.READ_ONLY);
                }
                return parser.eventList;
            }
            if (parser.todoList == null) {
                parser.todoList = PIMImpl.openListUnchecked(type, PIM.READ_ONLY);
            }
            return parser.todoList;
        } catch (PIMException e) {
            return null;
        }
    }

    /** An item read without a target list leaves the temporary list. */
    private PIMItemImpl finish(PIMItemImpl item) {
        if (parser.targetList == null) {
            item.list = null;
        }
        return item;
    }

    private static VProperty firstNamed(VComponentNode node, String name) {
        for (int i = 0; i < node.properties.size(); i++) {
            VProperty p = (VProperty) node.properties.elementAt(i);
            if (p.name.equalsIgnoreCase(name)) {
                return p;
            }
        }
        return null;
    }

    /**
     * The value after its transfer encodings. Quoted-printable bytes are read in the
     * property's CHARSET, else as UTF-8 when they form UTF-8, else one character a byte; a
     * binary value is kept as Base64 text. Null when quoted-printable is malformed.
     */
    private static String decoded(VProperty p, boolean binary)
            throws UnsupportedEncodingException {
        String value = p.value;
        for (int i = 0; i < p.parameters.size(); i++) {
            VParameter parameter = (VParameter) p.parameters.elementAt(i);
            if (!parameter.name.equalsIgnoreCase("ENCODING")) {
                continue;
            }
            String encoding = parameter.first();
            if (encoding.equalsIgnoreCase("BASE64") && !binary) {
                value = PIMImpl.base64DecodeText(value);
            } else if (encoding.equalsIgnoreCase("QUOTED-PRINTABLE")) {
                String bytesText = PIMImpl.quotedPrintableDecode(value);
                if (bytesText == null) {
                    return null;
                }
                byte[] bytes = new byte[bytesText.length()];
                for (int k = 0; k < bytes.length; k++) {
                    bytes[k] = (byte) bytesText.charAt(k);
                }
                if (binary) {
                    value = PIMImpl.base64Encode(bytes);
                } else {
                    VParameter charset = p.parameter("CHARSET");
                    if (charset != null) {
                        value = new String(bytes, charset.first());
                    } else if (isUtf8(bytes)) {
                        value = new String(bytes, "UTF-8");
                    } else {
                        value = bytesText;
                    }
                }
            }
        }
        return value;
    }

    private static boolean isUtf8(byte[] bytes) {
        for (int i = 0; i < bytes.length; i++) {
            int b = bytes[i] & 0xFF;
            int follow = b < 0x80 ? 0 : b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2
                    : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
            if (follow < 0 || i + follow >= bytes.length && follow > 0) {
                return false;
            }
            for (int k = 1; k <= follow; k++) {
                if ((bytes[i + k] & 0xC0) != 0x80) {
                    return false;
                }
            }
            i += follow;
        }
        return true;
    }

    // Date forms.

    /** YYYYMMDD or YYYY-MM-DD at local midnight, or null. */
    static Date readDate(String text) {
        try {
            int year;
            int month;
            int day;
            if (text.length() > 7 && text.charAt(4) == '-' && text.charAt(7) == '-') {
                year = Integer.parseInt(text.substring(0, 4));
                month = Integer.parseInt(text.substring(5, 7));
                day = Integer.parseInt(text.substring(8));
            } else {
                year = Integer.parseInt(text.substring(0, 4));
                month = Integer.parseInt(text.substring(4, 6));
                day = Integer.parseInt(text.substring(6));
            }
            Calendar c = Calendar.getInstance();
            c.set(Calendar.YEAR, year);
            c.set(Calendar.MONTH, month - 1);
            c.set(Calendar.DAY_OF_MONTH, day);
            c.set(Calendar.HOUR_OF_DAY, 0);
            c.set(Calendar.MINUTE, 0);
            c.set(Calendar.SECOND, 0);
            c.set(Calendar.MILLISECOND, 0);
            return c.getTime();
        } catch (RuntimeException e) {
            return null;
        }
    }

    /** YYYYMMDDTHHMMSS (local) or with a final Z (UTC); 8- and 10-character dates too. */
    static Date readDateTime(String text) {
        if (text.length() < 15) {
            return text.length() == 8 || text.length() == 10 ? readDate(text) : null;
        }
        int year;
        int month;
        int day;
        int hour;
        int minute;
        int second;
        try {
            year = Integer.parseInt(text.substring(0, 4));
            month = Integer.parseInt(text.substring(4, 6));
            day = Integer.parseInt(text.substring(6, 8));
            hour = Integer.parseInt(text.substring(9, 11));
            minute = Integer.parseInt(text.substring(11, 13));
            second = Integer.parseInt(text.substring(13, 15));
        } catch (RuntimeException e) {
            return null;
        }
        if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23
                || minute < 0 || minute > 59 || second < 0 || second > 59) {
            return null;
        }
        boolean utc = text.length() >= 16 && text.charAt(15) == 'Z';
        Calendar c = utc ? Calendar.getInstance(TimeZone.getTimeZone("UTC"))
                : Calendar.getInstance();
        c.set(Calendar.YEAR, year);
        c.set(Calendar.MONTH, month - 1);
        c.set(Calendar.DAY_OF_MONTH, day);
        c.set(Calendar.HOUR_OF_DAY, hour);
        c.set(Calendar.MINUTE, minute);
        c.set(Calendar.SECOND, second);
        c.set(Calendar.MILLISECOND, 0);
        return c.getTime();
    }
}
