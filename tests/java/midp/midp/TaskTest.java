package midp;

import com.vorx.midp.MIDletMap;
import harness.Check;
import harness.Test;
import java.lang.ref.WeakReference;

/**
 * The context record as the task object threads carry: a new thread inherits it, a thread
 * that carries it keeps it alive when nothing else names it, and records that no thread
 * carries and nothing names go with the next collection.
 */
public class TaskTest implements Test {
    private static final int DROPPED = 40;

    public void run() throws Throwable {
        MIDletMap before = MIDletMap.getCurrent();
        try {
            carriedByAThreadAlone();
            droppedRecordsGo();
        } finally {
            MIDletMap.setCurrent(before);
        }
    }

    /** A thread whose creator's record was current; the record's only holder. */
    private static final class Carrier extends Thread {
        final Object gate = new Object();
        boolean go;
        int flagsSeen = -1;

        public void run() {
            synchronized (gate) {
                while (!go) {
                    try {
                        gate.wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
            }
            MIDletMap map = MIDletMap.getCurrent();
            flagsSeen = map == null ? -2 : map.trustflags;
        }
    }

    /** A thread made while a new record was current, started; the record is held weakly. */
    private static Carrier startCarrier(WeakReference[] record) {
        MIDletMap map = new MIDletMap(false);
        map.trustflags = 0x5a;
        MIDletMap.setCurrent(map);
        Carrier carrier = new Carrier();
        MIDletMap.setCurrent(null);
        carrier.start();
        record[0] = new WeakReference(map);
        return carrier;
    }

    private static void carriedByAThreadAlone() throws InterruptedException {
        WeakReference[] records = new WeakReference[1];
        Carrier carrier = startCarrier(records);
        WeakReference record = records[0];
        Check.that(MIDletMap.getCurrent() == null, "the creator's record is none again");
        System.gc();
        Check.that(record.get() != null, "a record a live thread carries stays");
        synchronized (carrier.gate) {
            carrier.go = true;
            carrier.gate.notify();
        }
        carrier.join();
        Check.equal("the thread's record, after a collection", 0x5a, carrier.flagsSeen);
        carrier = null;
        // The ended thread's VM record is released a moment after join returns.
        boolean gone = false;
        for (int round = 0; round < 20 && !gone; round++) {
            System.gc();
            gone = cleared(record);
            if (!gone) Thread.sleep(10);
        }
        Check.that(gone, "the record goes once its thread is gone");
    }

    /** Asks in a frame of its own, so that no word of the caller's frame names the referent. */
    private static boolean cleared(WeakReference record) {
        return record.get() == null;
    }

    private static WeakReference[] makeAndDrop() {
        WeakReference[] records = new WeakReference[DROPPED];
        for (int i = 0; i < DROPPED; i++) {
            MIDletMap map = new MIDletMap(i % 2 == 0);
            MIDletMap.setCurrent(map);
            records[i] = new WeakReference(map);
            MIDletMap.setCurrent(null);
        }
        return records;
    }

    private static void droppedRecordsGo() {
        WeakReference[] records = makeAndDrop();
        System.gc();
        int kept = 0;
        for (int i = 0; i < DROPPED; i++) {
            if (records[i].get() != null) {
                kept++;
            }
        }
        // Words left in registers the collector scans conservatively may keep one or two.
        Check.that(kept <= 2, kept + " of " + DROPPED + " dropped records kept");
    }
}
