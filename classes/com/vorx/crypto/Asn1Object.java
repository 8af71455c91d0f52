package com.vorx.crypto;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Date;
import java.util.Hashtable;
import java.util.Vector;

/**
 * One ASN.1 value. The reader takes BER as certificates and protocol messages use it and
 * keeps the received bytes of the outer levels; the writer gives DER-style encodings.
 */
public class Asn1Object {
    public static final int UNIVERSAL = 0;
    public static final int APPLICATION = 0x40000000;
    public static final int CONTEXT = 0x80000000;
    public static final int PRIVATE = 0xC0000000;
    private static final int CLASS_MASK = 0xC0000000;
    private static final int NUMBER_MASK = 0x3FFFFFFF;

    public static final int BOOLEAN = 1;
    public static final int INTEGER = 2;
    public static final int BIT_STRING = 3;
    public static final int OCTET_STRING = 4;
    public static final int NULL = 5;
    public static final int OBJECT_ID = 6;
    public static final int OBJECT_DESCRIPTOR = 7;
    public static final int ENUMERATED = 10;
    public static final int UTF8_STRING = 12;
    public static final int RELATIVE_OID = 13;
    public static final int SEQUENCE = 16;
    public static final int SET = 17;
    public static final int PRINTABLE_STRING = 19;
    public static final int IA5_STRING = 22;
    public static final int UTC_TIME = 23;
    public static final int GENERALIZED_TIME = 24;
    public static final int UNIVERSAL_STRING = 28;
    public static final int BMP_STRING = 30;

    /** Nesting beyond this many levels (certificates use about eight) is refused, so hostile
     * input cannot exhaust a class thread's stack. */
    private static final int MAX_NESTING = 20;
    private static final int NO_TAG = -1;
    private static final Hashtable NAMES = new Hashtable(80);

    static {
        String[] table = {
            "1.2.840.113549.1.1.1", "RSA", "2.5.8.1.1", "RSA",
            "1.2.840.10040.4.1", "DSA", "1.3.14.3.2.12", "DSA",
            "1.2.840.113549.1.3.1", "DH",
            "1.2.840.113549.1.1.2", "MD2WITHRSA",
            "1.2.840.113549.1.1.4", "MD5WITHRSA",
            "1.2.840.113549.1.1.5", "SHA1WITHRSA", "1.3.14.3.2.29", "SHA1WITHRSA",
            "1.2.840.10040.4.3", "SHA1WITHDSA", "1.3.14.3.2.27", "SHA1WITHDSA",
            "1.3.14.3.2.13", "SHA1WITHDSA",
            "1.2.840.113549.2.2", "MD2",
            "1.2.840.113549.2.5", "MD5",
            "1.3.14.3.2.26", "SHA1",
            "1.2.840.113549.3.7", "DESEDE/CBC/PKCS5PADDING",
            "2.16.840.1.101.3.4.1.2", "AES/CBC/PKCS5PADDING",
            "1.2.840.113549.2.7", "HmacSHA1",
            "2.5.4.3", "CN", "2.5.4.4", "SN", "2.5.4.5", "serialNumber", "2.5.4.6", "C",
            "2.5.4.7", "L", "2.5.4.8", "ST", "2.5.4.9", "STREET", "2.5.4.10", "O",
            "2.5.4.11", "OU", "2.5.4.12", "T",
            "1.2.840.113549.1.9.1", "email",
        };
        for (int i = 0; i < table.length; i += 2) {
            NAMES.put(table[i], table[i + 1]);
        }
    }

    private int tag;
    private Object value;
    private byte[] encoding;
    private boolean constructed;
    private final boolean implicitHint;
    private final int keepDepth;
    private boolean implicit;

    /** A value to encode; a Vector value makes a constructed element. */
    public Asn1Object(int tag, Object value) {
        this.tag = tag;
        this.value = value;
        this.constructed = value instanceof Vector;
        this.implicitHint = false;
        this.keepDepth = 0;
    }

    public Asn1Object(byte[] data) throws IOException {
        this(data, 0, true);
    }

