package rms;

import java.util.Enumeration;
import java.util.Hashtable;
import javax.microedition.rms.RecordStore;
import rmstest.StoreFile;

/** Helpers of the record-store tests: a suite of its own per test, records and their checks. */
final class Stores {
    private static int suites;

    private Stores() {
    }

    /** Makes a new suite the running one; answers its storage prefix. */
    static String newSuite(String what) {
        return StoreFile.runAs(what + (++suites) + "_");
    }

    static byte[] bytes(int length, int seed) {
        byte[] data = new byte[length];
        for (int i = 0; i < length; i++) {
            data[i] = (byte) (seed * 31 + i * 7);
        }
        return data;
    }

    static boolean same(byte[] a, byte[] b) {
        if (a == null || b == null) {
            return (a == null || a.length == 0) && (b == null || b.length == 0);
        }
        if (a.length != b.length) {
            return false;
        }
        for (int i = 0; i < a.length; i++) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    static String hex(byte[] bytes, int from, int to) {
        StringBuffer text = new StringBuffer();
        for (int i = from; i < to; i++) {
            text.append("0123456789abcdef".charAt((bytes[i] >> 4) & 15));
            text.append("0123456789abcdef".charAt(bytes[i] & 15));
        }
        return text.toString();
    }

    /** Throws when actual is not expected: the first difference ends a long run. */
    static void expect(String what, int expected, int actual) {
        if (expected != actual) {
            throw new IllegalStateException(what + ": expected " + expected + ", got " + actual);
        }
    }

    /** Checks that the store holds exactly the model's records (Integer -> byte[]). */
    static void checkRecords(String what, RecordStore store, Hashtable model) throws Exception {
        expect(what + ": records", model.size(), store.getNumRecords());
        Enumeration ids = model.keys();
        while (ids.hasMoreElements()) {
            Integer id = (Integer) ids.nextElement();
            byte[] data = store.getRecord(id.intValue());
            if (!same((byte[]) model.get(id), data)) {
                throw new IllegalStateException(what + ": record " + id + " differs");
            }
        }
    }

    /** Checks that the file of a prefix is sound and holds exactly the model's records. */
    static StoreFile checkFile(String what, String prefix, Hashtable model) throws Exception {
        StoreFile file = StoreFile.only(prefix);
        expect(what + ": records in the file", model.size(), file.records.size());
        Enumeration ids = model.keys();
        while (ids.hasMoreElements()) {
            Integer id = (Integer) ids.nextElement();
            if (!same((byte[]) model.get(id), (byte[]) file.records.get(id))) {
                throw new IllegalStateException(what + ": record " + id + " differs in the file");
            }
        }
        return file;
    }
}
