package java.lang;

import com.vorx.io.CharConv;
import java.io.UnsupportedEncodingException;

/**
 * An immutable sequence of UTF-16 characters.
 *
 * The address of character i is the address of value (0 when value is null) plus offset
 * plus 2i: a heap string's offset counts the array header, and a string of the class image
 * has no array and an absolute offset into the image's character area. Strings share
 * arrays; an array a string uses is never written again.
 */
public final class String {
    /** Bytes before the first element of an array. */
    static final int ARRAY_HEADER = 16;

    private char[] value;
    private int offset;
    private int count;
    private String internNext;
    private byte interned;
    private byte imageFlag;

    private static String[] imageInternTable;
    private static String[] internTable;
    /** Whether the default encoding is ISO-8859-1: 0 not yet known, 1 yes, 2 no. */
    private static byte latin1Default;

    static {
        initStatics();
    }

    public String() {
    }

    public String(String original) {
        value = original.value;
        offset = original.offset;
        count = original.count;
    }

    public String(char[] value) {
        this(value, 0, value.length);
    }

    public String(char[] value, int offset, int count) {
        if (offset < 0 || count < 0 || offset > value.length - count) {
            throw new StringIndexOutOfBoundsException();
        }
        char[] copy = new char[count];
        System.arraycopy(value, offset, copy, 0, count);
        initShared(copy, 0, count);
    }

    public String(byte[] bytes) {
        this(bytes, 0, bytes.length);
    }

    public String(byte[] bytes, int off, int len) {
        checkByteRange(bytes, off, len);
        char[] chars = defaultIsLatin1() ? decodeLatin1(bytes, off, len)
                : CharConv.getDefault().decode(bytes, off, len);
        initShared(chars, 0, chars.length);
    }

    public String(byte[] bytes, String enc) throws UnsupportedEncodingException {
        this(bytes, 0, bytes.length, enc);
    }

    public String(byte[] bytes, int off, int len, String enc)
            throws UnsupportedEncodingException {
        checkByteRange(bytes, off, len);
        CharConv converter = converterFor(enc);
        char[] chars = converter == null ? decodeLatin1(bytes, off, len)
                : converter.decode(bytes, off, len);
        initShared(chars, 0, chars.length);
    }

    public String(StringBuffer buffer) {
        this(buffer.toString());
    }

    /** A string over characters 0 .. count - 1 of a heap array (StringBuffer.toString). */
    String(char[] value, int count) {
        this.value = value;
        this.offset = ARRAY_HEADER;
        this.count = count;
    }

    /** A string over characters offset .. offset + count - 1 of value, or over an address. */
    String(char[] value, int offset, int count, boolean shared) {
        initShared(value, offset, count);
    }

    void initShared(char[] value, int offset, int count) {
        this.value = value;
        this.offset = value != null ? 2 * offset + ARRAY_HEADER : offset;
        this.count = count;
    }

    static void initStatics() {
        imageInternTable = imageInternTable();
        resetInternTable();
    }

    /** Installs a new empty run-time intern table. */
    static void resetInternTable() {
        internTable = new String[64];
    }

    /**
     * True when "microedition.encoding" is absent or names ISO-8859-1: then the byte
     * conversions without an encoding name map bytes and characters directly.
     */
    private static boolean defaultIsLatin1() {
        if (latin1Default == 0) {
            String name = CharConv.normalizeName(System.getProperty("microedition.encoding"));
            latin1Default = (byte) (name == null || name.equals("ISO88591") ? 1 : 2);
        }
        return latin1Default == 1;
    }

    /** The converter of an encoding name, or null for ISO-8859-1, which maps directly. */
    private static CharConv converterFor(String enc) throws UnsupportedEncodingException {
        if ("ISO88591".equals(CharConv.normalizeName(enc))) {
            return null;
        }
        return CharConv.forName(enc);
    }

    private static void checkByteRange(byte[] bytes, int off, int len) {
        if (off < 0 || len < 0 || off > bytes.length - len) {
            throw new StringIndexOutOfBoundsException();
        }
    }

    private static char[] decodeLatin1(byte[] bytes, int off, int len) {
        char[] chars = new char[len];
        for (int i = 0; i < len; i++) {
            chars[i] = (char) (bytes[off + i] & 0xFF);
        }
        return chars;
    }

    private byte[] encodeLatin1() {
        byte[] bytes = new byte[count];
        for (int i = 0; i < count; i++) {
            char c = at(i);
            bytes[i] = (byte) (c < 256 ? c : '?');
        }
        if (((ARRAY_HEADER + count) & 31) != 0) {
            terminateInSlack(bytes);
        }
        return bytes;
    }