    public Asn1Object(byte[] data, int keepDepth, boolean implicitHint) throws IOException {
        this(new ByteArrayInputStream(data), keepDepth, implicitHint);
    }

    /** Reads exactly one element from the stream. */
    public Asn1Object(InputStream in, int keepDepth, boolean implicitHint) throws IOException {
        this(in, clamp(keepDepth), implicitHint, NO_TAG, false, 0);
    }

    private Asn1Object(InputStream in, int keepDepth, boolean implicitHint, int suppliedTag,
                       boolean suppliedConstructed, int depth) throws IOException {
        if (depth > MAX_NESTING) {
            throw new IOException("ASN.1 nesting too deep");
        }
        this.keepDepth = keepDepth;
        this.implicitHint = implicitHint;
        parse(in, suppliedTag, suppliedConstructed, depth);
    }

    private static int clamp(int keepDepth) {
        if (keepDepth == -1) {
            return 0;
        }
        return keepDepth < 0 || keepDepth > 255 ? 255 : keepDepth;
    }

    private int nestedKeepDepth() {
        return keepDepth > 0 ? keepDepth - 1 : 0;
    }

    private void parse(InputStream source, int suppliedTag, boolean suppliedConstructed,
                       int depth) throws IOException {
        DerInputStream in = new DerInputStream(source);
        if (keepDepth > 0) {
            in.startCapture();
        }
        if (suppliedTag != NO_TAG) {
            tag = suppliedTag;
            constructed = suppliedConstructed;
            implicit = true;
        } else {
            readIdentifier(in);
        }
        int number = tag & NUMBER_MASK;
        int tagClass = tag & CLASS_MASK;
        if (tagClass == CONTEXT) {
            if (constructed && !implicitHint) {
                in.readLength(true);
                value = new Asn1Object(in, nestedKeepDepth(), implicitHint, NO_TAG, false,
                                       depth + 1);
                endIndefinite(in);
            } else {
                in.startCapture();
                int from = in.capturedCount();
                in.readLength(constructed);
                if (in.isIndefinite()) {
                    while (!in.atEndOfContents()) {
                        new Asn1Object(in, 0, false, NO_TAG, false, depth + 1);
                    }
                } else {
                    in.readContents();
                }
                value = in.captured(from);
                encoding = keepDepth > 0 ? in.captured(0) : null;
                return;
            }
        } else {
            in.readLength(constructed);
            if (tagClass != UNIVERSAL) {
                value = constructed ? (Object) readList(in, depth) : in.readContents();
            } else if (constructed) {
                value = readConstructed(in, number, depth);
            } else {
                value = readPrimitive(in, number);
            }
        }
        encoding = in.capturing() && !implicit ? in.captured(0) : null;
    }

    private void readIdentifier(DerInputStream in) throws IOException {
        int first = in.readHeaderByte();
        constructed = (first & 0x20) != 0;
        int number = first & 0x1F;
        if (number == 31) {
            number = 0;
            int b;
            do {
                b = in.readHeaderByte();
                if ((number & 0xFF800000) != 0) {
                    throw new IOException("Invalid encoding (tag number too large)");
                }
                number = (number << 7) | (b & 0x7F);
            } while ((b & 0x80) != 0);
        }
        tag = ((first & 0xC0) << 24) | number;
    }

    /** After the one element of an explicit tag of indefinite length: its end-of-contents. */
    private static void endIndefinite(DerInputStream in) throws IOException {
        if (in.isIndefinite() && !in.atEndOfContents()) {
            throw new IOException("Invalid encoding (missing end of contents)");
        }
    }

    private Vector readList(DerInputStream in, int depth) throws IOException {
        Vector list = new Vector();
        while (!in.atEndOfContents()) {
            list.addElement(new Asn1Object(in, nestedKeepDepth(), implicitHint, NO_TAG, false,
                                           depth + 1));
        }
        return list;
    }

