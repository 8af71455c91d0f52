package com.vorx.io;

import com.vorx.util.ProgressListener;
import com.vorx.util.StringUtil;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * A JAR (ZIP archive) read through its central directory: one disk, entries stored or
 * deflated, no ZIP64, no encryption. Names, sizes and CRCs come from the directory only; a
 * local header is read for its signature, its method and the lengths that lead to the data.
 * The JarFile owns its source: closing it closes the source.
 */
public class JarFile {
    private static final int END_SIGNATURE = 0x06054b50;
    private static final int DIRECTORY_SIGNATURE = 0x02014b50;
    private static final int LOCAL_SIGNATURE = 0x04034b50;
    private static final int END_RECORD_SIZE = 22;
    private static final int DIRECTORY_RECORD_SIZE = 46;
    private static final int LOCAL_HEADER_SIZE = 30;
    private static final int MAX_COMMENT = 65535;
    private static final int SCAN_WINDOW = 1024;
    private static final int STORED = 0;
    private static final int DEFLATED = 8;
    private static final int COPY_BUFFER_SIZE = 4096;
    /** Deflated entries of this size or more stay deflated in the load-optimised copy. */
    private static final int STORE_LIMIT = 1048576;
    /**
     * Archives come from anyone. More entries than this, a larger directory, or an entry read
     * whole larger than the heap could hold, is refused before anything is allocated for it.
     */
    private static final int MAX_ENTRIES = 8192;
    private static final int MAX_DIRECTORY_BYTES = 1048576;
    private static final int MAX_ENTRY_BYTES = 4 * 1048576;

    private SeekableInputStream source;
    private JarEntry[] entries;
    /** The device path of the archive when it was opened by path, else null. */
    private String path;

    /** A JarFile over source, whose directory is read at once. */
    public JarFile(SeekableInputStream source) throws IOException {
        setSource(source);
    }

    /**
     * Takes a new source (closing the previous one when it is another stream), forgets the
     * entries and reads the new source's directory; null leaves the JarFile without source.
     */
    public synchronized void setSource(SeekableInputStream newSource) throws IOException {
        if (source != null && source != newSource) {
            source.close();
        }
        source = newSource;
        path = null;
        entries = null;
        if (newSource != null) {
            entries = readDirectory(newSource);
        }
    }

    public synchronized void close() throws IOException {
        setSource(null);
    }

    /** The device path the archive was opened from (openPath), or null. */
    public String getPath() {
        return path;
    }

    /**
     * The entries in directory order; null when there is no source or the directory cannot
     * be read (the failure is printed).
     */
    public synchronized JarEntry[] entries() {
        if (entries == null && source != null) {
            try {
                entries = readDirectory(source);
            } catch (IOException e) {
                System.out.println(getClass().getName() + ": got exception: " + e);
                e.printStackTrace();
            }
        }
        return entries;
    }

    /**
     * The first entry in directory order named name, exactly or with only the ASCII
     * letters a-z folded; null when there is none.
     */
    public synchronized JarEntry findEntry(String name, boolean ignoreCase) {
        JarEntry[] all = entries();
        if (all == null) {
            return null;
        }
        for (int i = 0; i < all.length; i++) {
            String entryName = all[i].name;
            if (ignoreCase ? StringUtil.equalsIgnoreCaseAscii(entryName, name) : entryName.equals(name)) {
                return all[i];
            }
        }
        return null;
    }

    /**
     * A stream of the entry's bytes: a range of the source for a stored entry, the entry
     * inflated whole for a deflated one; null without source or for another object.
     */
    public synchronized InputStream getInputStream(Object entry) throws IOException {
        if (source == null || !(entry instanceof JarEntry)) {
            return null;
        }
        JarEntry e = (JarEntry) entry;
        if (e.method == STORED) {
            synchronized (source) {
                return source.subStream(checkedDataOffset(e), e.compressedSize);
            }
        }
        return new FastByteArrayInputStream(readEntryBytes(e, null, false));
    }

