package com.vorx.crypto;

import java.io.IOException;
import java.util.Vector;

/**
 * A distinguished name: equal by encoding, printed as "type=value" pairs joined by ';'.
 * A compacted name keeps only its encoding and parses it again when a value is asked for.
 */
public final class X500Name {
    private Asn1Object tree;
    private byte[] encoding;
    private int hash = -1;

    /** Validates the Name; the first error is an IOException. */
    public X500Name(Asn1Object name) throws IOException {
        validate(name);
        tree = name;
    }

    public static X500Name fromDer(byte[] der) throws IOException {
        return new X500Name(new Asn1Object(der, 1, false));
    }

    private static void validate(Asn1Object name) throws IOException {
        if (name.getTag() != Asn1Object.SEQUENCE) {
            throw new IOException("Name must be a sequence");
        }
        Vector rdns = name.getComponents();
        for (int i = 0; i < rdns.size(); i++) {
            Asn1Object rdn = (Asn1Object) rdns.elementAt(i);
            if (rdn.getTag() != Asn1Object.SET) {
                throw new IOException("RDN must be a set");
            }
            Vector avas = rdn.getComponents();
            for (int j = 0; j < avas.size(); j++) {
                Asn1Object ava = (Asn1Object) avas.elementAt(j);
                if (ava.getTag() != Asn1Object.SEQUENCE) {
                    throw new IOException("AVA must be a sequence");
                }
                ava.getComponent(0).getOid();
                ava.getComponent(1).getString();
            }
        }
    }

    private synchronized Asn1Object tree() throws IOException {
        if (tree == null) {
            tree = new Asn1Object(encoding, 0, false);
        }
        return tree;
    }

    /** The attributes in encoding order, as (identifier, value) pairs. */
    private Vector attributes() throws IOException {
        Vector pairs = new Vector();
        Vector rdns = tree().getComponents();
        for (int i = 0; i < rdns.size(); i++) {
            Vector avas = ((Asn1Object) rdns.elementAt(i)).getComponents();
            for (int j = 0; j < avas.size(); j++) {
                Asn1Object ava = (Asn1Object) avas.elementAt(j);
                pairs.addElement(ava.getComponent(0).getOid());
                pairs.addElement(ava.getComponent(1).getString());
            }
        }
        return pairs;
    }

    /** The value of the first attribute of the type, or null. */
    public String getAttribute(String oid) throws IOException {
        Vector pairs = attributes();
        for (int i = 0; i < pairs.size(); i += 2) {
            if (pairs.elementAt(i).equals(oid)) {
                return (String) pairs.elementAt(i + 1);
            }
        }
        return null;
    }

    /** The values of every attribute of the type, in name order. */
    public String[] getAttributes(String oid) throws IOException {
        Vector pairs = attributes();
        Vector values = new Vector();
        for (int i = 0; i < pairs.size(); i += 2) {
            if (pairs.elementAt(i).equals(oid)) {
                values.addElement(pairs.elementAt(i + 1));
            }
        }
        String[] out = new String[values.size()];
        values.copyInto(out);
        return out;
    }

    public synchronized byte[] getEncoded() {
        if (encoding == null) {
            encoding = tree.getEncoded();
        }
        return encoding;
    }

    /** Keeps the encoding only; the tree is read again when needed. */
    public synchronized void compact() {
        getEncoded();
        tree = null;
    }

    /** The text form; IOException when the name cannot be read again. */
    public String text() throws IOException {
        Vector pairs = attributes();
        StringBuffer out = new StringBuffer(64);
        for (int i = 0; i < pairs.size(); i += 2) {
            if (i > 0) {
                out.append(';');
            }
            String oid = (String) pairs.elementAt(i);
            out.append(Asn1Object.oidName(oid)).append('=');
            out.append(escape((String) pairs.elementAt(i + 1)));
        }
        return out.toString();
    }

    public String toString() {
        try {
            return text();
        } catch (IOException e) {
            return "(Invalid name: " + e.toString() + ")";
        }
    }

    static String escape(String value) {
        if (value == null || value.length() == 0) {
            return value;
        }
        StringBuffer out = new StringBuffer(value.length() + 8);
        int start = 0;
        int end = value.length();
        if (value.charAt(0) == '#') {
            out.append("\\#");
            start = 1;
        } else {
            while (start < end && value.charAt(start) == ' ') {
                start++;
            }
        }
        while (end > start && value.charAt(end - 1) == ' ') {
            end--;
        }
        for (int i = start; i < end; i++) {
            char c = value.charAt(i);
            if (c < 0x20 || c > 0x7E) {
                String hex = Integer.toHexString(c);
                if (hex.length() % 2 != 0) {
                    hex = "0" + hex;
                }
                for (int k = 0; k < hex.length(); k += 2) {
                    out.append('\\').append(hex.substring(k, k + 2));
                }
            } else if ("\"\\+,;<=>".indexOf(c) >= 0) {
                out.append('\\').append(c);
            } else {
                out.append(c);
            }
        }
        return out.toString();
    }

    public int hashCode() {
        if (hash == -1) {
            hash = CryptoUtil.hashBytes(getEncoded());
        }
        return hash;
    }

    public boolean equals(Object o) {
        if (o == this) {
            return true;
        }
        if (!(o instanceof X500Name)) {
            return false;
        }
        X500Name other = (X500Name) o;
        return hashCode() == other.hashCode()
            && CryptoUtil.equalArrays(getEncoded(), other.getEncoded());
    }
}
