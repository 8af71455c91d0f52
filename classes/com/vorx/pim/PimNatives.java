package com.vorx.pim;

import com.vorx.util.ObjectList;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import javax.microedition.pim.PIMException;

/**
 * The store operations the PIM classes call, with the records they exchange: names records
 * (count, then each name's byte length and bytes, big-endian), item records (the text's
 * byte length, then its UTF-8 bytes) and store ids as lower-case hexadecimal text. The store
 * connection lives while the PIM instance or an open list holds it. Each open of a list gets
 * a store list of its own, so no open ever waits on another's. The class has no static
 * initialiser: the PIM instance, made at start-up, opens the store through it.
 */
final class PimNatives {
    private static int storeCount;
    private static PimStore store;
    /** The open store lists; a list object's handle is its slot + 1. */
    private static ObjectList lists;
    /** Set by a list's clean-up: some store list is dropped and waits to be closed. */
    private static boolean listsDropped;

    private PimNatives() {
    }

    // The store connection.

    static synchronized int openStore() {
        if (storeCount++ == 0) {
            store = new PimStore();
        }
        return 0;
    }

    static synchronized void releaseStore() {
        if (storeCount > 0 && --storeCount == 0) {
            store.close();
            store = null;
        }
    }

    private static String listName(int type) {
        return type == 1 ? "Contacts" : type == 2 ? "Events" : "Tasks";
    }

    static byte[] listNames(int type) throws PIMException {
        if (type < 1 || type > 3) {
            throw new PIMException();
        }
        return encodeNames(new String[] {listName(type)});
    }

    // Lists.

    /** Opens the store list of a list object: the type's list by its exact name, or the default. */
    static synchronized String openList(PIMListImpl list) throws PIMException {
        closeDropped();
        String name = list.name;
        if (name != null && !name.equals(listName(list.type))) {
            throw new PIMException();
        }
        openStore();
        StoreList storeList = list.type == 1 ? (StoreList) new ContactStore(store)
                : list.type == 2 ? (StoreList) new EventStore(store) : new TaskStore(store);
        if (lists == null) {
            lists = new ObjectList(4, 4);
        }
        list.storeHandle = lists.addToFreeSlot(storeList) + 1;
        list.storeOpen = true;
        return storeList.name;
    }

    static synchronized void closeList(PIMListImpl list) {
        closeDropped();
        if (!list.storeOpen) {
            return;
        }
        lists.setElementAt(null, list.storeHandle - 1);
        list.storeHandle = 0;
        list.storeOpen = false;
        releaseStore();
    }

    /**
     * The clean-up of a list object the collector found unreachable while still open: its
     * store list is marked, and the next open or close closes it. It runs right after a
     * collection, on whatever thread that collection ran, so it takes no lock and only
     * stores (a lock another thread holds would stop it there).
     */
    static void finalizeList(PIMListImpl list) {
        if (list.storeOpen) {
            list.storeOpen = false;
            StoreList s = (StoreList) lists.elementAt(list.storeHandle - 1);
            s.dropped = true;
            listsDropped = true;
        }
    }

    /** Closes the store lists whose list objects were collected without a close. */
    private static void closeDropped() {
        if (!listsDropped) {
            return;
        }
        listsDropped = false;
        for (int i = 0; i < lists.size(); i++) {
            StoreList s = (StoreList) lists.elementAt(i);
            if (s != null && s.dropped) {
                lists.setElementAt(null, i);
                releaseStore();
            }
        }
    }

    private static StoreList storeList(PIMListImpl list) {
        return list == null || !list.storeOpen ? null
                : (StoreList) lists.elementAt(list.storeHandle - 1);
    }

    static int[] supportedFields(PIMListImpl list) {
        StoreList s = storeList(list);
        return s == null ? new int[0] : s.supportedFields();
    }

    static int maxValues(PIMListImpl list, int field) {
        StoreList s = storeList(list);
        return s == null ? 0 : s.maxValues(field);
    }

    static int[] supportedAttributes(PIMListImpl list, int field) {
        StoreList s = storeList(list);
        return s == null ? null : s.supportedAttributes(field);
    }

