package rms;

import harness.Test;
import java.util.Hashtable;
import java.util.Random;
import java.util.Vector;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordStore;
import rmstest.StoreFile;

/**
 * Ten thousand random additions, replacements, deletions, enumerations and reopenings against
 * an in-memory model, the whole file checked after every one.
 */
public final class ModelTest implements Test {
    private static final int OPERATIONS = 10000;
    private static final int MANY = 60;

    public void run() throws Throwable {
        String prefix = Stores.newSuite("model");
        Random random = new Random(25);
        Hashtable model = new Hashtable();
        Vector ids = new Vector();
        int nextId = 1;
        int version = 0;
        RecordStore store = RecordStore.openRecordStore("m", true);
        String path = (String) StoreFile.paths(prefix).elementAt(0);
        for (int op = 0; op < OPERATIONS; op++) {
            int kind = random.nextInt(100);
            if (ids.size() > MANY && kind < 50) {
                kind += 40;
            }
            String what;
            if (kind < 40 || ids.isEmpty()) {
                byte[] data = Stores.bytes(length(random), op);
                Stores.expect("ID of addition " + op, nextId, store.addRecord(data, 0, data.length));
                Integer id = new Integer(nextId++);
                model.put(id, data);
                ids.addElement(id);
                version++;
                what = "add";
            } else if (kind < 65) {
                Integer id = (Integer) ids.elementAt(random.nextInt(ids.size()));
                byte[] data = Stores.bytes(length(random), op);
                store.setRecord(id.intValue(), data, 0, data.length);
                model.put(id, data);
                version++;
                what = "set";
            } else if (kind < 92) {
                Integer id = (Integer) ids.elementAt(random.nextInt(ids.size()));
                store.deleteRecord(id.intValue());
                model.remove(id);
                ids.removeElement(id);
                version++;
                what = "delete";
            } else if (kind < 98) {
                enumerate(store, model);
                what = "enumerate";
            } else {
                store.closeRecordStore();
                store = RecordStore.openRecordStore("m", false);
                what = "reopen";
            }
            StoreFile file;
            try {
                file = StoreFile.checkAgainst(path, model);
            } catch (IllegalStateException e) {
                throw new IllegalStateException("operation " + op + " (" + what + "): "
                        + e.getMessage());
            }
            if (file.nextId != nextId || file.version != version) {
                throw new IllegalStateException("operation " + op + " (" + what + "): next ID "
                        + file.nextId + ", version " + file.version);
            }
        }
        Stores.checkRecords("at the end", store, model);
        store.closeRecordStore();
        Stores.checkFile("closed", prefix, model);
    }

    /** Mostly short records, now and then long ones. */
    private static int length(Random random) {
        return random.nextInt(8) == 0 ? random.nextInt(400) : random.nextInt(40);
    }

    /** The enumeration holds every record once, in the reverse of the file's block order. */
    private static void enumerate(RecordStore store, Hashtable model) throws Exception {
        RecordEnumeration all = store.enumerateRecords(null, null, false);
        Stores.expect("enumerated records", model.size(), all.numRecords());
        Hashtable seen = new Hashtable();
        while (all.hasNextElement()) {
            Integer id = new Integer(all.nextRecordId());
            if (seen.put(id, id) != null || !model.containsKey(id)) {
                throw new IllegalStateException("enumeration gives " + id + " wrongly");
            }
        }
        all.destroy();
    }
}
