package rms;

import com.vorx.io.NativeFile;
import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreFullException;
import rmstest.StoreFile;

/**
 * A store on a volume filled to the last byte (full_volume_test.sh gives it a small tmpfs):
 * records are added until the store is full and a file takes what is left. Then a new store
 * is refused as full, while deleting records and making them shorter work, before and after
 * a reopen on the volume filled again, and the store file holds exactly the records that
 * remain. Prints "ok" at the end;
 * the first failure ends the program with an exception.
 */
public final class FullVolume {
    private FullVolume() {
    }

    public static void main(String[] args) throws Exception {
        String prefix = StoreFile.runAs("full_");
        RecordStore store = RecordStore.openRecordStore("f", true);
        Hashtable model = new Hashtable();
        Vector ids = new Vector();
        int[] sizes = {4000, 500, 60, 1};
        for (int s = 0; s < sizes.length; s++) {
            try {
                for (;;) {
                    byte[] data = Stores.bytes(sizes[s], ids.size());
                    int id = store.addRecord(data, 0, data.length);
                    model.put(new Integer(id), data);
                    ids.addElement(new Integer(id));
                }
            } catch (RecordStoreFullException expected) {
                // On to smaller records.
            }
        }
        if (ids.size() < 10) {
            throw new IllegalStateException("only " + ids.size() + " records on the volume");
        }
        fillTheRest(prefix + "filler1");
        try {
            RecordStore.openRecordStore("g", true);
            throw new IllegalStateException("a new store on a full volume");
        } catch (RecordStoreFullException expected) {
            System.out.println("new store: full");
        }

        makeRoom(store, model, ids, "open");
        store.closeRecordStore();
        store = RecordStore.openRecordStore("f", false);
        fillTheRest(prefix + "filler2");
        makeRoom(store, model, ids, "reopened");
        Stores.checkRecords("after the changes", store, model);
        store.closeRecordStore();
        StoreFile.checkAgainst((String) StoreFile.paths(prefix).elementAt(0), model);
        System.out.println("ok");
    }

    /** Writes a file until the volume refuses more. */
    private static void fillTheRest(String path) throws Exception {
        NativeFile filler = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
        byte[] chunk = new byte[512];
        int written = 0;
        try {
            for (int size = chunk.length; size > 0; size /= 2) {
                try {
                    for (;;) {
                        filler.seekWrite(written);
                        filler.write(chunk, 0, size);
                        written += size;
                    }
                } catch (java.io.IOException full) {
                    // On with smaller pieces.
                }
            }
        } finally {
            filler.close();
        }
    }

    /** Deletes the first record and makes the largest one left half as long. */
    private static void makeRoom(RecordStore store, Hashtable model, Vector ids, String when)
            throws Exception {
        Integer first = (Integer) ids.elementAt(0);
        store.deleteRecord(first.intValue());
        model.remove(first);
        ids.removeElementAt(0);
        Integer largest = (Integer) ids.elementAt(0);
        byte[] shorter = Stores.bytes(((byte[]) model.get(largest)).length / 2, 99);
        store.setRecord(largest.intValue(), shorter, 0, shorter.length);
        model.put(largest, shorter);
        System.out.println(when + ": deleted and shortened, " + store.getNumRecords() + " left");
    }
}