    /**
     * The entry's uncompressed bytes; out, when given, receives the data's offset in the
     * array (0) and its length. With check, their CRC-32 must be the directory's.
     */
    public synchronized byte[] readEntryBytes(JarEntry entry, int[] out, boolean check)
            throws IOException {
        if (source == null) {
            throw new IOException();
        }
        byte[] bytes;
        synchronized (source) {
            int offset = checkedDataOffset(entry);
            if (entry.method == STORED) {
                if (entry.compressedSize > MAX_ENTRY_BYTES) {
                    throw new IOException("Entry too large");
                }
                bytes = SeekableInputStream.readBytes(source, offset, entry.compressedSize);
            } else {
                // The most a deflate stream of the entry's size can inflate to: a directory
                // that claims more is damaged, and must not make us allocate it.
                long bound = (long) entry.compressedSize * 1032 + 1024;
                if (entry.size < 0 || entry.size > bound) {
                    throw new EOFException();
                }
                if (entry.size > MAX_ENTRY_BYTES) {
                    throw new IOException("Entry too large");
                }
                bytes = new byte[entry.size];
                InflateInputStream inflater =
                        new InflateInputStream(source.subStream(offset, entry.compressedSize));
                try {
                    SeekableInputStream.readFully(inflater, bytes, 0, bytes.length);
                } finally {
                    inflater.close();
                }
            }
        }
        if (out != null) {
            out[0] = 0;
            out[1] = bytes.length;
        }
        if (check && crc32(bytes, 0, bytes.length) != entry.crc) {
            throw new IOException("Bad File CRC");
        }
        return bytes;
    }

    /** The named entry as a stream; null when absent. */
    public synchronized InputStream getInputStreamByName(String name, boolean ignoreCase)
            throws IOException {
        JarEntry entry = findEntry(name, ignoreCase);
        return entry == null ? null : getInputStream(entry);
    }

    /** The named entry's bytes, CRC-checked; null when absent. */
    public synchronized byte[] readEntryBytesByName(String name, boolean ignoreCase, int[] out)
            throws IOException {
        JarEntry entry = findEntry(name, ignoreCase);
        return entry == null ? null : readEntryBytes(entry, out, true);
    }

    /** The named entry's bytes in an array of exactly its length; null when absent. */
    public synchronized byte[] readEntryFully(String name, boolean ignoreCase)
            throws IOException {
        return readEntryBytesByName(name, ignoreCase, null);
    }

    /** A JarFile over the device file at path, opened for reading. */
    public static JarFile openPath(String path) throws IOException {
        SeekableInputStream in = NativeFile.openInputStream(path, NativeFile.READ);
        if (in == null) {
            throw new IOException();
        }
        try {
            JarFile jar = new JarFile(in);
            jar.path = path;
            return jar;
        } catch (IOException e) {
            in.close();
            throw e;
        }
    }

    /** One entry of the JAR file at path; IOException when it has none of that name. */
    public static byte[] readEntryFromPath(String path, String name, boolean ignoreCase)
            throws IOException {
        return readOne(openPath(path), name, ignoreCase);
    }

    /** One entry of the JAR in stream; IOException when it has none of that name. */
    public static byte[] readEntryFromStream(SeekableInputStream stream, String name,
            boolean ignoreCase) throws IOException {
        return readOne(new JarFile(stream), name, ignoreCase);
    }

    private static byte[] readOne(JarFile jar, String name, boolean ignoreCase)
            throws IOException {
        try {
            byte[] bytes = jar.readEntryFully(name, ignoreCase);
            if (bytes == null) {
                throw new IOException();
            }
            return bytes;
        } finally {
            jar.close();
        }
    }

    /**
     * Writes the load-optimised copy of jar to out: every entry but the class files the
     * suite compiler took, in directory order, behind a bare local header (signature and
     * method only); deflated entries under 1 MB that save less than thresholdPercent
     * stored uncompressed, the others copied as they are; then a directory with the
     * source's names, CRCs and sizes. The listener hears 0-90 percent over the entries and
     * 90-100 over the directory; a false answer stops the copy (answer false, the output
     * partial).
     */
    public static boolean writeLoadOptimizedCopy(JarFile jar, OutputStream out,
            int thresholdPercent, ProgressListener listener) throws IOException {
        synchronized (jar) {
            JarEntry[] all = jar.entries();
            if (all == null || jar.source == null) {
                throw new IOException();
            }
            synchronized (jar.source) {
                return jar.writeCopy(all, out, thresholdPercent, listener);
            }
        }
    }

