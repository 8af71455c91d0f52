package rms;

import com.vorx.io.NativeFile;
import com.vorx.rms.RecordFile;
import harness.Check;
import harness.Test;
import java.io.IOException;
import java.io.OutputStream;
import java.util.Enumeration;
import java.util.Hashtable;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;
import rmstest.StoreFile;
import rmstest.Volume;

/**
 * A scripted session with the file layer failing at its nth change, for every n the session
 * makes: once (the next changes succeed again), for good (until the test lifts it), and as a
 * process that dies there (for good, the store closed while every write is refused, then
 * opened again with the failure lifted, as the next start finds the files). The call that
 * meets the failure throws, and the store, read at once and again after a reopen, equals the
 * model as it was before that call; after a death it may also hold that call's change.
 */
public final class FaultTest implements Test {
    private static final int STEPS = 26;
    private static final int ONCE = 0;
    private static final int FOR_GOOD = 1;
    private static final int DIES = 2;

    private String prefix;
    private RecordStore store;
    private Hashtable model;
    private int nextId;
    private int version;
    /** The model once the running step has succeeded. */
    private Hashtable afterModel;
    private int afterNextId;
    private int afterVersion;

    public void run() throws Throwable {
        leftoverRollbackFile();
        compactionDies();
        oneChangeDies();
        failedDeletionGoesOn();
        lostFlushes();
        start();
        int before = Volume.changeCount();
        for (int step = 0; step < STEPS; step++) {
            step(step);
        }
        int changes = Volume.changeCount() - before;
        store.closeRecordStore();
        Check.that(changes > 20, "the session changes files " + changes + " times");
        int failed = 0;
        for (int n = 1; n <= changes; n++) {
            failed += session(n, ONCE) + session(n, FOR_GOOD) + session(n, DIES);
        }
        Check.equal("every change made a call fail", 3 * changes, failed);
    }

    /**
     * A flush to the device that fails when a written file closes: the data may be lost, so
     * the close fails, naming the file and the system's reason (the output stream's close, a
     * store's closeRecordStore), and the handle goes all the same: a second close is silent
     * and the files open again with what was written.
     */
    private void lostFlushes() throws Exception {
        start();
        String path = prefix + "lost.bin";
        OutputStream out = NativeFile.openOutputStream(path, NativeFile.WRITE);
        out.write(Stores.bytes(100, 1));
        int syncs = Volume.syncCount();
        Volume.failSyncs(true);
        try {
            out.close();
            Check.fail("a close whose flush failed succeeded");
        } catch (IOException e) {
            Check.equal("the failed close", path + ": Input/output error", e.getMessage());
        } finally {
            Volume.failSyncs(false);
        }
        Check.equal("flushes of the close", 1, Volume.syncCount() - syncs);
        out.close();
        out = NativeFile.openOutputStream(path, NativeFile.WRITE);
        out.close();
        Check.equal("the file after a failed close", 100, NativeFile.sizeOf(path));
        NativeFile.delete(path);

        step(0);
        step(1);
        Volume.failSyncs(true);
        try {
            store.closeRecordStore();
            Check.fail("a store whose flush failed closed");
        } catch (RecordStoreException e) {
            // The store file's close failed.
        } finally {
            Volume.failSyncs(false);
        }
        store = RecordStore.openRecordStore("f", false);
        Stores.checkRecords("a store whose close lost its flush", store, model);
        store.closeRecordStore();

        // An install's reservation of the data size: its file closes once written.
        String suite = prefix + "reserve";
        Volume.failSyncs(true);
        try {
            RecordFile.openForSuite(suite, 1000);
            Check.fail("a reservation whose flush failed was made");
        } catch (IOException e) {
            Check.equal("the failed reservation", suite + "_d0.db: Input/output error",
                e.getMessage());
        } finally {
            Volume.failSyncs(false);
        }
        NativeFile.delete(suite + "_d0.db");
    }

