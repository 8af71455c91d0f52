package com.vorx.crypto;

import java.io.IOException;
import java.util.Enumeration;
import java.util.Vector;

/**
 * A certificate extension, decoded when the system knows its type. A value that fails to
 * decode leaves an extension of identifier "0.0.0" holding the real identifier and the
 * raw bytes, so one bad extension does not fail the certificate.
 */
public final class X509Extension {
    public static final int UNRECOGNISED = 0;
    public static final int UNDECODABLE = 1;
    public static final int BASIC_CONSTRAINTS = 2;
    public static final int KEY_USAGE = 3;
    public static final int EXT_KEY_USAGE = 4;
    public static final int SUBJECT_ALT_NAME = 5;
    public static final int ISSUER_ALT_NAME = 6;
    public static final int SUBJECT_KEY_ID = 7;
    public static final int AUTHORITY_KEY_ID = 8;
    public static final int NETSCAPE_CERT_TYPE = 9;
    public static final int NETSCAPE_COMMENT = 10;
    public static final int NETSCAPE_SSL_SERVER_NAME = 11;

    /** Parameters, numbered across all types. */
    public static final int RAW_VALUE = 0;
    public static final int REAL_IDENTIFIER = 1;
    public static final int CA = 2;
    public static final int PATH_LENGTH = 3;
    public static final int KEY_USAGE_BITS = 4;
    public static final int PURPOSES = 5;
    public static final int RFC822_NAME = 6;
    public static final int DNS_NAME = 7;
    public static final int URI = 8;
    public static final int KEY_IDENTIFIER = 9;
    public static final int NETSCAPE_TYPE_BITS = 10;
    public static final int COMMENT = 11;
    public static final int SERVER_NAME = 12;

    /** Key usage bits as the keyUsage parameter holds them. */
    public static final int DIGITAL_SIGNATURE = 0x8000;
    public static final int KEY_CERT_SIGN = 0x0400;

    private static final String[] IDENTIFIERS = {
        null, "0.0.0", "2.5.29.19", "2.5.29.15", "2.5.29.37", "2.5.29.17", "2.5.29.18",
        "2.5.29.14", "2.5.29.35", "2.16.840.1.113730.1.1", "2.16.840.1.113730.1.13",
        "2.16.840.1.113730.1.12",
    };
    private static final int[][] PARAMETERS = {
        { RAW_VALUE }, { REAL_IDENTIFIER, RAW_VALUE }, { CA, PATH_LENGTH }, { KEY_USAGE_BITS },
        { PURPOSES }, { RFC822_NAME, DNS_NAME, URI }, { RFC822_NAME, DNS_NAME, URI },
        { KEY_IDENTIFIER }, { KEY_IDENTIFIER }, { NETSCAPE_TYPE_BITS }, { COMMENT },
        { SERVER_NAME },
    };

    private String identifier;
    private int type;
    private final boolean critical;
    private Object[] values;
    private GeneralName alternativeNames;

    public X509Extension(Asn1Object extension) throws IOException {
        identifier = extension.getComponent(0).getOid();
        Asn1Object second = extension.getComponent(1);
        byte[] raw;
        if (second.getTag() == Asn1Object.BOOLEAN) {
            critical = second.getBoolean();
            raw = extension.getComponent(2).getBytes();
        } else {
            critical = false;
            raw = second.getBytes();
        }
        setType(typeOf(identifier));
        try {
            decode(raw);
        } catch (IOException e) {
            String real = identifier;
            identifier = "0.0.0";
            alternativeNames = null;
            setType(UNDECODABLE);
            set(REAL_IDENTIFIER, real);
            set(RAW_VALUE, raw);
        }
    }

    private static int typeOf(String oid) {
        for (int t = BASIC_CONSTRAINTS; t < IDENTIFIERS.length; t++) {
            if (IDENTIFIERS[t].equals(oid)) {
                return t;
            }
        }
        return UNRECOGNISED;
    }

    private void setType(int t) {
        type = t;
        values = new Object[PARAMETERS[t].length];
    }

    private int slot(int parameter) {
        int[] list = PARAMETERS[type];
        for (int i = 0; i < list.length; i++) {
            if (list[i] == parameter) {
                return i;
            }
        }
        throw new IndexOutOfBoundsException("Invalid parameter " + parameter + " for extension "
                                            + identifier);
    }

    private void set(int parameter, Object value) {
        values[slot(parameter)] = value;
    }

