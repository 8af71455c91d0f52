package rms;

import com.vorx.ams.AmsUtil;
import com.vorx.ams.session.Scheduler;
import harness.Check;
import harness.Test;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordFilter;
import javax.microedition.rms.RecordListener;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;
import javax.microedition.rms.RecordStoreNotFoundException;
import javax.microedition.rms.RecordStoreNotOpenException;
import rmstest.StoreFile;

/** The public record store: opening and closing, arguments, listeners, suites and modes. */
public final class ApiTest implements Test {
    public void run() throws Throwable {
        openAndClose();
        names();
        deleting();
        addArguments();
        setArguments();
        listeners();
        gate();
        suites();
        modes();
    }

    private void openAndClose() throws Exception {
        Stores.newSuite("open");
        RecordStore a = RecordStore.openRecordStore("a", true);
        Check.that(RecordStore.openRecordStore("a", false) == a, "same object while open");
        a.closeRecordStore();
        Check.equal("one close of two: still open", "a", a.getName());
        a.closeRecordStore();
        try {
            a.getNumRecords();
            Check.fail("a closed store answered");
        } catch (RecordStoreNotOpenException expected) {
            // Closed.
        }
        try {
            a.closeRecordStore();
            Check.fail("a third close passed");
        } catch (RecordStoreNotOpenException expected) {
            // Closed.
        }
        RecordStore again = RecordStore.openRecordStore("a", false);
        Check.that(again != a, "a new object after the last close");
        again.closeRecordStore();
        try {
            RecordStore.openRecordStore("none", false);
            Check.fail("opened a missing store");
        } catch (RecordStoreNotFoundException expected) {
            // Not created.
        }
    }

    private void names() throws Exception {
        Stores.newSuite("names");
        // U+0000 ends a name in the store file's header: "a" U+0000 came back as "a" and the
        // next open made a new empty store; U+0000 alone read as a file without a store.
        String[] bad = {"", "123456789012345678901234567890123", "a" + (char) 0, "" + (char) 0,
            (char) 0 + "12345678901234567890123456789012".substring(1)};
        for (int i = 0; i < bad.length; i++) {
            try {
                RecordStore.openRecordStore(bad[i], true);
                Check.fail("name of " + bad[i].length() + " characters accepted");
            } catch (IllegalArgumentException expected) {
                // Refused.
            }
        }
        RecordStore.openRecordStore("12345678901234567890123456789012", true).closeRecordStore();
    }

    private void deleting() throws Exception {
        Stores.newSuite("delete");
        RecordStore store = RecordStore.openRecordStore("d", true);
        try {
            RecordStore.deleteRecordStore("d");
            Check.fail("deleted an open store");
        } catch (RecordStoreException expected) {
            Check.that(!(expected instanceof RecordStoreNotFoundException), "not 'not found'");
        }
        store.closeRecordStore();
        RecordStore.deleteRecordStore("d");
        Check.that(RecordStore.listRecordStores() == null, "the last store gone: null");
        try {
            RecordStore.deleteRecordStore("d");
            Check.fail("deleted twice");
        } catch (RecordStoreNotFoundException expected) {
            // Gone.
        }
    }

    private void addArguments() throws Exception {
        Stores.newSuite("add");
        RecordStore store = RecordStore.openRecordStore("s", true);
        byte[] data = {1, 2, 3};
        int empty = store.addRecord(null, 0, 0);
        Check.that(store.getRecord(empty) == null, "empty record");
        store.addRecord(data, data.length, 0);
        Object[][] cases = {
            {null, new Integer(0), new Integer(1), "NullPointerException"},
            {data, new Integer(3), new Integer(1), "ArrayIndexOutOfBoundsException"},
            {data, new Integer(-1), new Integer(1), "ArrayIndexOutOfBoundsException"},
            {data, new Integer(0), new Integer(-1), "ArrayIndexOutOfBoundsException"},
            {data, new Integer(2), new Integer(2), "ArrayIndexOutOfBoundsException"},
        };
        for (int i = 0; i < cases.length; i++) {
            String outcome = "none";
            try {
                store.addRecord((byte[]) cases[i][0], ((Integer) cases[i][1]).intValue(),
                        ((Integer) cases[i][2]).intValue());
            } catch (RuntimeException e) {
                outcome = e.getClass().getName();
            }
            Check.equal("addRecord case " + i, "java.lang." + cases[i][3], outcome);
        }
        Check.equal("nothing added by refused calls", 2, store.getNumRecords());
        store.closeRecordStore();
    }