    /**
     * A removal that dies between the store files and the rollback files leaves the rollback
     * file of a change that was under way: a new store at that number must not take it over
     * and undo that change on its own file at its next opening.
     */
    private void leftoverRollbackFile() throws Exception {
        start();
        step(0);
        step(1);
        store.closeRecordStore();
        store = RecordStore.openRecordStore("f", false);
        // Rewriting record 2 in place saves its header in the rollback file first.
        Volume.failChangesFrom(3, false);
        try {
            expect();
            set(2, 40);
            throw new IllegalStateException("the writes were not refused");
        } catch (RecordStoreException e) {
            die();
        } finally {
            Volume.failChangesFrom(0, false);
        }
        NativeFile.delete(prefix + "_d0.db");
        store = RecordStore.openRecordStore("g", true);
        model = new Hashtable();
        nextId = 1;
        step(3);
        step(0);
        store.closeRecordStore();
        store = RecordStore.openRecordStore("g", false);
        Stores.checkFile("a new store over a leftover rollback file", prefix, model);
        Stores.checkRecords("a new store over a leftover rollback file", store, model);
        store.closeRecordStore();
    }

    /**
     * A close that packs a store of several compaction windows, dying at each of its changes:
     * the next opening undoes it from the rollback file, whose entries carry the FNV-1a sum
     * every runtime writing or reading that file computes.
     */
    private void compactionDies() throws Exception {
        int closeChanges = 0;
        int entries = 0;
        // Round 0 closes without a failure and counts the close's changes.
        for (int n = 0; n == 0 || n <= closeChanges; n++) {
            prefix = Stores.newSuite("packing");
            store = RecordStore.openRecordStore("f", true);
            model = new Hashtable();
            for (int id = 1; id <= 1200; id++) {
                byte[] data = Stores.bytes(100 + id % 7, id);
                store.addRecord(data, 0, data.length);
                model.put(new Integer(id), data);
            }
            for (int id = 3; id <= 1200; id += 10) {
                store.deleteRecord(id);
                model.remove(new Integer(id));
            }
            int before = Volume.changeCount();
            if (n == 0) {
                store.closeRecordStore();
                closeChanges = Volume.changeCount() - before;
                Check.that(closeChanges > 8, "the close makes " + closeChanges + " changes");
            } else {
                Volume.failChangesFrom(n, false);
                die();
                Volume.failChangesFrom(0, false);
            }
            entries += checkRollbackEntries("packing dies at " + n, prefix + "_j0.db");
            store = RecordStore.openRecordStore("f", false);
            Stores.checkRecords("packing dies at " + n, store, model);
            store.closeRecordStore();
            Stores.checkFile("packing dies at " + n + ", packed", prefix, model);
        }
        Check.that(entries > closeChanges, "rollback entries checked: " + entries);
    }

    /**
     * A deletion inside the store and of its last block, a replacement in place and one that
     * moves the record, each dying at every write it makes (after a first change, so that the
     * rollback file is open and the store header's copy at hand, as in a running MIDlet): the
     * next opening finds the store as it was before the call, or as the call left it once its
     * last write was made; its entries carry their sums.
     */
    private void oneChangeDies() throws Exception {
        String[] names = {"deletion inside", "deletion of the last", "replacement in place",
                "replacement moved"};
        for (int kind = 0; kind < names.length; kind++) {
            int writes = -1;
            for (int n = 1; writes < 0; n++) {
                String what = names[kind] + " dies at " + n;
                start();
                for (int step = 0; step < 6; step++) {
                    step(0);
                }
                step(4);
                expect();
                int before = Volume.changeCount();
                Volume.failChangesFrom(n, false);
                try {
                    switch (kind) {
                        case 0: delete(3); break;
                        case 1: delete(6); break;
                        case 2: set(4, 8); break;
                        default: set(4, 90); break;
                    }
                    writes = Volume.changeCount() - before;
                } catch (RecordStoreException e) {
                    die();
                    checkRollbackEntries(what, prefix + "_j0.db");
                } finally {
                    Volume.failChangesFrom(0, false);
                }
                if (writes < 0) {
                    reborn();
                } else {
                    model = afterModel;
                    version = afterVersion;
                }
                verify(what);
                store.closeRecordStore();
                Check.that(writes < 0 || writes == n - 1, what + ": " + writes + " writes");
            }
            // The last block is cut off by the store header alone; any other change saves
            // first, writes the block, then the store header, and clears the rollback file.
            Check.that(writes >= (kind == 1 ? 1 : 4), names[kind] + " makes " + writes
                    + " writes");
        }
    }