    private boolean writeCopy(JarEntry[] all, OutputStream out, int thresholdPercent,
            ProgressListener listener) throws IOException {
        byte[] buffer = new byte[COPY_BUFFER_SIZE];
        int written = 0;
        int kept = 0;
        for (int i = 0; i < all.length; i++) {
            JarEntry e = all[i];
            if (!e.classTaken) {
                e.storeInCopy = e.method == DEFLATED && thresholdPercent >= 0
                        && e.size < STORE_LIMIT
                        && (e.compressedSize == 0
                            || (int) (((long) e.size - e.compressedSize) * 100 / e.compressedSize)
                                < thresholdPercent);
                int method = e.storeInCopy ? STORED : e.method;
                e.newHeaderOffset = written;
                clear(buffer, LOCAL_HEADER_SIZE);
                putInt(buffer, 0, LOCAL_SIGNATURE);
                putShort(buffer, 8, method);
                out.write(buffer, 0, LOCAL_HEADER_SIZE);
                written += LOCAL_HEADER_SIZE;
                int offset = checkedDataOffset(e);
                if ((e.storeInCopy ? e.size : e.compressedSize)
                        > Integer.MAX_VALUE - COPY_BUFFER_SIZE - written) {
                    throw new IOException("Load-optimised copy too large");
                }
                InputStream data;
                int size;
                if (e.storeInCopy) {
                    data = new InflateInputStream(source.subStream(offset, e.compressedSize));
                    size = e.size;
                } else {
                    data = source.subStream(offset, e.compressedSize);
                    size = e.compressedSize;
                }
                try {
                    for (int left = size; left > 0; ) {
                        int n = left < COPY_BUFFER_SIZE ? left : COPY_BUFFER_SIZE;
                        SeekableInputStream.readFully(data, buffer, 0, n);
                        out.write(buffer, 0, n);
                        left -= n;
                    }
                } finally {
                    data.close();
                }
                written += size;
                kept++;
            }
            if (listener != null && !listener.progress(i * 90 / all.length)) {
                return false;
            }
        }
        int directoryStart = written;
        for (int i = 0; i < all.length; i++) {
            JarEntry e = all[i];
            if (!e.classTaken) {
                byte[] name = e.name.getBytes("UTF-8");
                clear(buffer, DIRECTORY_RECORD_SIZE);
                putInt(buffer, 0, DIRECTORY_SIGNATURE);
                putShort(buffer, 10, e.storeInCopy ? STORED : e.method);
                putInt(buffer, 16, e.crc);
                putInt(buffer, 20, e.storeInCopy ? e.size : e.compressedSize);
                putInt(buffer, 24, e.size);
                putShort(buffer, 28, name.length);
                putInt(buffer, 42, e.newHeaderOffset);
                out.write(buffer, 0, DIRECTORY_RECORD_SIZE);
                out.write(name, 0, name.length);
                written += DIRECTORY_RECORD_SIZE + name.length;
            }
            if (listener != null && !listener.progress(90 + i * 10 / all.length)) {
                return false;
            }
        }
        clear(buffer, END_RECORD_SIZE);
        putInt(buffer, 0, END_SIGNATURE);
        putShort(buffer, 8, kept);
        putShort(buffer, 10, kept);
        putInt(buffer, 12, written - directoryStart);
        putInt(buffer, 16, directoryStart);
        out.write(buffer, 0, END_RECORD_SIZE);
        return true;
    }

    private static void clear(byte[] b, int n) {
        for (int i = 0; i < n; i++) {
            b[i] = 0;
        }
    }

    private static void putShort(byte[] b, int at, int v) {
        b[at] = (byte) v;
        b[at + 1] = (byte) (v >> 8);
    }

    private static void putInt(byte[] b, int at, int v) {
        putShort(b, at, v);
        putShort(b, at + 2, v >> 16);
    }

    /** CRC-32 of the ZIP format (zlib's crc32 from 0) over bytes[offset..offset + length). */
    public static native int crc32(byte[] bytes, int offset, int length);

    /** The directory's entries; the directory, which lies before the end record, is read at once. */
    private static JarEntry[] readDirectory(SeekableInputStream in) throws IOException {
        int length = in.length();
        if (length < 0) {
            throw new IOException("Stream must have a known length!");
        }
        int end = findEndRecord(in, length);
        byte[] record = SeekableInputStream.readBytes(in, end, END_RECORD_SIZE);
        int count = u16(record, 10);
        int start = u32(record, 16);
        if (start < 0 || start > end) {
            throw new EOFException();
        }
        if (count > MAX_ENTRIES || end - start > MAX_DIRECTORY_BYTES) {
            throw new IOException("Too many entries");
        }
        byte[] directory = SeekableInputStream.readBytes(in, start, end - start);
        JarEntry[] list = new JarEntry[count];
        int kept = 0;
        int p = 0;
        for (int i = 0; i < count; i++) {
            if (p > directory.length - DIRECTORY_RECORD_SIZE) {
                throw new EOFException();
            }
            if (u32(directory, p) != DIRECTORY_SIGNATURE) {
                throw new IOException("Invalid ZIP header");
            }
            JarEntry e = new JarEntry();
            e.method = u16(directory, p + 10);
            e.crc = u32(directory, p + 16);
            e.compressedSize = u32(directory, p + 20);
            e.size = u32(directory, p + 24);
            int nameLength = u16(directory, p + 28);
            int skipped = u16(directory, p + 30) + u16(directory, p + 32);
            e.headerOffset = u32(directory, p + 42);
            p += DIRECTORY_RECORD_SIZE;
            if (nameLength > directory.length - p) {
                throw new EOFException();
            }
            e.name = entryName(directory, p, nameLength);
            if (e.name != null) {
                list[kept++] = e;
            }
            p += nameLength + skipped;
        }
        if (kept < count) {
            JarEntry[] named = new JarEntry[kept];
            System.arraycopy(list, 0, named, 0, kept);
            list = named;
        }
        return list;
    }