    private void setArguments() throws Exception {
        Stores.newSuite("set");
        RecordStore store = RecordStore.openRecordStore("s", true);
        int id = store.addRecord(new byte[] {7}, 0, 1);
        try {
            store.setRecord(id, null, 0, 5);
            Check.fail("null data accepted");
        } catch (NullPointerException expected) {
            // Refused.
        }
        try {
            store.setRecord(id, new byte[5], 3, 10);
            Check.fail("a range past the end accepted");
        } catch (ArrayIndexOutOfBoundsException expected) {
            // Refused.
        }
        Check.that(Stores.same(new byte[] {7}, store.getRecord(id)), "record unchanged");
        try {
            store.setRecord(99, new byte[1], 0, 1);
            Check.fail("unknown ID set");
        } catch (InvalidRecordIDException expected) {
            // Refused.
        }
        try {
            store.getRecord(id, new byte[2], 2);
            Check.fail("a buffer too small accepted");
        } catch (ArrayIndexOutOfBoundsException expected) {
            Check.that(expected.getMessage() != null && expected.getMessage().endsWith(".db"),
                    "the message is the file's path: " + expected.getMessage());
        }
        store.closeRecordStore();
    }

    private void listeners() throws Exception {
        Stores.newSuite("listen");
        RecordStore store = RecordStore.openRecordStore("s", true);
        final StringBuffer log = new StringBuffer();
        RecordListener failing = new RecordListener() {
            public void recordAdded(RecordStore s, int id) {
                log.append("A").append(id);
                throw new RuntimeException("listener");
            }

            public void recordChanged(RecordStore s, int id) {
                log.append("C").append(id);
            }

            public void recordDeleted(RecordStore s, int id) {
                log.append("D").append(id);
            }
        };
        RecordListener second = new RecordListener() {
            public void recordAdded(RecordStore s, int id) {
                log.append("a").append(id);
            }

            public void recordChanged(RecordStore s, int id) {
                log.append("c").append(id);
            }

            public void recordDeleted(RecordStore s, int id) {
                log.append("d").append(id);
            }
        };
        store.addRecordListener(failing);
        store.addRecordListener(second);
        store.addRecordListener(failing);
        Check.equal("a throwing listener does not stop addRecord", 1,
                store.addRecord(new byte[1], 0, 1));
        store.setRecord(1, new byte[2], 0, 2);
        store.deleteRecord(1);
        store.removeRecordListener(failing);
        store.addRecord(null, 0, 0);
        Check.equal("calls in registration order", "A1a1C1c1D1d1a2", log.toString());
        store.closeRecordStore();
    }

    /**
     * Listener, filter and comparator calls wait while the application manager holds its
     * gate, and all run once it lets them through.
     */
    private void gate() throws Exception {
        Stores.newSuite("gate");
        final RecordStore store = RecordStore.openRecordStore("g", true);
        store.addRecord(new byte[] {2}, 0, 1);
        store.addRecord(new byte[] {1}, 0, 1);
        final StringBuffer log = new StringBuffer();
        store.addRecordListener(new RecordListener() {
            public void recordAdded(RecordStore s, int id) {
                called(log, "listener");
            }

            public void recordChanged(RecordStore s, int id) {
            }

            public void recordDeleted(RecordStore s, int id) {
            }
        });
        final RecordFilter filter = new RecordFilter() {
            public boolean matches(byte[] candidate) {
                called(log, "filter");
                return true;
            }
        };
        final RecordComparator comparator = new RecordComparator() {
            public int compare(byte[] a, byte[] b) {
                called(log, "comparator");
                return a[0] < b[0] ? PRECEDES : a[0] > b[0] ? FOLLOWS : EQUIVALENT;
            }
        };
        Thread[] callers = {
            new Thread() {
                public void run() {
                    try {
                        store.addRecord(new byte[] {3}, 0, 1);
                    } catch (Exception e) {
                        called(log, e.toString());
                    }
                }
            },
            new Thread() {
                public void run() {
                    try {
                        store.enumerateRecords(filter, null, false).destroy();
                    } catch (Exception e) {
                        called(log, e.toString());
                    }
                }
            },
            new Thread() {
                public void run() {
                    try {
                        store.enumerateRecords(null, comparator, false).destroy();
                    } catch (Exception e) {
                        called(log, e.toString());
                    }
                }
            },
        };
        synchronized (AmsUtil.instance()) {
            for (int i = 0; i < callers.length; i++) {
                callers[i].start();
            }
            for (int waited = 0; waited < 1000 && log.length() == 0; waited += 50) {
                Thread.sleep(50);
            }
            Check.equal("application code called while the gate is held", "", log.toString());
        }
        for (int i = 0; i < callers.length; i++) {
            callers[i].join();
        }
        String calls = log.toString();
        Check.that(calls.indexOf("listener") >= 0 && calls.indexOf("filter") >= 0
                && calls.indexOf("comparator") >= 0, "after the gate opens: " + calls);
        store.closeRecordStore();
    }