    /**
     * A deletion inside the store whose nth write fails once, the store staying open: the
     * call throws, the store is as before it, and the same opening goes on with deletions
     * (inside and of the last block), an addition and replacements, which the next opening
     * finds as they were made.
     */
    private void failedDeletionGoesOn() throws Exception {
        for (int n = 1; n <= 4; n++) {
            String what = "deletion failing once at " + n;
            start();
            for (int step = 0; step < 8; step++) {
                step(0);
            }
            step(4);
            expect();
            Volume.failChangesFrom(n, true);
            try {
                delete(3);
                throw new IllegalStateException(what + ": the deletion succeeded");
            } catch (RecordStoreException e) {
                // As expected: the model stays as it was.
            } finally {
                Volume.failChangesFrom(0, false);
            }
            Stores.checkRecords(what + ", at once", store, model);
            int[] deleted = {3, 5, 8, 6};
            for (int k = 0; k < deleted.length; k++) {
                expect();
                delete(deleted[k]);
                keep();
            }
            expect();
            add(20);
            set(2, 40);
            set(4, 3);
            delete(1);
            keep();
            verify(what);
            store.closeRecordStore();
        }
    }

    /** The change made since expect() has succeeded: the model takes it. */
    private void keep() {
        model = afterModel;
        nextId = afterNextId;
        version = afterVersion;
    }

    /**
     * Every whole entry of the change open in a rollback file has its FNV-1a sum; answers
     * how many there are.
     */
    private static int checkRollbackEntries(String what, String path) throws Exception {
        byte[] file = StoreFile.read(path);
        if (word(file, 0) != 0x524D534A) {
            return 0;
        }
        int number = word(file, 4);
        int entries = 0;
        for (int at = 16; at + 16 <= file.length && word(file, at + 8) == number; ) {
            int count = word(file, at + 4);
            if (count < 0 || at + 16 + count > file.length) {
                break;
            }
            int hash = 0x811C9DC5;
            for (int i = at; i < at + 12; i++) {
                hash = (hash ^ (file[i] & 0xff)) * 0x01000193;
            }
            for (int i = at + 16; i < at + 16 + count; i++) {
                hash = (hash ^ (file[i] & 0xff)) * 0x01000193;
            }
            Stores.expect(what + ": sum of entry " + entries, hash, word(file, at + 12));
            entries++;
            at += 16 + count;
        }
        return entries;
    }

    private static int word(byte[] b, int at) {
        return (b[at] << 24) | ((b[at + 1] & 0xff) << 16) | ((b[at + 2] & 0xff) << 8)
                | (b[at + 3] & 0xff);
    }

    private void start() throws Exception {
        prefix = Stores.newSuite("fault");
        store = RecordStore.openRecordStore("f", true);
        model = new Hashtable();
        nextId = 1;
        version = 0;
    }

    /** Runs the session failing from the nth change on; 1 when a call failed. */
    private int session(int n, int mode) throws Exception {
        start();
        String what = (mode == ONCE ? "once at " : mode == FOR_GOOD ? "from " : "dies at ") + n;
        Volume.failChangesFrom(n, mode == ONCE);
        try {
            for (int step = 0; step < STEPS; step++) {
                try {
                    step(step);
                } catch (RecordStoreException e) {
                    if (mode == DIES) {
                        die();
                    }
                    Volume.failChangesFrom(0, false);
                    try {
                        if (mode == DIES) {
                            reborn();
                        }
                        verify(what + ", step " + step);
                    } catch (RecordStoreException failed) {
                        throw new IllegalStateException(what + ", step " + step + ": " + failed);
                    }
                    return 1;
                }
            }
            return 0;
        } finally {
            Volume.failChangesFrom(0, false);
            if (isOpen(store)) {
                try {
                    store.closeRecordStore();
                } catch (RecordStoreException e) {
                    throw new IllegalStateException(what + ": the last close: " + e);
                }
            }
        }
    }

