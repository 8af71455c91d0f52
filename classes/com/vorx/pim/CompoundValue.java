package com.vorx.pim;

import java.util.Vector;

/**
 * The one text of a compound value (a name's or an address's parts): the parts joined by
 * ';', a '\' or ';' inside a part written with a '\' before it, so no part's text moves the
 * parts after it. Reading splits at every ';' without a '\' before it and takes "\;", "\\"
 * and "\," (which vCard 3.0 writers put for a ',' in a part) back as one character; a '\'
 * before anything else stays, as other programs' texts hold it.
 */
final class CompoundValue {
    private CompoundValue() {
    }

    /** The parts joined; a null part is empty. */
    static String join(String[] parts) {
        StringBuffer text = new StringBuffer();
        for (int k = 0; k < parts.length; k++) {
            if (k > 0) {
                text.append(';');
            }
            String part = parts[k];
            for (int i = 0; part != null && i < part.length(); i++) {
                char c = part.charAt(i);
                if (c == '\\' || c == ';') {
                    text.append('\\');
                }
                text.append(c);
            }
        }
        return text.toString();
    }

    /** Every part of the text, in order (one for a text without a separator). */
    static String[] split(String text) {
        Vector parts = new Vector();
        StringBuffer part = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '\\' && i + 1 < text.length() && ";\\,".indexOf(text.charAt(i + 1)) >= 0) {
                part.append(text.charAt(++i));
            } else if (c == ';') {
                parts.addElement(part.toString());
                part.setLength(0);
            } else {
                part.append(c);
            }
        }
        parts.addElement(part.toString());
        String[] all = new String[parts.size()];
        parts.copyInto(all);
        return all;
    }
}
