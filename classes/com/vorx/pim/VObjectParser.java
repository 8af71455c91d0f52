package com.vorx.pim;

import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.Reader;
import java.io.UnsupportedEncodingException;
import java.util.Vector;

/**
 * Reads one vCard or vCalendar object, character by character, into component nodes, and
 * builds its items (VObjectBuilder). Lines end with CR LF, or LF alone; a line break
 * followed by a blank or tab is a fold. The reader stops right after the name on the object's last END line, so
 * that several objects can be read from one stream one after another.
 */
final class VObjectParser {
    static final int SYNTAX_ERROR = 0;
    static final int PROPERTY_NAME = 1;
    static final int PARAM_NAME = 2;
    static final int PARAM_VALUE = 3;
    static final int PROPERTY_VALUE = 4;
    static final int BEGIN_LINE = 5;
    static final int COMPONENT_NAME = 6;
    static final int SKIP_LINE = 7;
    static final int OBJECT_COMPLETE = 8;
    static final int FIRST_PROPERTY_NAME = 9;

    private static final String[] VCARD_NAMES = {"FN", "N", "NICKNAME", "PHOTO", "BDAY", "ADR",
            "TITLE", "TEL", "LABEL", "EMAIL", "ROLE", "ORG", "NOTE", "REV", "URL", "UID", "KEY",
            "X-VORX-KEY-STR", "X-VORX-CLASS", "CLASS", "X-VORX-CATEGORIES", "CATEGORIES",
            "VALUE", "TYPE", "ENCODING", "VERSION"};
    private static final String[] VCALENDAR_NAMES = {"ENCODING", "VERSION"};
    private static final String[] ENTRY_NAMES = {"CATEGORIES", "CLASS", "COMPLETED", "DALARM",
            "DESCRIPTION", "NOTE", "DUE", "DTEND", "EXRULE", "EXDATE", "LAST-MODIFIED", "REV",
            "LOCATION", "RNUM", "PRIORITY", "RDATE", "RRULE", "DTSTART", "STATUS", "SUMMARY",
            "UID", "VALUE", "TYPE", "ENCODING", "VERSION"};
    private static final String[] PHOTO_PARAMS = {"TYPE", "VALUE"};
    private static final String[] ADR_PARAMS = {"DOM", "INTL", "POSTAL", "X-VORX-OTHER", "HOME",
            "WORK", "X-VORX-ASST", "PARCEL"};
    private static final String[] TEL_PARAMS = {"HOME", "WORK", "VOICE", "FAX", "MSG", "CELL",
            "PAGER", "BBS", "MODEM", "CAR", "ISDN", "VIDEO", "X-VORX-OTHER", "X-VORX-ASST",
            "X-VIDEO_CALL", "PREF"};
    private static final String[] EMAIL_PARAMS = {"AOL", "WORK", "HOME", "PREF", "X-VORX-OTHER",
            "AppleLink", "ATTMail", "CIS", "eWorld", "INTERNET", "IBMMail", "MCIMail",
            "POWERSHARE", "PRODIGY", "TLX", "X400"};

    int encodingMode;
    String charsetName;
    private final InputStream input;
    private final Reader reader;
    private Reader charsetReader;
    private boolean blankSeen;
    private boolean stopped;
    private boolean pushback;
    /** The last character read was a CR. */
    private boolean lastWasCr;
    /** A bare LF was read as CR; its LF comes next. */
    private boolean lineFeedDue;
    private boolean inNested;
    int kind;
    int state = BEGIN_LINE;
    Vector nodes;
    private VComponentNode currentNode;
    /** The node of the enclosing component, which takes lines after a nested END. */
    private VComponentNode outerNode;
    private VProperty property;
    private StringBuffer buffer = new StringBuffer();
    private String component = "";
    private char ch;
    private int depth;
    int listKind = -1;
    String version = "";
    private boolean discardTypeValues;
    /** A CHARSET parameter that names no encoding; the import ends with it. */
    private UnsupportedEncodingException badCharset;
    private boolean nestedVCard;
    boolean nestedVCardSeen;
    final PIMListImpl targetList;
    PIMListImpl contactList;
    PIMListImpl eventList;
    PIMListImpl todoList;

    VObjectParser(InputStream input, PIMListImpl list, String encoding)
            throws UnsupportedEncodingException {
        this.input = input;
        targetList = list;
        reader = new InputStreamReader(input, encoding);
    }

    /** The items of the next object, or null when it cannot be read. */
    Vector parse() throws UnsupportedEncodingException {
        try {
            return readAndBuild();
        } finally {
            closeList(contactList);
            closeList(eventList);
            closeList(todoList);
            contactList = null;
            eventList = null;
            todoList = null;
        }
    }