    // Character access. Every operation reads characters through at() or copyTo(); the
    // searches and the hash read a heap string's array directly, from index first().

    /** The index of the first character in value (heap strings only). */
    private int first() {
        return (offset - ARRAY_HEADER) >> 1;
    }

    private char at(int i) {
        char[] v = value;
        if (v != null) {
            return v[((offset - ARRAY_HEADER) >> 1) + i];
        }
        return imageChar(offset + 2 * i);
    }

    /** Copies characters begin .. begin + n - 1 to dst from index dstBegin. */
    private void copyTo(int begin, int n, char[] dst, int dstBegin) {
        if (value != null) {
            System.arraycopy(value, ((offset - ARRAY_HEADER) >> 1) + begin, dst, dstBegin, n);
        } else if (n != 0) {
            if (dstBegin < 0 || n < 0 || dstBegin > dst.length - n) {
                throw new ArrayIndexOutOfBoundsException();
            }
            copyImageChars(offset + 2 * begin, dst, dstBegin, n);
        }
    }

    private String sharedRange(int begin, int n) {
        String s = new String();
        s.value = value;
        s.offset = offset + 2 * begin;
        s.count = n;
        return s;
    }

    public int length() {
        return count;
    }

    public char charAt(int index) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        return at(index);
    }

    public void getChars(int srcBegin, int srcEnd, char[] dst, int dstBegin) {
        if (srcBegin < 0) {
            throw new StringIndexOutOfBoundsException();
        }
        if (srcEnd > count) {
            throw new StringIndexOutOfBoundsException();
        }
        if (srcBegin > srcEnd) {
            throw new StringIndexOutOfBoundsException();
        }
        copyTo(srcBegin, srcEnd - srcBegin, dst, dstBegin);
    }

    public byte[] getBytes(String enc) throws UnsupportedEncodingException {
        CharConv converter = converterFor(enc);
        return converter == null ? encodeLatin1() : encodeWith(converter);
    }

    public byte[] getBytes() {
        return defaultIsLatin1() ? encodeLatin1() : encodeWith(CharConv.getDefault());
    }

    /** The converter encodes the string's own characters; an image string's are copied. */
    private byte[] encodeWith(CharConv converter) {
        if (value == null) {
            char[] chars = new char[count];
            copyTo(0, count, chars, 0);
            return converter.encode(chars, 0, count, true);
        }
        return converter.encode(value, (offset - ARRAY_HEADER) >> 1, count, true);
    }

    public boolean equals(Object anObject) {
        if (this == anObject) {
            return true;
        }
        if (!(anObject instanceof String)) {
            return false;
        }
        String other = (String) anObject;
        int n = count;
        if (other.count != n) {
            return false;
        }
        for (int i = 0; i < n; i++) {
            if (at(i) != other.at(i)) {
                return false;
            }
        }
        return true;
    }

    public boolean equalsIgnoreCase(String anotherString) {
        return anotherString != null && anotherString.count == count
                && regionMatches(true, 0, anotherString, 0, count);
    }

    public int compareTo(String anotherString) {
        int n = Math.min(count, anotherString.count);
        for (int i = 0; i < n; i++) {
            char a = at(i);
            char b = anotherString.at(i);
            if (a != b) {
                return a - b;
            }
        }
        return count - anotherString.count;
    }

    public boolean regionMatches(int toffset, String other, int ooffset, int len) {
        return regionMatches(false, toffset, other, ooffset, len);
    }

    public boolean regionMatches(boolean ignoreCase, int toffset, String other, int ooffset,
            int len) {
        // The ends are compared as longs: count - len overflows for a len near
        // Integer.MIN_VALUE. Offsets are checked also when there is nothing to compare.
        if (toffset < 0 || ooffset < 0 || toffset > (long) count - len
                || ooffset > (long) other.count - len) {
            return false;
        }
        for (int i = 0; i < len; i++) {
            char a = at(toffset + i);
            char b = other.at(ooffset + i);
            if (a != b && !(ignoreCase && Character.toUpperCase(a) == Character.toUpperCase(b))) {
                return false;
            }
        }
        return true;
    }

    public boolean startsWith(String prefix, int toffset) {
        int n = prefix.count;
        if (toffset < 0 || toffset > count - n) {
            return false;
        }
        return matchesAt(toffset, prefix, 0, n);
    }

    public boolean startsWith(String prefix) {
        return startsWith(prefix, 0);
    }

    public boolean endsWith(String suffix) {
        return startsWith(suffix, count - suffix.count);
    }

    public int hashCode() {
        int h = 0;
        char[] v = value;
        if (v != null) {
            int i = first();
            for (int end = i + count; i < end; i++) {
                h = 31 * h + v[i];
            }
        } else {
            for (int i = 0, n = count; i < n; i++) {
                h = 31 * h + at(i);
            }
        }
        return h;
    }

    public int indexOf(int ch) {
        return indexOf(ch, 0);
    }

    public int indexOf(int ch, int fromIndex) {
        if (fromIndex < 0) {
            fromIndex = 0;
        }
        char[] v = value;
        if (v != null) {
            int first = first();
            for (int i = first + fromIndex, end = first + count; i < end; i++) {
                if (v[i] == ch) {
                    return i - first;
                }
            }
            return -1;
        }
        for (int i = fromIndex, n = count; i < n; i++) {
            if (at(i) == ch) {
                return i;
            }
        }
        return -1;
    }

    public int lastIndexOf(int ch) {
        return lastIndexOf(ch, count - 1);
    }

    public int lastIndexOf(int ch, int fromIndex) {
        for (int i = Math.min(fromIndex, count - 1); i >= 0; i--) {
            if (at(i) == ch) {
                return i;
            }
        }
        return -1;
    }

    public int indexOf(String str) {
        return indexOf(str, 0);
    }

    public int indexOf(String str, int fromIndex) {
        int n = str.count;
        if (fromIndex < 0) {
            fromIndex = 0;
        }
        if (fromIndex >= count) {
            return count == 0 && fromIndex == 0 && n == 0 ? 0 : -1;
        }
        if (n == 0) {
            return fromIndex;
        }
        char head = str.at(0);
        int last = count - n;
        for (int i = indexOf(head, fromIndex); i >= 0 && i <= last; i = indexOf(head, i + 1)) {
            if (matchesAt(i, str, 1, n - 1)) {
                return i;
            }
        }
        return -1;
    }

    /** True when the n characters of this string from at + start equal those of s from start. */
    private boolean matchesAt(int at, String s, int start, int n) {
        char[] v = value;
        char[] w = s.value;
        if (v != null && w != null) {
            int i = first() + at + start;
            int j = s.first() + start;
            for (int end = i + n; i < end; i++, j++) {
                if (v[i] != w[j]) {
                    return false;
                }
            }
            return true;
        }
        for (int k = start; k < start + n; k++) {
            if (at(at + k) != s.at(k)) {
                return false;
            }
        }
        return true;
    }

    public String substring(int beginIndex) {
        return substring(beginIndex, count);
    }

    public String substring(int beginIndex, int endIndex) {
        if (beginIndex < 0) {
            throw new StringIndexOutOfBoundsException();
        }
        if (endIndex > count) {
            throw new StringIndexOutOfBoundsException();
        }
        if (beginIndex > endIndex) {
            throw new StringIndexOutOfBoundsException();
        }
        if (beginIndex == 0 && endIndex == count) {
            return this;
        }
        return sharedRange(beginIndex, endIndex - beginIndex);
    }

    public String concat(String str) {
        int n = str.count;
        if (n == 0) {
            return this;
        }
        char[] chars = new char[count + n];
        copyTo(0, count, chars, 0);
        str.copyTo(0, n, chars, count);
        return new String(chars, 0, chars.length, true);
    }

    public String replace(char oldChar, char newChar) {
        int first = indexOf(oldChar, 0);
        if (first < 0) {
            return this;
        }
        char[] chars = new char[count];
        copyTo(0, count, chars, 0);
        for (int i = first; i < count; i++) {
            if (chars[i] == oldChar) {
                chars[i] = newChar;
            }
        }
        return new String(chars, 0, count, true);
    }

    public String toLowerCase() {
        return convertCase(false);
    }

    public String toUpperCase() {
        return convertCase(true);
    }

    // This string with every character in the one case; the string itself when no character
    // changes (a character without case, such as '-' or a digit, keeps the string too: header
    // names and keys are mostly lower case already).
    private String convertCase(boolean upper) {
        int run = 0;
        while (run < count) {
            char c = at(run);
            if (converted(c, upper) != c) {
                break;
            }
            run++;
        }
        if (run == count) {
            return this;
        }
        char[] chars = new char[count];
        copyTo(0, count, chars, 0);
        for (int i = run; i < count; i++) {
            chars[i] = converted(chars[i], upper);
        }
        return new String(chars, 0, count, true);
    }

    // The character in the one case; ASCII without a call.
    private static char converted(char c, boolean upper) {
        if (c < 0x80) {
            if (upper) {
                return c >= 'a' && c <= 'z' ? (char) (c - 0x20) : c;
            }
            return c >= 'A' && c <= 'Z' ? (char) (c + 0x20) : c;
        }
        return upper ? Character.toUpperCase(c) : Character.toLowerCase(c);
    }

    public String trim() {
        int begin = 0;
        int end = count;
        while (begin < end && at(begin) <= ' ') {
            begin++;
        }
        while (end > begin && at(end - 1) <= ' ') {
            end--;
        }
        return substring(begin, end);
    }

    public String toString() {
        return this;
    }

    public char[] toCharArray() {
        char[] chars = new char[count];
        copyTo(0, count, chars, 0);
        return chars;
    }

    public String intern() {
        return findInterned(this, true);
    }

    /**
     * The interned string equal to s, looked up in the image's table and then in the
     * run-time table; when there is none and add is set, s (or, for an ordinary heap
     * string, a pinned copy of it) joins the run-time table.
     */
    static String findInterned(String s, boolean add) {
        if (s.interned == 1) {
            return s;
        }
        int h = s.hashCode();
        String found = findInBucket(imageInternTable[h & (imageInternTable.length - 1)], s);
        if (found == null) {
            found = findInBucket(internTable[h & (internTable.length - 1)], s);
        }
        if (found != null || !add) {
            return found;
        }
        if (isMovable(s)) {
            pinNextAllocation();
            String copy = new String();
            copy.value = s.value;
            copy.offset = s.offset;
            copy.count = s.count;
            s = copy;
        }
        int bucket = h & (internTable.length - 1);
        s.internNext = internTable[bucket];
        internTable[bucket] = s;
        s.interned = 1;
        return s;
    }

    private static String findInBucket(String chain, String s) {
        for (String e = chain; e != null; e = e.internNext) {
            if (e.count == s.count && e.compareTo(s) == 0) {
                return e;
            }
        }
        return null;
    }

    /** The characters in modified UTF-8, without length prefix or terminator. */
    byte[] toModifiedUtf8() {
        int length = 0;
        for (int i = 0; i < count; i++) {
            char c = at(i);
            length += c >= 1 && c <= 0x7F ? 1 : c <= 0x7FF ? 2 : 3;
        }
        byte[] bytes = new byte[length];
        int j = 0;
        for (int i = 0; i < count; i++) {
            char c = at(i);
            if (c >= 1 && c <= 0x7F) {
                bytes[j++] = (byte) c;
            } else if (c <= 0x7FF) {
                bytes[j++] = (byte) (0xC0 | (c >> 6 & 0x1F));
                bytes[j++] = (byte) (0x80 | (c & 0x3F));
            } else {
                bytes[j++] = (byte) (0xE0 | (c >> 12));
                bytes[j++] = (byte) (0x80 | (c >> 6 & 0x3F));
                bytes[j++] = (byte) (0x80 | (c & 0x3F));
            }
        }
        return bytes;
    }

    public static String valueOf(Object obj) {
        return obj == null ? "null" : obj.toString();
    }

    public static String valueOf(char[] data) {
        return new String(data);
    }

    public static String valueOf(char[] data, int offset, int count) {
        return new String(data, offset, count);
    }

    public static String valueOf(boolean b) {
        return b ? "true" : "false";
    }

    public static String valueOf(char c) {
        char[] chars = new char[1];
        chars[0] = c;
        return new String(chars, 0, 1, true);
    }

    public static String valueOf(int i) {
        return Integer.toString(i, 10);
    }

    public static String valueOf(long l) {
        return Long.toString(l, 10);
    }

    public static String valueOf(float f) {
        return Float.toString(f);
    }

    public static String valueOf(double d) {
        return Double.toString(d);
    }

    /** String.valueOf(obj) followed by the text of str. */
    static String valueOfConcat(Object obj, String str) {
        return new StringBuffer(valueOf(obj)).append(str).toString();
    }

    /** The character at an absolute address (characters of the class image). */
    private static native char imageChar(int address);

    /** Copies n characters from an absolute address into dst from index dstBegin. */
    private static native void copyImageChars(int address, char[] dst, int dstBegin, int n);

    /** The image's intern table (2048 buckets). */
    private static native String[] imageInternTable();

    /** True for an ordinary heap object: neither an image object nor a pinned one. */
    private static native boolean isMovable(Object obj);

    /** Makes the heap's next allocation a pinned one. */
    private static native void pinNextAllocation();

    /**
     * Stores a zero byte just past the last element of bytes, in the slack of its last heap
     * granule, so that natives can read the array as a terminated byte string.
     */
    private static native void terminateInSlack(byte[] bytes);
}
