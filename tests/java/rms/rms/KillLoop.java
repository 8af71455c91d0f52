package rms;

import java.util.Random;
import java.util.Vector;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordStore;
import rmstest.StoreFile;

/**
 * The writer that kill_test.py kills at random moments: it opens the store (undoing what a
 * kill interrupted), checks its file, lists every record as "have <id> <length> <hash>", then
 * prints "ready" and changes records at random, each change announced by "begin <n> ..." and
 * confirmed by "ack <n>" once the call returned. Arguments: seed and number of changes.
 */
public final class KillLoop {
    private KillLoop() {
    }

    public static void main(String[] args) throws Exception {
        long seed = Long.parseLong(args[0]);
        int changes = Integer.parseInt(args[1]);
        String prefix = StoreFile.runAs("kill_");
        RecordStore store = RecordStore.openRecordStore("k", true);
        StoreFile.only(prefix);
        Vector ids = new Vector();
        RecordEnumeration all = store.enumerateRecords(null, null, false);
        while (all.hasNextElement()) {
            int id = all.nextRecordId();
            byte[] data = store.getRecord(id);
            System.out.println("have " + id + " " + length(data) + " " + hash(data));
            ids.addElement(new Integer(id));
        }
        all.destroy();
        System.out.println("ready " + store.getNextRecordID());
        Random random = new Random(seed);
        for (int n = 0; n < changes; n++) {
            int kind = random.nextInt(100);
            if (ids.size() > 40 && kind < 45) {
                kind += 45;
            }
            if (kind < 45 || ids.isEmpty()) {
                byte[] data = data(random, n);
                int id = store.getNextRecordID();
                System.out.println("begin " + n + " add " + id + " " + data.length + " "
                        + hash(data));
                store.addRecord(data, 0, data.length);
                ids.addElement(new Integer(id));
            } else if (kind < 70) {
                int id = ((Integer) ids.elementAt(random.nextInt(ids.size()))).intValue();
                byte[] data = data(random, n);
                System.out.println("begin " + n + " set " + id + " " + data.length + " "
                        + hash(data));
                store.setRecord(id, data, 0, data.length);
            } else if (kind < 96) {
                Integer id = (Integer) ids.elementAt(random.nextInt(ids.size()));
                System.out.println("begin " + n + " delete " + id);
                store.deleteRecord(id.intValue());
                ids.removeElement(id);
            } else {
                System.out.println("begin " + n + " reopen");
                store.closeRecordStore();
                store = RecordStore.openRecordStore("k", false);
            }
            System.out.println("ack " + n);
        }
        store.closeRecordStore();
        System.out.println("done");
    }

    private static byte[] data(Random random, int n) {
        byte[] data = new byte[random.nextInt(6) == 0 ? random.nextInt(600) : random.nextInt(60)];
        for (int i = 0; i < data.length; i++) {
            data[i] = (byte) random.nextInt();
        }
        return data;
    }

    private static int length(byte[] data) {
        return data == null ? 0 : data.length;
    }

    /** FNV-1a of the bytes; an empty record hashes as no bytes. */
    private static int hash(byte[] data) {
        int hash = 0x811C9DC5;
        for (int i = 0; data != null && i < data.length; i++) {
            hash = (hash ^ (data[i] & 0xff)) * 0x01000193;
        }
        return hash;
    }
}
