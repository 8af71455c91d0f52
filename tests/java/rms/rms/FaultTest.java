package rms;

import harness.Check;
import harness.Test;
import java.util.Enumeration;
import java.util.Hashtable;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;
import rmstest.Volume;

/**
 * A scripted session with the file layer failing at its nth change, for every n the session
 * makes: once (the next changes succeed again) and for good (until the test lifts it). The
 * call that meets the failure throws, and the store, read at once and again after a reopen,
 * equals the model as it was before that call.
 */
public final class FaultTest implements Test {
    private static final int STEPS = 14;

    private String prefix;
    private RecordStore store;
    private Hashtable model;
    private int nextId;
    private int version;

    public void run() throws Throwable {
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
            failed += session(n, true) + session(n, false);
        }
        Check.equal("every change made a call fail", 2 * changes, failed);
    }

    private void start() throws Exception {
        prefix = Stores.newSuite("fault");
        store = RecordStore.openRecordStore("f", true);
        model = new Hashtable();
        nextId = 1;
        version = 0;
    }

    /** Runs the session failing from the nth change on; 1 when a call failed. */
    private int session(int n, boolean once) throws Exception {
        start();
        String what = (once ? "once at " : "from ") + n;
        Volume.failChangesFrom(n, once);
        try {
            for (int step = 0; step < STEPS; step++) {
                Hashtable before = copy(model);
                int nextBefore = nextId;
                int versionBefore = version;
                try {
                    step(step);
                } catch (RecordStoreException e) {
                    Volume.failChangesFrom(0, false);
                    model = before;
                    nextId = nextBefore;
                    version = versionBefore;
                    try {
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

    private void step(int step) throws Exception {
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
            default: add(50); break;
        }
    }

    private void add(int length) throws Exception {
        byte[] data = Stores.bytes(length, nextId);
        Stores.expect("added ID", nextId, store.addRecord(data, 0, length));
        model.put(new Integer(nextId++), data);
        version++;
    }

    private void set(int id, int length) throws Exception {
        byte[] data = Stores.bytes(length, 100 + id);
        store.setRecord(id, data, 0, length);
        model.put(new Integer(id), data);
        version++;
    }

    private void delete(int id) throws Exception {
        store.deleteRecord(id);
        model.remove(new Integer(id));
        version++;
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
