package rms;

import com.vorx.io.NativeFile;
import com.vorx.rms.RecordFile;
import harness.Check;
import harness.Test;
import java.io.OutputStream;
import java.util.Vector;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreNotFoundException;
import rmstest.StoreFile;
import rmstest.Volume;

/** The store file: names in the header, file numbers, reservations, damaged files, bytes. */
public final class FileTest implements Test {
    public void run() throws Throwable {
        goldenBytes();
        names();
        fileNumbers();
        reservation();
        damagedFilesAreSkipped();
        creationCutShort();
        prefixesKeepStoresApart();
        pairedWrites();
        endingSavedLate();
    }

    /**
     * A change whose first save lay below the ending's bytes (so its head did not save them)
     * and that then ends: the ending's bytes must reach the rollback file before they are
     * overwritten. For every file-layer change of that end failing (once, then rolled back;
     * or for good, then found by the next opening), the area is the old one or the new one.
     */
    private void endingSavedLate() throws Exception {
        String prefix = Stores.newSuite("late");
        byte[] old = Stores.bytes(100, 1);
        byte[] written = Stores.bytes(40, 2);
        byte[] ending = Stores.bytes(40, 3);
        byte[] changed = new byte[100];
        System.arraycopy(old, 0, changed, 0, 100);
        System.arraycopy(written, 0, changed, 10, 40);
        System.arraycopy(ending, 0, changed, 0, 40);
        for (int dies = 0; dies < 2; dies++) {
            for (int n = 1; n <= 4; n++) {
                String what = (dies == 1 ? "dying at change " : "failing change ") + n;
                String name = "s" + dies + n;
                RecordFile file = new RecordFile();
                file.open(prefix, name, true);
                file.write(0, old);
                file.beginChange(100, 40);
                file.write(10, written);
                Volume.failChangesFrom(n, dies == 0);
                boolean ended = true;
                try {
                    file.commitEnding(ending);
                } catch (java.io.IOException e) {
                    ended = false;
                    try {
                        file.rollBack();
                    } catch (java.io.IOException stillFailing) {
                        Check.that(dies == 1, what + ": a rollback fails only while dying");
                    }
                } finally {
                    Volume.failChangesFrom(0, false);
                }
                if (dies == 1) {
                    file = new RecordFile();
                    file.open(prefix, name, false);
                }
                byte[] area = new byte[100];
                file.read(0, area);
                String found = Stores.hex(area, 0, 100);
                if (dies == 0) {
                    Check.equal(what, Stores.hex(ended ? changed : old, 0, 100), found);
                } else {
                    Check.that(found.equals(Stores.hex(old, 0, 100))
                            || found.equals(Stores.hex(changed, 0, 100)),
                            what + ": the old area or the new one: " + found);
                }
                file.close();
            }
        }
    }

    /**
     * NativeFile.writeBothAt, which writes a rollback file's entries and the store's bytes
     * they save in one call: the second write only after the first is whole, the answer the
     * writes made whole, by the file layer failing at its first or second change; past a
     * file's end it writes (and extends) all the same; a range outside a buffer writes
     * nothing.
     */
    private void pairedWrites() throws Exception {
        String prefix = Stores.newSuite("pair");
        // {fail at change (0: none), second position, answer, first written, second written}
        int[][] cases = {{0, 4, 2, 1, 1}, {1, 4, 0, 0, 0}, {2, 4, 1, 1, 0}, {0, 14, 2, 1, 1},
            {2, 14, 1, 1, 0}};
        for (int c = 0; c < cases.length; c++) {
            int[] k = cases[c];
            String what = "paired write " + c;
            NativeFile a = filled(prefix + "_a" + c);
            NativeFile b = filled(prefix + "_b" + c);
            Volume.failChangesFrom(k[0], true);
            int answer;
            try {
                answer = a.writeBothAt(2, new byte[] {1, 2, 3}, 0, 3, b, k[1],
                        new byte[] {9, 8, 7, 6}, 1, 3);
            } finally {
                Volume.failChangesFrom(0, false);
            }
            Check.equal(what + ": writes made", k[2], answer);
            Check.equal(what + ": first file", k[3] == 1 ? "0000010203000000" : "0000000000000000",
                    Stores.hex(read(a), 0, 8));
            byte[] second = read(b);
            String expected = k[4] == 0 ? "0000000000000000" : k[1] == 4 ? "0000000008070600"
                    : "0000000000000000000000000000080706";
            Check.equal(what + ": second file", expected, Stores.hex(second, 0, second.length));
            a.close();
            b.close();
        }
        NativeFile a = filled(prefix + "_ra");
        NativeFile b = filled(prefix + "_rb");
        try {
            a.writeBothAt(0, new byte[2], 0, 2, b, 0, new byte[2], 1, 2);
            Check.that(false, "a range outside the second buffer is refused");
        } catch (ArrayIndexOutOfBoundsException expected) {
            // Before either write.
        }
        Check.equal("nothing written before the refusal", 0, Volume.changeCount() - changes);
        a.close();
        b.close();
    }