    private void decode(byte[] raw) throws IOException {
        switch (type) {
        case UNRECOGNISED:
            set(RAW_VALUE, raw);
            break;
        case BASIC_CONSTRAINTS: {
            Asn1Object seq = sequence(raw, false);
            int n = seq.getComponentCount();
            boolean ca = false;
            int path = -1;
            if (n == 1) {
                ca = seq.getComponent(0).getBoolean();
            } else if (n == 2) {
                ca = seq.getComponent(0).getBoolean();
                path = seq.getComponent(1).getInt();
            }
            set(CA, ca ? Boolean.TRUE : Boolean.FALSE);
            set(PATH_LENGTH, new Integer(path));
            break;
        }
        case KEY_USAGE:
        case NETSCAPE_CERT_TYPE: {
            byte[] bits = new Asn1Object(raw, 0, false).getBytes();
            int v = ((bits.length > 0 ? bits[0] & 0xFF : 0) << 8)
                | (bits.length > 1 ? bits[1] & 0xFF : 0);
            set(type == KEY_USAGE ? KEY_USAGE_BITS : NETSCAPE_TYPE_BITS, new Integer(v));
            break;
        }
        case EXT_KEY_USAGE: {
            Vector list = sequence(raw, false).getComponents();
            Vector purposes = new Vector();
            for (int i = 0; i < list.size(); i++) {
                purposes.addElement(((Asn1Object) list.elementAt(i)).getOid());
            }
            set(PURPOSES, purposes);
            break;
        }
        case SUBJECT_ALT_NAME:
        case ISSUER_ALT_NAME: {
            Vector names = sequence(raw, true).getComponents();
            for (int i = 0; i < names.size(); i++) {
                Asn1Object name = (Asn1Object) names.elementAt(i);
                int number = name.getTag() & 0x3FFFFFFF;
                if ((name.getTag() & Asn1Object.CONTEXT) == 0 || name.isConstructed()
                    || (number != 1 && number != 2 && number != 6)) {
                    continue;
                }
                String text = name.getImplicit(Asn1Object.IA5_STRING).getString();
                set(number == 1 ? RFC822_NAME : number == 2 ? DNS_NAME : URI, text);
                if (type == SUBJECT_ALT_NAME) {
                    alternativeNames = new GeneralName((byte) number, text, alternativeNames);
                }
            }
            break;
        }
        case SUBJECT_KEY_ID:
            set(KEY_IDENTIFIER, new Asn1Object(raw, 0, false).getBytes());
            break;
        case AUTHORITY_KEY_ID: {
            Vector parts = sequence(raw, true).getComponents();
            for (int i = 0; i < parts.size(); i++) {
                Asn1Object part = (Asn1Object) parts.elementAt(i);
                if (part.getTag() == Asn1Object.CONTEXT) {
                    set(KEY_IDENTIFIER, part.getImplicit(Asn1Object.OCTET_STRING).getBytes());
                    break;
                }
            }
            break;
        }
        default:
            set(type == NETSCAPE_COMMENT ? COMMENT : SERVER_NAME,
                new Asn1Object(raw, 0, false).getString());
        }
    }

    private static Asn1Object sequence(byte[] raw, boolean implicitHint) throws IOException {
        Asn1Object seq = new Asn1Object(raw, 0, implicitHint);
        if (seq.getTag() != Asn1Object.SEQUENCE) {
            throw new IOException("Not a sequence: " + seq.getTag());
        }
        return seq;
    }

    public String getIdentifier() {
        return identifier;
    }

    public int getType() {
        return type;
    }

    public boolean isCritical() {
        return critical;
    }

    public Object getParameter(int parameter) {
        return values[slot(parameter)];
    }

    public String getParameterString(int parameter) {
        Object v = getParameter(parameter);
        return v == null ? null : v.toString();
    }

    public Enumeration getParameterElements(int parameter) {
        Object v = getParameter(parameter);
        return v == null ? new Vector().elements() : ((Vector) v).elements();
    }

    /** The e-mail, DNS and URI names of a subjectAltName, the last read first; null for none. */
    public GeneralName getAlternativeNames() {
        return alternativeNames;
    }

    public String toString() {
        StringBuffer out = new StringBuffer(128);
        out.append("Extension ").append(Asn1Object.oidName(identifier)).append(" (")
            .append(identifier).append(") ").append(critical ? "CRITICAL" : "non critical")
            .append(":\r\n");
        for (int i = 0; i < values.length; i++) {
            Object v = values[i];
            if (v instanceof byte[]) {
                line(out, CryptoUtil.toHex((byte[]) v));
            } else if (v instanceof Vector) {
                Vector list = (Vector) v;
                for (int k = 0; k < list.size(); k++) {
                    line(out, String.valueOf(list.elementAt(k)));
                }
            } else {
                line(out, String.valueOf(v));
            }
        }
        return out.toString();
    }

    private static void line(StringBuffer out, String text) {
        if (text.startsWith("0.") || text.startsWith("1.") || text.startsWith("2.")) {
            out.append(Asn1Object.oidName(text)).append(" (").append(text).append(')');
        } else {
            out.append(text);
        }
        out.append("\r\n");
    }
}