    static int[] supportedArrayElements(PIMListImpl list, int field) {
        StoreList s = storeList(list);
        return s == null ? null : s.supportedArrayElements(field);
    }

    static int[] supportedRepeatRuleFields(PIMListImpl list, int frequency) {
        StoreList s = storeList(list);
        return s == null ? new int[0] : s.supportedRepeatRuleFields(frequency);
    }

    // Categories: the store keeps none.

    static int maxCategories(PIMListImpl list) {
        return 0;
    }

    static int itemMaxCategories() {
        return 0;
    }

    static byte[] getCategories(PIMListImpl list) {
        return new byte[0];
    }

    static byte[] itemCategories(PIMItemImpl item) {
        return new byte[0];
    }

    static void addCategory(PIMListImpl list, String category) throws PIMException {
        throw new PIMException();
    }

    static void deleteCategory(PIMListImpl list, String category) throws PIMException {
        throw new PIMException();
    }

    static void renameCategory(PIMListImpl list, String from, String to) throws PIMException {
        throw new PIMException();
    }

    // Items.

    /**
     * The item record of the item after the enumeration's last one (the first when there is
     * none), or null at the end or on a store failure. The enumeration's last id becomes the
     * returned item's.
     */
    static synchronized byte[] nextItem(PIMItemEnumeration enumeration, PIMListImpl list) {
        StoreList s = storeList(list);
        if (s == null) {
            return null;
        }
        try {
            int[] id = new int[1];
            String text = s.nextText(StoreList.parseId(enumeration.lastId), id);
            if (text == null) {
                return null;
            }
            enumeration.lastId = Integer.toHexString(id[0]);
            byte[] bytes = text.getBytes("UTF-8");
            byte[] record = new byte[bytes.length + 4];
            writeInt(bytes.length, record, 0);
            System.arraycopy(bytes, 0, record, 4, bytes.length);
            return record;
        } catch (IOException e) {
            return null;
        }
    }

    /** Saves the item in its list's folder; answers its id. The item's revision becomes -1. */
    static synchronized String commitItem(PIMItemImpl item) throws PIMException {
        StoreList s = storeList(item.list);
        if (s == null) {
            throw new PIMException();
        }
        try {
            String id = s.commit(item);
            item.revision = -1;
            return id;
        } catch (IOException e) {
            throw new PIMException();
        }
    }

    static synchronized void removeItem(PIMListImpl list, PIMItemImpl item) throws PIMException {
        StoreList s = storeList(list);
        try {
            if (s == null || !s.remove(item.key)) {
                throw new PIMException();
            }
        } catch (IOException e) {
            throw new PIMException();
        }
    }

    // Records.

    static byte[] encodeNames(String[] names) {
        try {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            DataOutputStream out = new DataOutputStream(bytes);
            out.writeInt(names.length);
            for (int i = 0; i < names.length; i++) {
                byte[] name = names[i].getBytes();
                out.writeInt(name.length);
                out.write(name);
            }
            return bytes.toByteArray();
        } catch (IOException e) {
            return new byte[0];
        }
    }

    /** The names of a names record; an empty record has none, a damaged one those read. */
    static String[] decodeNames(byte[] record) {
        ObjectList names = new ObjectList(4, 4);
        if (record != null && record.length >= 4) {
            DataInputStream in = new DataInputStream(new ByteArrayInputStream(record));
            try {
                int n = in.readInt();
                for (int i = 0; i < n; i++) {
                    byte[] name = new byte[in.readInt()];
                    in.readFully(name);
                    names.addElement(new String(name));
                }
            } catch (IOException e) {
                e.printStackTrace();
            }
        }
        String[] result = new String[names.size()];
        names.copyInto(result);
        return result;
    }

    private static void writeInt(int value, byte[] bytes, int offset) {
        bytes[offset] = (byte) (value >> 24);
        bytes[offset + 1] = (byte) (value >> 16);
        bytes[offset + 2] = (byte) (value >> 8);
        bytes[offset + 3] = (byte) value;
    }
}