    private int changes;

    /** A file of 8 zero bytes, open for reading and writing. */
    private NativeFile filled(String path) throws Exception {
        NativeFile file = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
        file.writeAt(0, new byte[8], 0, 8);
        changes = Volume.changeCount();
        return file;
    }

    private static byte[] read(NativeFile file) throws Exception {
        byte[] bytes = new byte[(int) file.getLength()];
        file.readAtOwned(0, bytes, 0, bytes.length);
        return bytes;
    }

    /**
     * A small store, byte for byte (the time of the last change masked, after it is checked
     * against the clock around the change); the last block is written whole, its slack as
     * zeros.
     */
    private void goldenBytes() throws Exception {
        String prefix = Stores.newSuite("gold");
        RecordStore store = RecordStore.openRecordStore("gold", true);
        store.addRecord(new byte[] {0x41}, 0, 1);
        store.addRecord(null, 0, 0);
        byte[] seventeen = "0123456789abcdefX".getBytes();
        store.addRecord(seventeen, 0, seventeen.length);
        long before = System.currentTimeMillis();
        store.deleteRecord(2);
        long after = System.currentTimeMillis();
        byte[] bytes = StoreFile.read((String) StoreFile.paths(prefix).elementAt(0));
        long stamped = RecordFile.readLong(bytes, 96);
        Check.that(before <= stamped && stamped <= after,
                "the change's time " + stamped + " within " + before + ".." + after);
        Check.equal("the time the store answers", stamped, store.getLastModified());
        for (int i = 96; i < 104 && i < bytes.length; i++) {
            bytes[i] = (byte) 0xee;
        }
        Check.equal("golden store",
                "524d5330000000000067006f006c00640000000000000000000000000000000000000000"
                + "000000000000000000000000000000000000000000000000000000000000000000000000"
                + "000000020000000000000004000000040000005800000048eeeeeeeeeeeeeeee00000028"
                + "000000880000000100000000000000200000000141000000000000000000000000000000"
                + "ffffffff0000002800000010000000000000000300000048000000300000001130313233"
                + "34353637383961626364656658000000000000000000000000000000",
                Stores.hex(bytes, 0, bytes.length));
        store.closeRecordStore();
    }

    /** 32 units fill the field; shorter names end with a 0 unit; an older tail stays behind it. */
    private void names() throws Exception {
        String prefix = Stores.newSuite("names");
        String full = "abcdefghijklmnopqrstuvwxyz012345";
        RecordStore.openRecordStore(full, true).closeRecordStore();
        byte[] header = StoreFile.read(prefix + "_d0.db");
        Check.equal("32 units, no terminator", 'z', (char) header[9 + 2 * 25]);
        Check.equal("last unit", '5', (char) header[9 + 2 * 31]);

        RecordFile.openForSuite(prefix, 100);
        RecordStore.deleteRecordStore(full);
        RecordStore.openRecordStore("xy", true).closeRecordStore();
        header = StoreFile.read(prefix + "_d0.db");
        Check.equal("new name and its terminator", "0078007900000064",
                Stores.hex(header, 8, 16));
        String[] listed = RecordStore.listRecordStores();
        Check.equal("the name read stops at the terminator", "xy", listed[0]);
        Check.equal("one store", 1, listed.length);
    }

    /** New files take the number of files listed, counting up past taken ones. */
    private void fileNumbers() throws Exception {
        String prefix = Stores.newSuite("numbers");
        String[] names = {"a", "b", "c"};
        for (int i = 0; i < names.length; i++) {
            RecordStore.openRecordStore(names[i], true).closeRecordStore();
        }
        Check.that(NativeFile.isFile(prefix + "_d2.db"), "files 0 and 1 taken: file 2");
        RecordStore.deleteRecordStore("b");
        RecordStore.openRecordStore("d", true).closeRecordStore();
        Check.that(NativeFile.isFile(prefix + "_d3.db"), "files 0 and 2: 2 taken, file 3");
        Check.that(!NativeFile.isFile(prefix + "_d1.db"), "file 1 stays deleted");
        Check.equal("listing", "a c d", join(RecordStore.listRecordStores()));
    }

