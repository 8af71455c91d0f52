package com.vorx.ams.registry;

import com.vorx.util.PropertyTable;
import com.vorx.util.WriteUtf;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.Reader;

/**
 * The attribute table of a JAD or a manifest: "Name: value" lines read into an ordered table.
 * A line ends at CR, LF or CR LF; a break followed by one space continues the line (break and
 * space dropped); 0x1A (an end-of-file mark some editors write) is dropped anywhere.
 * A UTF-8 byte-order mark before the first line is skipped. Subclasses decide what a name
 * and value may be through addAttribute.
 *
 * Descriptors come from anyone: a descriptor of more than MAX_BYTES, a logical line of more
 * than MAX_LINE characters, a name or value that the installed suite's attribute file cannot
 * hold (PropertyTable.storable) or more than MAX_ATTRIBUTES lines is refused at once (reason 29,
 * InvalidJadException thrown by load) rather than read on into memory the device lacks.
 * Real descriptors stay far below: a certificate attribute takes a few kilobytes.
 */
public abstract class DescriptorTable extends PropertyTable {
    /** The most bytes a JAD or a manifest may have. */
    public static final int MAX_BYTES = 512 * 1024;
    /** The most characters of one logical line (continuations included). */
    public static final int MAX_LINE = 64 * 1024;
    /** The most lines with an attribute. */
    public static final int MAX_ATTRIBUTES = 8192;
    private static final int NONE = -2;
    private static final int CR = '\r';
    private static final int LF = '\n';

    private char[] line;
    private int length;
    private int pushedBack = NONE;
    private Reader reader;

    /** Takes one well-formed line; answers 0 or the reason the pair breaks the rules. */
    protected abstract int addAttribute(String name, String value);

    /**
     * Reads every line of the stream, in the charset given ("UTF-8" for null); answers the
     * first nonzero reason of the lines, else 0. Every line is read even after a failure, and
     * every well-formed one is offered to addAttribute. A line or a number of lines beyond
     * the limits throws InvalidJadException (reason 29) at once.
     */
    public int load(InputStream in, String charset) throws IOException {
        reader = new InputStreamReader(in, charset == null ? "UTF-8" : charset);
        line = new char[512];
        pushedBack = reader.read();
        if (pushedBack == 0xFEFF) {
            pushedBack = NONE;
        }
        int reason = 0;
        int attributes = 0;
        try {
            String text;
            while ((text = readLine()) != null) {
                if (text.length() == 0) {
                    continue;
                }
                if (++attributes > MAX_ATTRIBUTES) {
                    throw new InvalidJadException(InvalidJadException.INVALID_VALUE,
                        "more than " + MAX_ATTRIBUTES + " attributes");
                }
                int colon = text.indexOf(':');
                int result;
                if (colon <= 0) {
                    result = InvalidJadException.INVALID_KEY;
                } else {
                    String name = text.substring(0, colon);
                    String value = text.substring(colon + 1).trim();
                    if (!storable(name) || !storable(value)) {
                        // The installed suite's attributes are kept by store, which could
                        // not write it.
                        throw new InvalidJadException(InvalidJadException.INVALID_VALUE,
                            "an attribute longer than " + WriteUtf.MAX_BYTES + " bytes");
                    }
                    result = addAttribute(name, value);
                }
                if (reason == 0) {
                    reason = result;
                }
            }
        } finally {
            line = null;
            reader = null;
        }
        return reason;
    }

    /** Throws the reason of the first name whose value is missing or empty, with the name. */
    public void checkRequired(String[] names, int[] reasons) throws InvalidJadException {
        for (int i = 0; i < names.length; i++) {
            String value = get(names[i]);
            if (value == null || value.length() == 0) {
                throw new InvalidJadException(reasons[i], names[i]);
            }
        }
    }

    /** The next logical line, or null at the end of the input. */
    private String readLine() throws IOException {
        length = 0;
        boolean consumed = false;
        int previous = NONE;
        int c = pushedBack != NONE ? pushedBack : reader.read();
        pushedBack = NONE;
        for (; c != -1; c = reader.read()) {
            consumed = true;
            if (previous == LF || previous == CR) {
                if (c == ' ') {
                    previous = NONE;
                    continue;
                }
                if (previous == CR && c == LF) {
                    previous = LF;
                    continue;
                }
                pushedBack = c;
                break;
            }
            if (c == CR || c == LF) {
                previous = c;
            } else if (c != 0x1A) {
                append((char) c);
            }
        }
        return consumed ? new String(line, 0, length) : null;
    }

    private void append(char c) throws InvalidJadException {
        if (length == line.length) {
            if (length >= MAX_LINE) {
                throw new InvalidJadException(InvalidJadException.INVALID_VALUE,
                    "a line longer than " + MAX_LINE + " characters");
            }
            char[] grown = new char[Math.min(2 * line.length, MAX_LINE)];
            System.arraycopy(line, 0, grown, 0, length);
            line = grown;
        }
        line[length++] = c;
    }
}