    private Vector readAndBuild() throws UnsupportedEncodingException {
        ch = read();
        while (ch == '\r' && !stopped) {
            if (read() != '\n') {
                stopped = true;
                break;
            }
            ch = read();
        }
        if (stopped) {
            return null;
        }
        pushback = true;
        while (!stopped) {
            if (pushback) {
                pushback = false;
            } else {
                ch = read();
            }
            if (depth == 0 && state == COMPONENT_NAME && !stopped) {
                String name = (buffer.toString() + ch).trim();
                if (name.equalsIgnoreCase("VCALENDAR") || name.equalsIgnoreCase("VCARD")) {
                    if (currentNode != null) {
                        nodes.addElement(currentNode);
                    }
                    state = OBJECT_COMPLETE;
                    stopped = true;
                    break;
                }
            }
            if (stopped) {
                break;
            }
            handle();
            if (state == SYNTAX_ERROR || state == OBJECT_COMPLETE) {
                stopped = true;
            }
        }
        if (badCharset != null) {
            throw badCharset;
        }
        if (inNested && state != SYNTAX_ERROR) {
            // The input ended inside a nested component: the nodes completed so far count.
            state = OBJECT_COMPLETE;
        }
        if (state != OBJECT_COMPLETE || nodes == null) {
            return null;
        }
        listKind = kind == 1 ? 1 : 0;
        VObjectBuilder builder = new VObjectBuilder(this);
        return kind == 1 ? builder.buildCalendarItems() : builder.buildContacts();
    }

    private static void closeList(PIMListImpl list) {
        if (list != null) {
            try {
                list.close();
            } catch (Exception e) {
                // A temporary list that is already closed.
            }
        }
    }

    /**
     * The next character, a LF that no CR comes before read as CR LF: files from other
     * programs often end their lines with LF alone.
     */
    private char read() {
        if (lineFeedDue) {
            lineFeedDue = false;
            lastWasCr = false;
            return '\n';
        }
        try {
            int c = (charsetReader != null ? charsetReader : reader).read();
            if (c >= 0) {
                if (c == '\n' && !lastWasCr) {
                    lineFeedDue = true;
                    return '\r';
                }
                lastWasCr = c == '\r';
                return (char) c;
            }
        } catch (IOException e) {
            // A read failure counts as the end of input.
        }
        stopped = true;
        return 0;
    }

    // Line ends.

    private static final int BREAK = 0;
    private static final int FOLD = 1;
    private static final int BAD = 2;

    /** After a CR: LF must follow; a blank or tab after it is a fold, else a line break. */
    private int lineEnd() {
        if (read() != '\n') {
            return BAD;
        }
        char next = read();
        if (next == ' ' || next == '\t') {
            return FOLD;
        }
        ch = next;
        pushback = true;
        return BREAK;
    }

    /** A line end in a name or parameter state: a blank line is ignored, else an error. */
    private void nameLineEnd() {
        int end = lineEnd();
        if (end == BAD || end == BREAK && buffer.length() > 0) {
            state = SYNTAX_ERROR;
        }
    }

    // States.

    private void handle() {
        switch (state) {
            case BEGIN_LINE:
                beginLine();
                break;
            case COMPONENT_NAME:
                componentName();
                break;
            case FIRST_PROPERTY_NAME:
            case PROPERTY_NAME:
                propertyName();
                break;
            case PARAM_NAME:
                paramName();
                break;
            case PARAM_VALUE:
                paramValue();
                break;
            case PROPERTY_VALUE:
                propertyValue();
                break;
            case SKIP_LINE:
                skipLine();
                break;
            default:
                state = SYNTAX_ERROR;
                break;
        }
    }

    private void beginLine() {
        if (ch == ':') {
            String text = buffer.toString();
            if (!text.trim().equalsIgnoreCase("BEGIN") || !startsWithIgnoreCase(text, "BEGIN")) {
                state = SYNTAX_ERROR;
                return;
            }
            depth++;
            buffer.setLength(0);
            state = COMPONENT_NAME;
        } else if (isNameChar(ch) || ch == '.' || isBlank(ch)) {
            buffer.append(ch);
        } else {
            state = SYNTAX_ERROR;
        }
    }

    private void componentName() {
        if (ch == '\r') {
            if (read() != '\n') {
                state = SYNTAX_ERROR;
                return;
            }
            String name = buffer.toString().trim();
            buffer.setLength(0);
            component(name);
        } else if (isBlank(ch) || "VCALENDRTOvcalendrto".indexOf(ch) >= 0) {
            buffer.append(ch);
        } else {
            state = SYNTAX_ERROR;
        }
    }