    private static void called(StringBuffer log, String what) {
        synchronized (log) {
            log.append(what).append(' ');
        }
    }

    /** Another suite's stores: private ones refused, shared ones by their writable flag. */
    private void suites() throws Exception {
        String owner = Stores.newSuite("owner");
        RecordStore priv = RecordStore.openRecordStore("private", true);
        RecordStore ro = RecordStore.openRecordStore("readonly", true, RecordStore.AUTHMODE_ANY,
                false);
        ro.addRecord(new byte[] {5}, 0, 1);
        ro.closeRecordStore();
        RecordStore rw = RecordStore.openRecordStore("shared", true, RecordStore.AUTHMODE_ANY,
                true);
        rw.closeRecordStore();
        String ownerName = owner.substring(owner.lastIndexOf('/') + 1);

        Stores.newSuite("other");
        try {
            RecordStore.openRecordStore("private", "Brevanic tests", ownerName);
            Check.fail("opened another suite's private store while the owner has it open");
        } catch (SecurityException expected) {
            // Private.
        }
        priv.closeRecordStore();
        try {
            RecordStore.openRecordStore("private", "Brevanic tests", ownerName);
            Check.fail("opened another suite's private store");
        } catch (SecurityException expected) {
            // Private.
        }
        try {
            RecordStore.openRecordStore("private", "Brevanic tests", "no such suite");
            Check.fail("found a store of a suite that does not exist");
        } catch (RecordStoreNotFoundException expected) {
            // No suite.
        }
        RecordStore read = RecordStore.openRecordStore("readonly", "Brevanic tests", ownerName);
        Check.that(Stores.same(new byte[] {5}, read.getRecord(1)), "readable");
        try {
            read.addRecord(new byte[1], 0, 1);
            Check.fail("wrote a store the owner keeps read-only");
        } catch (SecurityException expected) {
            // Owner only.
        }
        try {
            read.setMode(RecordStore.AUTHMODE_ANY, true);
            Check.fail("set the mode of another suite's store");
        } catch (SecurityException expected) {
            // Owner only.
        }
        read.closeRecordStore();
        RecordStore write = RecordStore.openRecordStore("shared", "Brevanic tests", ownerName);
        write.addRecord(new byte[] {6}, 0, 1);
        write.deleteRecord(1);
        write.closeRecordStore();
        Check.that(RecordStore.listRecordStores() == null, "the other suite has no store");

        Scheduler.setSuite("Brevanic tests", ownerName, ownerName, true);
        Check.equal("the owner lists its stores", 3, RecordStore.listRecordStores().length);
    }

    private void modes() throws Exception {
        String owner = Stores.newSuite("modes");
        RecordStore store = RecordStore.openRecordStore("m", true);
        try {
            store.setMode(2, true);
            Check.fail("mode 2 accepted");
        } catch (IllegalArgumentException expected) {
            // Only 0 and 1.
        }
        try {
            RecordStore.openRecordStore("n", true, 2, true);
            Check.fail("mode 2 accepted at open");
        } catch (IllegalArgumentException expected) {
            // Only 0 and 1.
        }
        store.setMode(RecordStore.AUTHMODE_ANY, false);
        Check.equal("stored mode", 2, StoreFile.only(owner).mode);
        RecordStore same = RecordStore.openRecordStore("m", true, RecordStore.AUTHMODE_ANY, true);
        Check.equal("the mode counts only at creation", 2, StoreFile.only(owner).mode);
        same.closeRecordStore();
        store.closeRecordStore();
    }
}