    /** A reserved file 0 is reused by the first store and keeps its length until compacted. */
    private void reservation() throws Exception {
        String prefix = Stores.newSuite("reserve");
        Check.that(RecordStore.listRecordStores() == null, "no stores: null");
        RecordFile.openForSuite(prefix, 1000);
        String path = prefix + "_d0.db";
        Check.equal("reserved length", 1072, NativeFile.sizeOf(path));
        Check.that(RecordStore.listRecordStores() == null, "a reservation is no store");
        RecordStore store = RecordStore.openRecordStore("s", true);
        Check.equal("the store reuses file 0", 1, StoreFile.paths(prefix).size());
        Check.equal("its length word is cleared", 0, StoreFile.only(prefix).lengthWord);
        Check.equal("the file keeps its length", 1072, NativeFile.sizeOf(path));
        for (int i = 0; i < 3; i++) {
            store.addRecord(Stores.bytes(20, i), 0, 20);
        }
        store.deleteRecord(2);
        store.closeRecordStore();
        Check.equal("compacted at the close: 72 + data end", 72 + 40 + 48 + 48,
                NativeFile.sizeOf(path));

        RecordFile.openForSuite(prefix, 1000);
        StoreFile reserved = StoreFile.only(prefix);
        Check.equal("a store keeps its name when reserved", "s", reserved.name);
        Check.equal("and its records", 2, reserved.records.size());
        RecordStore.deleteRecordStore("s");
        Check.equal("a deleted reserved store leaves the file", 1072, NativeFile.sizeOf(path));
        Check.that(RecordStore.listRecordStores() == null, "with an empty name");
        store = RecordStore.openRecordStore("t", true);
        Check.equal("reused again: its records are gone", 0, store.getNumRecords());
        Check.equal("next ID", 1, store.getNextRecordID());
        store.closeRecordStore();
    }

    /** A file that is not a store file neither hides nor blocks the suite's stores. */
    private void damagedFilesAreSkipped() throws Exception {
        String prefix = Stores.newSuite("damaged");
        RecordStore.openRecordStore("kept", true).closeRecordStore();
        OutputStream junk = NativeFile.openOutputStream(prefix + "_d7.db", NativeFile.WRITE);
        junk.write("not a store file at all, longer than a header.......................".getBytes());
        junk.close();
        RecordStore created = RecordStore.openRecordStore("new", true);
        created.addRecord(new byte[] {1}, 0, 1);
        created.closeRecordStore();
        Check.equal("listing skips it", "kept new", join(RecordStore.listRecordStores()));
        try {
            RecordStore.openRecordStore("missing", false);
            Check.fail("a missing store was opened");
        } catch (RecordStoreNotFoundException expected) {
            // Not found, not a failure of the whole suite.
        }
        RecordStore again = RecordStore.openRecordStore("new", false);
        Check.equal("reopened past it", 1, again.getNumRecords());
        again.closeRecordStore();
    }

    /** A file whose creation ended after its file header opens as a new, empty store. */
    private void creationCutShort() throws Exception {
        String prefix = Stores.newSuite("short");
        byte[] header = new byte[72];
        byte[] start = {0x52, 0x4d, 0x53, 0x30, 0, 0, 0, 0, 0, 'h', 0, 'a', 0, 'l', 0, 'f'};
        System.arraycopy(start, 0, header, 0, start.length);
        OutputStream out = NativeFile.openOutputStream(prefix + "_d0.db", NativeFile.WRITE);
        out.write(header);
        out.close();
        RecordStore store = RecordStore.openRecordStore("half", false);
        Check.equal("no records", 0, store.getNumRecords());
        Check.equal("next ID", 1, store.getNextRecordID());
        Check.equal("size", 40, store.getSize());
        store.addRecord(new byte[] {1}, 0, 1);
        store.closeRecordStore();
        Check.equal("a sound store now", 1, StoreFile.only(prefix).records.size());
    }

    private void prefixesKeepStoresApart() throws Exception {
        Stores.newSuite("apartA");
        RecordStore a = RecordStore.openRecordStore("same", true);
        a.addRecord(new byte[] {1}, 0, 1);
        a.closeRecordStore();
        Stores.newSuite("apartB");
        RecordStore b = RecordStore.openRecordStore("same", true);
        Check.equal("the other suite's store is another store", 0, b.getNumRecords());
        b.closeRecordStore();
    }

    private static String join(String[] names) {
        if (names == null) {
            return "null";
        }
        Vector sorted = new Vector();
        for (int i = 0; i < names.length; i++) {
            int at = 0;
            while (at < sorted.size() && ((String) sorted.elementAt(at)).compareTo(names[i]) < 0) {
                at++;
            }
            sorted.insertElementAt(names[i], at);
        }
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < sorted.size(); i++) {
            text.append(i == 0 ? "" : " ").append(sorted.elementAt(i));
        }
        return text.toString();
    }
}
