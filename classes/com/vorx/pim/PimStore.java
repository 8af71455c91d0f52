package com.vorx.pim;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.io.FileCodes;
import com.vorx.io.NativeFile;
import com.vorx.rms.RecordStoreImpl;
import com.vorx.util.IntArraySort;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.Enumeration;
import java.util.Hashtable;
import javax.microedition.rms.RecordStoreException;

/**
 * The device's contacts, calendar and tasks: one folder each, kept as a record store under
 * the instance directory ("pim/folder_d<N>.db" below the base directory), one record an item
 * holding its properties. Every save and delete is one change of the record store, so it is
 * all or nothing as record stores are: a process killed at any moment leaves every item as its
 * last completed save left it. Item ids are the record ids, which a folder never reuses.
 */
final class PimStore {
    private static final String FOLDER_PREFIX = "pim/folder";

    private final Hashtable folders = new Hashtable(4);
    /** The ascending ids of each folder, kept while this store is the folder's only writer. */
    private final Hashtable sortedIds = new Hashtable(4);

    /** The record store of a folder, opened (made when missing) on first use. */
    RecordStoreImpl folder(String name) throws IOException {
        RecordStoreImpl store = (RecordStoreImpl) folders.get(name);
        if (store == null) {
            String dir = AmsStorage.path("pim");
            if (NativeFile.typeOf(dir) == FileCodes.TYPE_MISSING) {
                NativeFile.mkdir(dir);
            }
            String prefix = AmsStorage.path(FOLDER_PREFIX);
            try {
                store = RecordStoreImpl.open(prefix, prefix, name, true, 0);
            } catch (RecordStoreException e) {
                throw new IOException("PIM folder " + name + " cannot be opened");
            }
            folders.put(name, store);
        }
        return store;
    }

    void close() {
        for (Enumeration e = folders.elements(); e.hasMoreElements();) {
            try {
                ((RecordStoreImpl) e.nextElement()).close();
            } catch (RecordStoreException ignored) {
                // The store stays as its last completed change left it.
            }
        }
        folders.clear();
        sortedIds.clear();
    }

    /** The ids of a folder's items in ascending order (creation order). */
    int[] ids(String name) throws IOException {
        int[] ids = (int[]) sortedIds.get(name);
        if (ids == null) {
            ids = folder(name).getRecordIDs();
            IntArraySort.sort(ids);
            sortedIds.put(name, ids);
        }
        return ids;
    }

    /** The properties of an item, or null when the folder has no such item. */
    Hashtable load(String name, int id) throws IOException {
        byte[] data;
        try {
            data = folder(name).getRecord(id);
        } catch (RecordStoreException e) {
            return null;
        }
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(data));
        int n = in.readInt();
        Hashtable properties = new Hashtable(n * 2 + 1);
        for (int i = 0; i < n; i++) {
            String key = in.readUTF();
            int kind = in.readByte();
            switch (kind) {
                case 's':
                    byte[] text = new byte[in.readInt()];
                    in.readFully(text);
                    properties.put(key, new String(text, "UTF-8"));
                    break;
                case 'd':
                    properties.put(key, new Long(in.readLong()));
                    break;
                case 'i':
                    properties.put(key, new Integer(in.readInt()));
                    break;
                default:
                    byte[] bytes = new byte[in.readInt()];
                    in.readFully(bytes);
                    properties.put(key, bytes);
                    break;
            }
        }
        return properties;
    }

    /** Saves an item (id 0: a new one); answers its id. */
    int save(String name, int id, Hashtable properties) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream(256);
        DataOutputStream out = new DataOutputStream(bytes);
        out.writeInt(properties.size());
        for (Enumeration e = properties.keys(); e.hasMoreElements();) {
            String key = (String) e.nextElement();
            Object value = properties.get(key);
            out.writeUTF(key);
            if (value instanceof String) {
                byte[] text = NativeText.storedBytes((String) value);
                out.writeByte('s');
                out.writeInt(text.length);
                out.write(text);
            } else if (value instanceof Long) {
                out.writeByte('d');
                out.writeLong(((Long) value).longValue());
            } else if (value instanceof Integer) {
                out.writeByte('i');
                out.writeInt(((Integer) value).intValue());
            } else {
                byte[] data = (byte[]) value;
                out.writeByte('b');
                out.writeInt(data.length);
                out.write(data);
            }
        }
        out.flush();
        byte[] data = bytes.toByteArray();
        RecordStoreImpl store = folder(name);
        try {
            if (id == 0) {
                sortedIds.remove(name);
                return store.addRecord(data, 0, data.length);
            }
            store.setRecord(id, data, 0, data.length);
            return id;
        } catch (RecordStoreException e) {
            throw new IOException("PIM item cannot be saved");
        }
    }

    boolean delete(String name, int id) throws IOException {
        try {
            sortedIds.remove(name);
            folder(name).deleteRecord(id);
            return true;
        } catch (RecordStoreException e) {
            return false;
        }
    }
}