    private void component(String name) {
        if (name.equalsIgnoreCase("VCARD")) {
            if (depth == 2) {
                nestedVCard = true;
            }
            if (!nestedVCard) {
                if (depth == 1) {
                    startObject(0, "VCARD");
                } else {
                    state = OBJECT_COMPLETE;
                }
                return;
            }
            nestedVCardSeen = true;
            if (depth < 2) {
                nestedVCard = false;
            }
            if (depth == 2) {
                openNested("VCARD");
            } else if (depth == 1 && inNested) {
                closeNested(null, "VCARD");
            } else {
                state = SYNTAX_ERROR;
            }
        } else if (name.equalsIgnoreCase("VCALENDAR")) {
            if (depth == 1) {
                startObject(1, "VCALENDAR");
            } else {
                state = OBJECT_COMPLETE;
            }
        } else if (name.equalsIgnoreCase("VEVENT") || name.equalsIgnoreCase("VTODO")) {
            if (depth == 2) {
                openNested(name);
            } else if (depth == 1 && inNested) {
                closeNested(name, "VCALENDAR");
            } else {
                state = SYNTAX_ERROR;
            }
        } else {
            state = OBJECT_COMPLETE;
        }
    }

    private void startObject(int objectKind, String name) {
        nodes = new Vector();
        currentNode = new VComponentNode();
        outerNode = currentNode;
        kind = objectKind;
        component = name;
        state = FIRST_PROPERTY_NAME;
    }

    private void openNested(String name) {
        if (currentNode != null && !nodes.contains(currentNode)) {
            nodes.addElement(currentNode);
        }
        currentNode = new VComponentNode();
        inNested = true;
        component = name;
        state = FIRST_PROPERTY_NAME;
    }

    private void closeNested(String name, String outer) {
        if (name != null) {
            currentNode.name = name;
        }
        nodes.addElement(currentNode);
        currentNode = null;
        inNested = false;
        component = outer;
        state = FIRST_PROPERTY_NAME;
    }

    private void propertyName() {
        boolean first = state == FIRST_PROPERTY_NAME;
        if (ch == '\r') {
            nameLineEnd();
            return;
        }
        if (isNameChar(ch) || isBlank(ch) || ch == '.' && !first) {
            buffer.append(ch);
            return;
        }
        if (ch != ':' && ch != ';') {
            state = SYNTAX_ERROR;
            return;
        }
        String text = buffer.toString();
        String trimmed = text.trim();
        if (ch == ':') {
            if (trimmed.equalsIgnoreCase("END") && startsWithIgnoreCase(text, "END")
                    && (!first || depth - 1 <= 1)) {
                depth--;
                property = null;
                buffer.setLength(0);
                state = COMPONENT_NAME;
                return;
            }
            if (trimmed.equalsIgnoreCase("BEGIN") && endsWithIgnoreCase(text, "BEGIN")) {
                depth++;
                property = null;
                buffer.setLength(0);
                state = depth == 1 ? SYNTAX_ERROR : COMPONENT_NAME;
                return;
            }
        } else if ((first ? trimmed : text).equalsIgnoreCase("END")) {
            state = SYNTAX_ERROR;
            return;
        }
        buffer.setLength(0);
        if (isKnown(trimmed) && (depth == 1 || depth == 2)) {
            property = new VProperty();
            property.name = text;
            if (ch == ':') {
                state = PROPERTY_VALUE;
            } else {
                blankSeen = false;
                state = PARAM_NAME;
            }
        } else {
            property = null;
            state = SKIP_LINE;
        }
    }

    private void paramName() {
        if (ch == '\r') {
            nameLineEnd();
        } else if (isNameChar(ch)) {
            buffer.append(ch);
        } else if (isBlank(ch)) {
            blankSeen = true;
        } else if (ch == '=') {
            String name = buffer.toString();
            if (!acceptParameter(name)) {
                state = SYNTAX_ERROR;
                return;
            }
            property.parameters.addElement(new VParameter(name));
            buffer.setLength(0);
            blankSeen = true;
            state = PARAM_VALUE;
        } else if (ch == ';' || ch == ':') {
            if (blankSeen) {
                state = SYNTAX_ERROR;
                return;
            }
            property.parameters.addElement(new VParameter("TYPE"));
            state = PARAM_VALUE;
            pushback = true;
        } else {
            state = SYNTAX_ERROR;
        }
    }

    /** Whether a parameter name before '=' is accepted for the property; sets the discarding. */
    private boolean acceptParameter(String name) {
        String upper = name.toUpperCase();
        String owner = property.name.toUpperCase();
        boolean accepted = upper.equals("ENCODING") || upper.equals("CHARSET")
                || upper.startsWith("X-");
        if (owner.equals("PHOTO") || owner.equals("KEY") || owner.equals("LOGO")) {
            accepted |= listed(PHOTO_PARAMS, name);
        }
        if (owner.equals("ADR") || owner.equals("LABEL")) {
            accepted |= listed(ADR_PARAMS, name);
        }
        if (owner.equals("TEL")) {
            accepted |= listed(TEL_PARAMS, name);
        }
        if (owner.equals("EMAIL")) {
            accepted |= listed(EMAIL_PARAMS, name);
        }
        boolean typed = upper.equals("TYPE") && (owner.equals("EMAIL") || owner.equals("TEL")
                || owner.equals("ADR") || owner.equals("LABEL"));
        if (typed) {
            discardTypeValues = version.equals("2.1");
            return true;
        }
        if (accepted) {
            discardTypeValues = false;
        }
        return accepted;
    }