    /** The store equals the model now and after a reopen; both times the file is sound. */
    private void verify(String what) throws Exception {
        if (!isOpen(store)) {
            store = RecordStore.openRecordStore("f", false);
        }
        for (int round = 0; round < 2; round++) {
            RecordEnumeration all = store.enumerateRecords(null, null, false);
            Stores.expect(what + ": enumerated", model.size(), all.numRecords());
            all.destroy();
            Stores.checkRecords(what, store, model);
            Stores.expect(what + ": next ID", nextId, store.getNextRecordID());
            Stores.expect(what + ": version", version, store.getVersion());
            Stores.checkFile(what, prefix, model);
            store.closeRecordStore();
            store = RecordStore.openRecordStore("f", false);
        }
    }

    /** Ends the store as a process that dies: every write refused, nothing more reaches a file. */
    private void die() {
        while (isOpen(store)) {
            try {
                store.closeRecordStore();
            } catch (RecordStoreException e) {
                // Refused writes: the close happens all the same.
            }
        }
    }

    /**
     * Opens the store as the next start would; the step that was under way may have counted.
     */
    private void reborn() throws Exception {
        store = RecordStore.openRecordStore("f", false);
        if (store.getVersion() == afterVersion) {
            model = afterModel;
            nextId = afterNextId;
            version = afterVersion;
        }
    }

    /** The model after the change about to be made starts as the model now. */
    private void expect() {
        afterModel = copy(model);
        afterNextId = nextId;
        afterVersion = version;
    }

    /** Runs a step; the model takes its change once it has succeeded. */
    private void step(int step) throws Exception {
        expect();
        run(step);
        model = afterModel;
        nextId = afterNextId;
        version = afterVersion;
    }

    private void run(int step) throws Exception {
        switch (step) {
            case 0: add(10); break;
            case 1: add(40); break;
            case 2: add(0); break;
            case 3: add(100); break;
            case 4: set(2, 5); break;
            case 5: delete(1); break;
            case 6: add(12); break;
            case 7: set(4, 200); break;
            case 8: delete(4); break;
            case 9: set(3, 30); break;
            case 10: store.setMode(RecordStore.AUTHMODE_ANY, true); break;
            case 11: delete(2); break;
            case 12: reopen(); break;
            case 13: add(50); break;
            // The only change of this opening that saves bytes: its entries stay in the
            // rollback file behind the head when the next opening's first change saves fewer.
            case 14: set(6, 50); break;
            case 15: add(4); break;
            case 16: reopen(); break;
            case 17: set(5, 12); break;
            case 18: set(3, 20); break;
            case 19: delete(3); break;
            case 20: add(4); break;
            case 21: set(6, 60); break;
            case 22: delete(5); break;
            case 23: reopen(); break;
            case 24: set(6, 10); break;
            default: add(30); break;
        }
    }

    private void add(int length) throws Exception {
        byte[] data = Stores.bytes(length, nextId);
        afterModel.put(new Integer(nextId), data);
        afterNextId++;
        afterVersion++;
        Stores.expect("added ID", nextId, store.addRecord(data, 0, length));
    }

    private void set(int id, int length) throws Exception {
        byte[] data = Stores.bytes(length, 100 + id);
        afterModel.put(new Integer(id), data);
        afterVersion++;
        store.setRecord(id, data, 0, length);
    }

    private void delete(int id) throws Exception {
        afterModel.remove(new Integer(id));
        afterVersion++;
        store.deleteRecord(id);
    }

    /** Closing packs the file; a close that fails still closes. */
    private void reopen() throws Exception {
        try {
            store.closeRecordStore();
        } finally {
            if (!isOpen(store)) {
                store = RecordStore.openRecordStore("f", false);
            }
        }
    }

    private static boolean isOpen(RecordStore store) {
        try {
            store.getName();
            return true;
        } catch (RecordStoreException e) {
            return false;
        }
    }

    private static Hashtable copy(Hashtable table) {
        Hashtable copy = new Hashtable();
        Enumeration keys = table.keys();
        while (keys.hasMoreElements()) {
            Object key = keys.nextElement();
            copy.put(key, table.get(key));
        }
        return copy;
    }
}