    /**
     * The entry name of the directory's name bytes, which are UTF-8 (a JAR's names always are,
     * whether or not the record says so); null when they are not well-formed UTF-8: such an
     * entry is no entry, found by no name, compiled and copied by no one.
     */
    private static String entryName(byte[] directory, int at, int length) throws IOException {
        String ascii = asciiName(directory, at, length);
        if (ascii != null) {
            return ascii;
        }
        String name = new String(directory, at, length, "UTF-8");
        // Decoding makes U+FFFD of what is not UTF-8 and encoding '?' of an unpaired
        // surrogate: only well-formed names come back as their own bytes.
        byte[] again = name.getBytes("UTF-8");
        if (again.length != length) {
            return null;
        }
        for (int i = 0; i < length; i++) {
            if (again[i] != directory[at + i]) {
                return null;
            }
        }
        return name;
    }

    /**
     * The name of bytes that are all ASCII but NUL (well-formed UTF-8 of the same characters,
     * the usual entry name), made without a converter; null when one is not.
     */
    private static String asciiName(byte[] directory, int at, int length) {
        char[] chars = new char[length];
        for (int i = 0; i < length; i++) {
            byte b = directory[at + i];
            if (b <= 0) {
                return null;
            }
            chars[i] = (char) b;
        }
        return new String(chars);
    }

    /** Offset of the end record: the last signature in the last 22 + 65535 bytes. */
    private static int findEndRecord(SeekableInputStream in, int length) throws IOException {
        int position = length - END_RECORD_SIZE;
        if (position < 0) {
            throw new IOException("Invalid ZIP header");
        }
        in.seek(position);
        if (in.readInt(false) == END_SIGNATURE) {
            return position;
        }
        int lowest = position - MAX_COMMENT;
        byte[] window = new byte[SCAN_WINDOW + 3];
        while (position > 0 && position > lowest) {
            int n = position < SCAN_WINDOW ? position : SCAN_WINDOW;
            // The window takes three bytes past its end, so a signature that starts in it
            // is seen whole.
            position -= n;
            in.seek(position);
            SeekableInputStream.readFully(in, window, 0, n + 3);
            for (int i = n - 1; i >= 0; i--) {
                if (window[i] == 'P' && u32(window, i) == END_SIGNATURE
                        && position + i >= lowest) {
                    return position + i;
                }
            }
        }
        throw new IOException("Invalid ZIP header");
    }

    /** Offset of the entry's data, after checking its local header against the directory. */
    private int checkedDataOffset(JarEntry entry) throws IOException {
        int length = source.length();
        int header = entry.headerOffset;
        if (header < 0 || header > length - LOCAL_HEADER_SIZE) {
            throw new EOFException();
        }
        byte[] local = new byte[LOCAL_HEADER_SIZE];
        source.seek(header);
        SeekableInputStream.readFully(source, local, 0, LOCAL_HEADER_SIZE);
        if (u32(local, 0) != LOCAL_SIGNATURE) {
            throw new IOException("Invalid File Header");
        }
        if (u16(local, 8) != entry.method) {
            throw new IOException("Compression methods don't match");
        }
        if (entry.method != STORED && entry.method != DEFLATED) {
            throw new IOException("Unknown compression method " + entry.method);
        }
        int data = header + LOCAL_HEADER_SIZE + u16(local, 26) + u16(local, 28);
        if (data > length || entry.compressedSize < 0 || entry.compressedSize > length - data) {
            throw new EOFException();
        }
        return data;
    }

    private static int u16(byte[] b, int at) {
        return (b[at] & 0xff) | (b[at + 1] & 0xff) << 8;
    }

    private static int u32(byte[] b, int at) {
        return (b[at] & 0xff) | (b[at + 1] & 0xff) << 8 | (b[at + 2] & 0xff) << 16
                | (b[at + 3] & 0xff) << 24;
    }
}