    private void paramValue() {
        if (ch == '\r') {
            nameLineEnd();
            return;
        }
        if (ch != ',' && ch != ';' && ch != ':') {
            if (ch >= 1 && ch <= 127 && ch != '"' && (ch >= 32 || isBlank(ch))) {
                buffer.append(ch);
            } else {
                state = SYNTAX_ERROR;
            }
            return;
        }
        String value = buffer.toString();
        if (blankSeen && !(value.length() > 0 && isBlank(value.charAt(value.length() - 1)))) {
            value = value.trim();
            blankSeen = false;
        }
        VParameter parameter = (VParameter) property.parameters.lastElement();
        String name = parameter.name.toUpperCase();
        if (ch != ',') {
            if (name.equals("ENCODING")) {
                if (value.equalsIgnoreCase("QUOTED-PRINTABLE")) {
                    encodingMode = 2;
                } else if (value.equalsIgnoreCase("BASE64")) {
                    encodingMode = 1;
                }
            } else if (name.equals("CHARSET")) {
                charsetName = value.trim();
            }
        }
        if (!name.equals("TYPE") && !name.equals("VALUE") && !name.equals("ENCODING")
                && !name.equals("CHARSET") && !name.equals("LANGUAGE")
                && !name.startsWith("X-")) {
            state = SYNTAX_ERROR;
            return;
        }
        if (!discardTypeValues) {
            parameter.values.addElement(value);
        }
        buffer.setLength(0);
        if (ch == ';') {
            blankSeen = false;
            state = PARAM_NAME;
        } else if (ch == ':') {
            state = PROPERTY_VALUE;
            if (charsetName != null) {
                try {
                    charsetReader = new InputStreamReader(input, charsetName);
                } catch (UnsupportedEncodingException e) {
                    badCharset = e;
                    state = SYNTAX_ERROR;
                }
            }
        }
    }

    private void propertyValue() {
        if (ch != '\r') {
            buffer.append(ch);
            return;
        }
        if (read() != '\n') {
            state = SYNTAX_ERROR;
            return;
        }
        char next = read();
        if (next == ' ' || next == '\t') {
            return;
        }
        int length = buffer.length();
        if (encodingMode == 2 && length > 0 && buffer.charAt(length - 1) == '=') {
            buffer.setLength(length - 1);
            ch = next;
            pushback = true;
            return;
        }
        if (!isKnown(property.name)) {
            state = SYNTAX_ERROR;
            return;
        }
        property.value = buffer.toString().trim();
        if (property.name.equalsIgnoreCase("VERSION")) {
            version = property.value;
        }
        VComponentNode node = currentNode != null ? currentNode : outerNode;
        node.properties.addElement(property);
        property = null;
        charsetReader = null;
        charsetName = null;
        encodingMode = 0;
        buffer.setLength(0);
        state = PROPERTY_NAME;
        ch = next;
        pushback = !stopped;
    }

    private void skipLine() {
        if (ch != '\r') {
            return;
        }
        if (read() != '\n') {
            return;
        }
        char next = read();
        if (next == ' ' || next == '\t') {
            return;
        }
        state = PROPERTY_NAME;
        ch = next;
        pushback = true;
    }

    // Character classes and names.

    private static boolean isNameChar(char c) {
        return c >= 'A' && c <= 'Z' || c >= 'a' && c <= 'z' || c >= '0' && c <= '9' || c == '_'
                || c == '-';
    }

    private static boolean isBlank(char c) {
        return c == ' ' || c == '\t';
    }

    private boolean isKnown(String name) {
        String[] names = component.equals("VCARD") ? VCARD_NAMES
                : component.equals("VCALENDAR") ? VCALENDAR_NAMES : ENTRY_NAMES;
        return listed(names, name);
    }

    private static boolean listed(String[] names, String name) {
        for (int i = 0; i < names.length; i++) {
            if (names[i].equalsIgnoreCase(name)) {
                return true;
            }
        }
        return false;
    }

    private static boolean startsWithIgnoreCase(String text, String prefix) {
        return text.length() >= prefix.length()
                && text.substring(0, prefix.length()).equalsIgnoreCase(prefix);
    }

    private static boolean endsWithIgnoreCase(String text, String suffix) {
        return text.length() >= suffix.length()
                && text.substring(text.length() - suffix.length()).equalsIgnoreCase(suffix);
    }
}
