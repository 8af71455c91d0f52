package rmstest;

import com.vorx.ams.session.Scheduler;
import com.vorx.io.NativeFile;
import java.io.IOException;
import java.util.Hashtable;
import java.util.Vector;

/**
 * A record-store file read whole and checked against every rule of its layout: the headers,
 * blocks that tile the area from the data start to the data end with backward links, the
 * last block, a free list that holds exactly the free blocks, and the record count. Any
 * breach throws IllegalStateException naming it.
 */
public final class StoreFile {
    public final String path;
    public final byte[] bytes;
    public String name;
    public int lengthWord;
    public int numRecords;
    public int mode;
    public int version;
    public int nextId;
    public int lastBlock;
    public int freeHead;
    public long lastModified;
    public int dataEnd;
    public int freeBlocks;
    /** Record ID (Integer) -> its data (not kept by checkAgainst). */
    public final Hashtable records = new Hashtable();
    /** Record IDs in block order. */
    public final Vector order = new Vector();

    private StoreFile(String path, byte[] bytes) {
        this.path = path;
        this.bytes = bytes;
    }

    /** Makes the suite with that storage name the running one; answers its storage prefix. */
    public static String runAs(String storageName) {
        return Scheduler.setSuite("Brevanic tests", storageName, storageName, true);
    }

    /** The store files of a prefix, in name order. */
    public static Vector paths(String prefix) throws IOException {
        return NativeFile.list(prefix + "_d");
    }

    public static byte[] read(String path) throws IOException {
        NativeFile file = NativeFile.open(path, NativeFile.READ);
        try {
            byte[] bytes = new byte[(int) file.getLength()];
            int done = 0;
            while (done < bytes.length) {
                int n = file.readAt(done, bytes, done, bytes.length - done);
                if (n <= 0) {
                    throw new IOException("short " + path);
                }
                done += n;
            }
            return bytes;
        } finally {
            file.close();
        }
    }

    /** Reads and checks the only store file of a prefix. */
    public static StoreFile only(String prefix) throws IOException {
        Vector paths = paths(prefix);
        if (paths.size() != 1) {
            throw new IllegalStateException(paths.size() + " store files under " + prefix);
        }
        return check((String) paths.elementAt(0));
    }

    public static StoreFile check(String path) throws IOException {
        StoreFile store = new StoreFile(path, read(path));
        store.verify(null);
        return store;
    }

    /**
     * Checks the file and that it holds exactly the records of model (Integer -> byte[], null
     * for an empty record), comparing in place: the form for checks after every operation.
     */
    public static StoreFile checkAgainst(String path, Hashtable model) throws IOException {
        StoreFile store = new StoreFile(path, read(path));
        store.verify(model);
        return store;
    }

    /** Generation marks of record IDs met in the walk, reused from check to check. */
    private static int[] seen = new int[64];
    private static int generation;

    public static int intAt(byte[] bytes, int offset) {
        return (bytes[offset] << 24) | ((bytes[offset + 1] & 0xff) << 16)
                | ((bytes[offset + 2] & 0xff) << 8) | (bytes[offset + 3] & 0xff);
    }

    /** Whether data (null for none) equals length bytes at a data offset. */
    private boolean sameAs(byte[] data, int dataOffset, int length) {
        if (data == null) {
            return length == 0;
        }
        if (data.length != length) {
            return false;
        }
        for (int i = 0; i < length; i++) {
            if (data[i] != bytes[72 + dataOffset + i]) {
                return false;
            }
        }
        return true;
    }

    /** A word of the record area; the file may end inside the last block's slack. */
    private int word(int dataOffset) {
        return 72 + dataOffset + 4 <= bytes.length ? intAt(bytes, 72 + dataOffset) : 0;
    }

    /** A breach of the layout; callers test first, so a check that holds builds no text. */
    private IllegalStateException breach(String what) {
        return new IllegalStateException(path + ": " + what);
    }

    private void verify(Hashtable model) {
        if (bytes.length < 112) {
            throw breach("shorter than its headers: " + bytes.length);
        }
        if (intAt(bytes, 0) != 0x524D5330) {
            throw breach("magic");
        }
        lengthWord = intAt(bytes, 4);
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < 32; i++) {
            char c = (char) (((bytes[8 + 2 * i] & 0xff) << 8) | (bytes[9 + 2 * i] & 0xff));
            if (c == 0) {
                break;
            }
            text.append(c);
        }
        name = text.toString();
        numRecords = word(0);
        mode = word(4);
        version = word(8);
        nextId = word(12);
        lastBlock = word(16);
        freeHead = word(20);
        lastModified = ((long) word(24) << 32) | (word(28) & 0xffffffffL);
        dataEnd = word(36);
        if (word(32) != 40) {
            throw breach("data start " + word(32));
        }
        if (mode < 0 || mode > 2) {
            throw breach("mode " + mode);
        }
        if (dataEnd < 40) {
            throw breach("data end " + dataEnd);
        }
        Hashtable free = new Hashtable();
        generation++;
        int records = 0;
        int previous = 0;
        int at = 40;
        while (at < dataEnd) {
            int id = word(at);
            int prev = word(at + 4);
            int size = word(at + 8);
            int length = word(at + 12);
            if (size < 16 || (size & 15) != 0 || at + size > dataEnd
                    || 72 + at + 16 > bytes.length) {
                throw breach("size " + size + " at " + at);
            }
            if (prev != previous) {
                throw breach("link " + prev + " at " + at + ", expected " + previous);
            }
            if (id == -1) {
                free.put(new Integer(at), "");
            } else {
                if (id <= 0 || id >= nextId) {
                    throw breach("id " + id + " at " + at);
                }
                if (length < 0 || length > size - 16
                        || 72 + at + 16 + length > bytes.length) {
                    throw breach("length " + length + " at " + at);
                }
                if (id >= seen.length) {
                    int[] grown = new int[2 * id];
                    System.arraycopy(seen, 0, grown, 0, seen.length);
                    seen = grown;
                }
                if (seen[id] == generation) {
                    throw breach("id " + id + " twice");
                }
                seen[id] = generation;
                records++;
                if (model == null) {
                    Integer key = new Integer(id);
                    byte[] data = new byte[length];
                    System.arraycopy(bytes, 72 + at + 16, data, 0, length);
                    this.records.put(key, data);
                    order.addElement(key);
                } else {
                    if (!sameAs((byte[]) model.get(new Integer(id)), at + 16, length)) {
                        throw breach("record " + id + " differs from the model");
                    }
                }
            }
            previous = at;
            at += size;
        }
        if (at != dataEnd) {
            throw breach("blocks end at " + at + ", data end " + dataEnd);
        }
        if (lastBlock != previous) {
            throw breach("last block " + lastBlock + ", expected " + previous);
        }
        if (numRecords != records) {
            throw breach("record count " + numRecords + ", blocks " + records);
        }
        if (model != null && model.size() != records) {
            throw breach(records + " records, the model has " + model.size());
        }
        freeBlocks = free.size();
        for (int next = freeHead; next != 0; next = word(next + 12)) {
            if (free.remove(new Integer(next)) == null) {
                throw breach("free list reaches " + next);
            }
        }
        if (!free.isEmpty()) {
            throw breach(free.size() + " free blocks not in the free list");
        }
    }
}
