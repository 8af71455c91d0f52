import com.vorx.ams.session.Dialogue;
import com.vorx.ams.session.Scheduler;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.midp.MIDletProxy;
import java.util.Vector;
import javax.microedition.lcdui.AlertType;
import javax.microedition.midlet.MIDlet;
import midptest.RecordingPeer;

/**
 * A scheduler session of KeyMidlet with the recording peer as native screens, driven as the
 * platform and the keys would drive it: started and shown, sent to the background and
 * brought back by run-level requests, the end key pressed once (the task manager asks; the
 * answer, by default, keeps the MIDlet running) and twice (the MIDlet ends, and with it the
 * session), also while the program's threads fill the thread table, so that no unattended
 * answer can come on a thread of its own. After each step it prints the scheduler's trace of the session: run levels,
 * the MIDlets shown, end-key targets, removals.
 */
public class SessionRun {
    private static final StringBuffer trace = new StringBuffer();
    private static volatile boolean over;

    public static void main(String[] args) throws Exception {
        RecordingPeer.install();
        Thread session = new Thread() {
            public void run() {
                try {
                    Scheduler.schedule(SuiteInfo.builtIn("runclass_", "KeyMidlet", null));
                } catch (Exception e) {
                    System.out.println("session failed " + e);
                }
                over = true;
            }
        };
        session.start();
        step("started", "entered 3");
        Scheduler.setRunLevelRequest(1, 1);
        step("in the background", "entered 1");
        Scheduler.setRunLevelRequest(3, 1);
        step("in front again", "entered 3");
        dialogues();
        pausedByItself();
        crowded();
        Scheduler.handleEndKey();
        step("end key once", "shown KeyMidlet");
        synchronized (Scheduler.lock) {
            Scheduler.handleEndKey();
            Scheduler.handleEndKey();
        }
        step("end key twice", "session end");
        session.join();
        System.out.println("session over " + over);
        System.exit(0);
    }

    /**
     * Two errors in a row beside the MIDlet, which wants the foreground: the dialogues come
     * to the front over it one after the other, each ended by its own command, and then the
     * MIDlet is shown again. A dialogue needs a text, not a title.
     */
    private static void dialogues() throws InterruptedException {
        try {
            Dialogue.show("no text", null);
            System.out.println("a dialogue without text");
        } catch (NullPointerException e) {
            System.out.println("a dialogue needs a text");
        }
        Dialogue.show("First", "one");
        Dialogue.show(null, "two");
        step("a dialogue in front", "shown com.vorx.ams.session.Dialogue");
        // The other one started as well, so that it, not the MIDlet, follows the first.
        MIDletProxy[] all = Scheduler.midlets();
        for (int i = 0; i < all.length; i++) {
            for (int j = 0; j < 200000 && all[i].getMIDlet() instanceof Dialogue
                    && all[i].getState() < 6; j++) {
                Thread.yield();
            }
        }
        endForegroundDialogue();
        step("the other dialogue in front", "shown com.vorx.ams.session.Dialogue");
        endForegroundDialogue();
        step("dialogues ended", "shown KeyMidlet");
    }

    /**
     * The MIDlet pauses itself: it is no longer the one to bring back, so the foreground is
     * chosen again at once (nothing is active) and the task manager comes to the front with
     * its list; asking to be resumed brings the MIDlet back.
     */
    private static void pausedByItself() throws InterruptedException {
        MIDlet midlet = Scheduler.getForeground().getMIDlet();
        midlet.notifyPaused();
        step("paused by itself", "shown com.vorx.ams.session.TaskManager");
        midlet.resumeRequest();
        step("resumed", "shown KeyMidlet");
    }

    /**
     * The end key and an alert while the program's threads fill the thread table: neither
     * unattended answer has a thread to come on, so each question is closed at once by its
     * no (the MIDlet keeps running, the alert is dismissed) and the task manager stays free,
     * without coming to the front; once the threads are gone the end key asks again.
     */
    private static void crowded() throws InterruptedException {
        final Object gate = new Object();
        final boolean[] open = new boolean[1];
        Runnable waiting = new Runnable() {
            public void run() {
                synchronized (gate) {
                    while (!open[0]) {
                        try {
                            gate.wait();
                        } catch (InterruptedException e) {
                            // waits on
                        }
                    }
                }
            }
        };
        Vector threads = new Vector();
        try {
            for (int i = 0; i < 100; i++) {
                Thread t = new Thread(waiting);
                t.start();
                threads.addElement(t);
            }
        } catch (Error e) {
            // the table is full
        }
        Scheduler.handleEndKey();
        step("end key, crowded", "question not put");
        Scheduler.showAlert("crowded", AlertType.INFO);
        step("alert, crowded", "question not put");
        synchronized (gate) {
            open[0] = true;
            gate.notifyAll();
        }
        for (int i = 0; i < threads.size(); i++) {
            ((Thread) threads.elementAt(i)).join();
        }
    }

    private static void endForegroundDialogue() {
        MIDletProxy front = Scheduler.getForeground();
        if (front != null && front.getMIDlet() instanceof Dialogue) {
            ((Dialogue) front.getMIDlet()).commandAction(null, null);
        } else {
            System.out.println("no dialogue in front: " + front);
        }
    }

    /**
     * Waits until the trace holds the line, then prints the trace's session lines. It sleeps
     * between looks: a look allocates, and under the move torture every allocation compacts
     * the heap, so looking as often as yielding allows starved the session it waited for.
     */
    private static void step(String what, String line) throws InterruptedException {
        for (int i = 0; i < 20000 && !holds(line); i++) {
            Thread.sleep(5);
        }
        // What the scheduler does under its lock after the line is over before it is printed.
        synchronized (Scheduler.lock) {
            holds(line);
        }
        System.out.println("-- " + what);
        String text = trace.toString();
        trace.setLength(0);
        int start = 0;
        while (start < text.length()) {
            int end = text.indexOf('\n', start);
            String entry = text.substring(start, end);
            if (!entry.startsWith("run level request") && !entry.startsWith("wants ")
                    && !entry.startsWith("add ")) {
                System.out.println(entry);
            }
            start = end + 1;
        }
    }

    private static boolean holds(String line) {
        trace.append(Scheduler.takeTrace());
        String text = trace.toString();
        return text.startsWith(line + "\n") || text.indexOf("\n" + line + "\n") >= 0;
    }
}