    /** The concatenated values of the parts of a constructed string. */
    private byte[] readParts(DerInputStream in, int number, int depth) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream(32);
        while (!in.atEndOfContents()) {
            Asn1Object part = new Asn1Object(in, nestedKeepDepth(), implicitHint, NO_TAG, false,
                                             depth + 1);
            if (number == BIT_STRING && part.tag != BIT_STRING) {
                throw new IOException("Constructed bit string must consist of bit strings: "
                                      + part.tag);
            }
            if (!(part.value instanceof byte[])) {
                throw new IOException("Invalid encoding as constructed for type " + number);
            }
            byte[] bytes = (byte[]) part.value;
            out.write(bytes, 0, bytes.length);
        }
        return out.toByteArray();
    }

    private Object readConstructed(DerInputStream in, int number, int depth)
            throws IOException {
        switch (number) {
        case 8: case 11: case 29: case 14: case 15: case SEQUENCE: case SET:
            return readList(in, depth);
        case BIT_STRING: case OCTET_STRING: case OBJECT_DESCRIPTOR: case UTF8_STRING:
        case 18: case 19: case 20: case 21: case 22: case 25: case 26: case 27:
        case UTC_TIME: case GENERALIZED_TIME: case UNIVERSAL_STRING: case BMP_STRING:
            return readParts(in, number, depth);
        default:
            if (number > 30) {
                return readList(in, depth);
            }
            throw new IOException("Invalid encoding as constructed for type " + number);
        }
    }

    private Object readPrimitive(DerInputStream in, int number) throws IOException {
        switch (number) {
        case BOOLEAN: {
            byte[] b = in.readContents();
            if (b.length == 0) {
                throw new IOException("Invalid encoding (EOF)!");
            }
            if (b.length > 1) {
                throw new IOException("Invalid boolean encoding");
            }
            return b[0] != 0 ? Boolean.TRUE : Boolean.FALSE;
        }
        case INTEGER: case ENUMERATED:
            return new BigInt(1, in.readContents());
        case BIT_STRING: {
            byte[] b = in.readContents();
            int unused = b.length == 0 ? 0 : b[0];
            if (b.length == 0 || unused < 0 || unused > 7) {
                throw new IOException("Unused bits must be between 0 and 7");
            }
            byte[] bits = new byte[b.length - 1];
            System.arraycopy(b, 1, bits, 0, bits.length);
            if (bits.length > 0) {
                bits[bits.length - 1] &= (byte) (0xFF << unused);
            }
            return bits;
        }
        case NULL:
            if (in.readContents().length != 0) {
                throw new IOException("Invalid NULL encoding!");
            }
            return "NULL";
        case OBJECT_ID: case RELATIVE_OID:
            return readOid(in.readContents(), number == RELATIVE_OID);
        case OCTET_STRING:
            return in.readContents();
        case OBJECT_DESCRIPTOR: case UTF8_STRING:
        case 18: case 19: case 20: case 21: case 22: case 25: case 26: case 27:
        case UNIVERSAL_STRING: case BMP_STRING:
            return readString(in.readContents(), number);
        case UTC_TIME: case GENERALIZED_TIME:
            return Asn1Time.parse(CryptoUtil.bytesToAscii(in.readContents()),
                                  number == GENERALIZED_TIME);
        case 9: case 14: case 15:
            return in.readContents();
        default:
            if (number > 30) {
                return in.readContents();
            }
            throw new IOException("Invalid encoding as primitive for type " + number);
        }
    }

    private static String readOid(byte[] b, boolean relative) throws IOException {
        if (!relative && b.length == 0) {
            throw new IOException("Invalid encoding (EOF)!");
        }
        StringBuffer text = new StringBuffer(32);
        boolean first = !relative;
        int i = 0;
        while (i < b.length) {
            long arc = 0;
            int c;
            do {
                if (i >= b.length || (arc & 0xFF00000000000000L) != 0) {
                    throw new IOException("Invalid encoding (object identifier)");
                }
                c = b[i++];
                arc = (arc << 7) | (c & 0x7F);
            } while ((c & 0x80) != 0);
            if (first) {
                // 40 * first arc + second arc; under the first arc 2 the second has no
                // bound, so this subidentifier may take several bytes.
                text.append(arc < 40 ? "0." + arc : arc < 80 ? "1." + (arc - 40) : "2." + (arc - 80));
                first = false;
            } else {
                text.append('.').append(arc);
            }
        }
        return text.toString();
    }

    private static String readString(byte[] b, int number) throws IOException {
        switch (number) {
        case UTF8_STRING:
            return CryptoUtil.utf8ToString(b);
        case UNIVERSAL_STRING: {
            if (b.length % 4 != 0) {
                throw new IOException("Invalid length for universal string: " + b.length);
            }
            char[] c = new char[b.length / 4];
            for (int i = 0; i < c.length; i++) {
                c[i] = (char) (((b[4 * i + 2] & 0xFF) << 8) | (b[4 * i + 3] & 0xFF));
            }
            return new String(c);
        }
        case BMP_STRING: {
            if (b.length % 2 != 0) {
                throw new IOException("Invalid length for bmp string: " + b.length);
            }
            char[] c = new char[b.length / 2];
            for (int i = 0; i < c.length; i++) {
                c[i] = (char) (((b[2 * i] & 0xFF) << 8) | (b[2 * i + 1] & 0xFF));
            }
            return new String(c);
        }
        case OBJECT_DESCRIPTOR:
        case 18: case 19: case 20: case 21: case 22: case 25: case 26: case 27:
            return CryptoUtil.bytesToAscii(b);
        default:
            throw new IOException("Unknown string type " + number);
        }
    }

    /** The algorithm or attribute name of an object identifier; other texts pass unchanged. */
    public static String oidName(String text) {
        if (text.startsWith("0.") || text.startsWith("1.") || text.startsWith("2.")) {
            String name = (String) NAMES.get(text);
            if (name != null) {
                return name;
            }
        }
        return text;
    }

    public int getTag() {
        return tag;
    }

    public boolean isConstructed() {
        return constructed;
    }

    public Object getValue() {
        return value;
    }

    public BigInt getBigInt() throws IOException {
        if (!(value instanceof BigInt)) {
            throw new IOException("Not a integer type: " + tag);
        }
        return (BigInt) value;
    }

    public int getInt() throws IOException {
        BigInt v = getBigInt();
        if (v.bitLength() > 30) {
            throw new IOException("Integer too large");
        }
        return v.intValue();
    }

    public byte[] getBytes() throws IOException {
        if (!(value instanceof byte[])) {
            throw new IOException("Not a byte[] type: " + tag);
        }
        return (byte[]) value;
    }

    public Vector getComponents() throws IOException {
        if (!(value instanceof Vector)) {
            throw new IOException("Not a structured type: " + tag);
        }
        return (Vector) value;
    }

    public Asn1Object getComponent(int index) throws IOException {
        Vector list = getComponents();
        if (index < 0 || index >= list.size()) {
            throw new IOException("Invalid index " + index);
        }
        return (Asn1Object) list.elementAt(index);
    }

    public int getComponentCount() throws IOException {
        return getComponents().size();
    }

    public Date getDate() throws IOException {
        if (!(value instanceof Date)) {
            throw new IOException("Not a date type: " + tag);
        }
        return (Date) value;
    }

    public boolean getBoolean() throws IOException {
        if (!(value instanceof Boolean)) {
            throw new IOException("Not a boolean type: " + tag);
        }
        return ((Boolean) value).booleanValue();
    }

    public String getString() throws IOException {
        if (!(value instanceof String)) {
            throw new IOException("Not a string type: " + tag);
        }
        return (String) value;
    }

    public String getOid() throws IOException {
        if ((tag != OBJECT_ID && tag != RELATIVE_OID) || !(value instanceof String)) {
            throw new IOException("Not an object id: " + tag);
        }
        return (String) value;
    }

    /** The identifier of an AlgorithmIdentifier SEQUENCE. */
    public String getAlgorithmOid() throws IOException {
        if (tag != SEQUENCE) {
            throw new IOException("Not an AlgorithmID: " + tag);
        }
        return getComponent(0).getOid();
    }

    /** The element inside an explicitly tagged context-specific element, opened once. */
    public Asn1Object getExplicit() throws IOException {
        if (value instanceof Asn1Object) {
            return (Asn1Object) value;
        }
        if ((tag & CLASS_MASK) != CONTEXT || !constructed || !(value instanceof byte[])) {
            throw new IOException("Not an explicit con spec: " + tag);
        }
        DerInputStream in = new DerInputStream(new ByteArrayInputStream((byte[]) value));
        in.readLength(true);
        Asn1Object inner = new Asn1Object(in, nestedKeepDepth(), implicitHint, NO_TAG, false, 0);
        endIndefinite(in);
        value = inner;
        return inner;
    }

    /** The raw value of a context-specific element read again as the given universal type. */
    public Asn1Object getImplicit(int universalTag) throws IOException {
        if ((tag & CLASS_MASK) != CONTEXT || !(value instanceof byte[])) {
            throw new IOException("Not an implicit con spec: " + tag);
        }
        Asn1Object inner = new Asn1Object(new ByteArrayInputStream((byte[]) value), keepDepth,
                                          implicitHint, universalTag & NUMBER_MASK,
                                          constructed, 0);
        value = inner;
        return inner;
    }

    /** The received encoding, or the encoding made now and kept. */
    public byte[] getEncoded() {
        if (encoding == null) {
            try {
                encoding = encode();
            } catch (IOException e) {
                throw new RuntimeException(e.toString());
            }
        }
        return encoding;
    }

    public int hashCode() {
        return CryptoUtil.hashBytes(getEncoded());
    }

    public boolean equals(Object o) {
        return o instanceof Asn1Object
            && CryptoUtil.equalArrays(getEncoded(), ((Asn1Object) o).getEncoded());
    }

    private byte[] encode() throws IOException {
        ByteArrayOutputStream contents = new ByteArrayOutputStream(32);
        int number = tag & NUMBER_MASK;
        int tagClass = tag & CLASS_MASK;
        boolean withLength = true;
        if (tagClass == CONTEXT) {
            if (value instanceof Asn1Object) {
                Asn1Object inner = (Asn1Object) value;
                constructed = !inner.implicit || inner.constructed;
                write(contents, inner.getEncoded());
            } else {
                write(contents, (byte[]) value);
                withLength = false;
            }
        } else if (tagClass != UNIVERSAL) {
            encodeRawOrList(contents);
        } else {
            switch (number) {
            case BOOLEAN:
                contents.write(((Boolean) value).booleanValue() ? 0xFF : 0x00);
                break;
            case INTEGER: case ENUMERATED:
                write(contents, ((BigInt) value).toByteArray(true));
                break;
            case BIT_STRING:
                constructed = false;
                encodeBitString(contents, (byte[]) value);
                break;
            case NULL:
                break;
            case OBJECT_ID:
                encodeOid(contents, (String) value);
                break;
            case RELATIVE_OID:
                encodeRelativeOid(contents, (String) value);
                break;
            case OCTET_STRING: case OBJECT_DESCRIPTOR: case UTF8_STRING:
            case 18: case 19: case 20: case 21: case 22: case 25: case 26: case 27:
            case UTC_TIME: case GENERALIZED_TIME: case UNIVERSAL_STRING: case BMP_STRING:
                constructed = false;
                encodeString(contents, number);
                break;
            case 8: case 11: case 29: case SEQUENCE: case SET:
                encodeList(contents);
                break;
            default:
                encodeRawOrList(contents);
                break;
            }
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream(contents.size() + 8);
        if (!implicit) {
            writeIdentifier(out);
            if (withLength) {
                writeLength(out, contents.size());
            }
        }
        write(out, contents.toByteArray());
        return out.toByteArray();
    }

    private static void write(ByteArrayOutputStream out, byte[] bytes) {
        out.write(bytes, 0, bytes.length);
    }

    private void writeIdentifier(ByteArrayOutputStream out) {
        int first = ((tag & CLASS_MASK) >>> 24) | (constructed ? 0x20 : 0);
        int number = tag & NUMBER_MASK;
        if (number <= 30) {
            out.write(first | number);
            return;
        }
        out.write(first | 0x1F);
        writeBase128(out, number);
    }

    private static void writeLength(ByteArrayOutputStream out, int length) {
        if (length < 0x80) {
            out.write(length);
            return;
        }
        int count = length < 0x10000 ? 2 : length < 0x1000000 ? 3 : 4;
        out.write(0x80 | count);
        for (int i = count - 1; i >= 0; i--) {
            out.write(length >>> (8 * i));
        }
    }

    private static void writeBase128(ByteArrayOutputStream out, long v) {
        int groups = 1;
        while (groups < 10 && (v >>> (7 * groups)) != 0) {
            groups++;
        }
        for (int i = groups - 1; i >= 0; i--) {
            int bits = (int) (v >>> (7 * i)) & 0x7F;
            out.write(i > 0 ? bits | 0x80 : bits);
        }
    }

    private void encodeRawOrList(ByteArrayOutputStream out) throws IOException {
        if (constructed) {
            encodeList(out);
        } else {
            write(out, (byte[]) value);
        }
    }

    private void encodeList(ByteArrayOutputStream out) {
        constructed = true;
        Vector list = (Vector) value;
        for (int i = 0; i < list.size(); i++) {
            write(out, ((Asn1Object) list.elementAt(i)).getEncoded());
        }
    }

    private static void encodeBitString(ByteArrayOutputStream out, byte[] bits) {
        int n = bits.length;
        while (n > 0 && bits[n - 1] == 0) {
            n--;
        }
        int unused = 0;
        if (n > 0) {
            while (((bits[n - 1] >> unused) & 1) == 0) {
                unused++;
            }
        }
        out.write(unused);
        out.write(bits, 0, n);
    }

    private static void encodeOid(ByteArrayOutputStream out, String text) {
        long[] arcs = arcs(text, 0, text);
        if (arcs.length < 2 || arcs[0] > 2 || (arcs[0] < 2 && arcs[1] > 39)
            || arcs[1] > Long.MAX_VALUE / 2) {
            throw new RuntimeException("Invalid ObjectID " + text);
        }
        writeBase128(out, 40 * arcs[0] + arcs[1]);
        for (int i = 2; i < arcs.length; i++) {
            writeBase128(out, arcs[i]);
        }
    }

    private static void encodeRelativeOid(ByteArrayOutputStream out, String text) {
        if (!text.startsWith(".")) {
            throw new RuntimeException("Invalid relative oid: " + text);
        }
        long[] arcs = arcs(text, 1, text);
        for (int i = 0; i < arcs.length; i++) {
            writeBase128(out, arcs[i]);
        }
    }

    /** The decimal arcs of a dotted text from the given offset; invalid ones are refused. */
    private static long[] arcs(String text, int from, String whole) {
        CharTokenizer tokens = new CharTokenizer(text.substring(from), '.');
        long[] arcs = new long[tokens.countTokens()];
        try {
            for (int i = 0; i < arcs.length; i++) {
                arcs[i] = Long.parseLong(tokens.nextToken());
                if (arcs[i] < 0) {
                    throw new NumberFormatException();
                }
            }
        } catch (RuntimeException e) {
            throw new RuntimeException(from == 0 ? "Invalid ObjectID " + whole
                                                 : "Invalid relative oid: " + whole);
        }
        return arcs;
    }

    private void encodeString(ByteArrayOutputStream out, int number) throws IOException {
        if (value instanceof byte[]) {
            write(out, (byte[]) value);
            return;
        }
        if (number == UTC_TIME || number == GENERALIZED_TIME) {
            write(out, CryptoUtil.asciiToBytes(Asn1Time.format((Date) value,
                                                                number == GENERALIZED_TIME)));
            return;
        }
        String text = (String) value;
        switch (number) {
        case UTF8_STRING:
            write(out, CryptoUtil.stringToUtf8(text));
            break;
        case UNIVERSAL_STRING:
            for (int i = 0; i < text.length(); i++) {
                char c = text.charAt(i);
                out.write(0);
                out.write(0);
                out.write(c >> 8);
                out.write(c);
            }
            break;
        case BMP_STRING:
            for (int i = 0; i < text.length(); i++) {
                char c = text.charAt(i);
                out.write(c >> 8);
                out.write(c);
            }
            break;
        default:
            write(out, CryptoUtil.asciiToBytes(text));
            break;
        }
    }
}
