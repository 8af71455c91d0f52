import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;

/**
 * A MIDlet that reports what the application manager gives it and ends itself: its suite's
 * name attribute, the answers of checkPermission for three permissions, and whether a record
 * store of its own keeps a record. Each report is one line "probe <what> <answer>". With the
 * attribute "Probe-Fail: start" its startApp throws instead, with "Probe-Fail: construct" its
 * constructor; "start-text" and "construct-text" throw an exception whose own text throws
 * (Unprintable), which the platform must still report; "construct-counted" one whose text
 * counts how often it was made, "start-controls" one whose text holds control characters;
 * "construct-long" and "start-long" throw one whose text is a million characters,
 * "construct-huge" and "start-huge" one whose text runs out of memory, "construct-error" an
 * Error (the system property "probe.fail" stands in for the attribute when a run has no
 * suite attributes, as for "-jar"). With "Probe-Record: <bytes>" the record it keeps is that
 * long. With "Probe-Browse: <url>" it asks the platform to open the URL, reports the
 * answer ("probe browse <answer>") and stays, for the platform's question to be seen.
 */
public class ProbeMidlet extends MIDlet {
    private static final String[] PERMISSIONS = {
        "javax.microedition.io.Connector.http", "javax.microedition.io.Connector.sms",
        "javax.microedition.io.PushRegistry",
    };

    public ProbeMidlet() {
        if ("construct".equals(failure())) {
            throw new RuntimeException("the probe fails to be made");
        }
        if ("construct-text".equals(failure())) {
            throw new Unprintable();
        }
        if ("construct-counted".equals(failure())) {
            throw new Counted();
        }
        if ("construct-long".equals(failure())) {
            throw new Lengthy();
        }
        if ("construct-huge".equals(failure())) {
            throw new Huge();
        }
        if ("construct-error".equals(failure())) {
            throw new Error("the probe errs");
        }
    }

    private String failure() {
        String failure = getAppProperty("Probe-Fail");
        return failure != null ? failure : System.getProperty("probe.fail");
    }

    protected void startApp() {
        if ("start".equals(failure())) {
            throw new RuntimeException("the probe fails to start");
        }
        if ("start-text".equals(failure())) {
            throw new Unprintable();
        }
        if ("start-controls".equals(failure())) {
            throw new RuntimeException("a\rb\u001bc\nd");
        }
        if ("start-long".equals(failure())) {
            throw new Lengthy();
        }
        if ("start-huge".equals(failure())) {
            throw new Huge();
        }
        System.out.println("probe name " + getAppProperty("MIDlet-Name"));
        for (int i = 0; i < PERMISSIONS.length; i++) {
            System.out.println("probe " + PERMISSIONS[i] + " " + checkPermission(PERMISSIONS[i]));
        }
        try {
            RecordStore store = RecordStore.openRecordStore("probe", true);
            String size = getAppProperty("Probe-Record");
            byte[] record = size != null ? new byte[Integer.parseInt(size)] : new byte[] {1, 2, 3};
            store.addRecord(record, 0, record.length);
            System.out.println("probe records " + store.getNumRecords());
            store.closeRecordStore();
        } catch (Exception e) {
            System.out.println("probe records " + e);
        }
        String browse = getAppProperty("Probe-Browse");
        if (browse != null) {
            Display.getDisplay(this).setCurrent(new Form("Probe"));
            try {
                System.out.println("probe browse " + platformRequest(browse));
            } catch (Exception e) {
                System.out.println("probe browse " + e);
            }
            return;
        }
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    /** A failure whose text is itself a failure. */
    static final class Unprintable extends RuntimeException {
        public String getMessage() {
            throw new IllegalStateException("no message");
        }

        public String toString() {
            throw new IllegalStateException("no text");
        }
    }

    /** A failure whose text says how many times it was made. */
    static final class Counted extends RuntimeException {
        private static int texts;

        public String toString() {
            texts++;
            return "text " + texts;
        }
    }

    /** A failure whose text is a million characters: "long " and then x's. */
    static final class Lengthy extends RuntimeException {
        public String toString() {
            char[] text = new char[1000000];
            for (int i = 0; i < text.length; i++) {
                text[i] = 'x';
            }
            "long ".getChars(0, 5, text, 0);
            return new String(text);
        }
    }

    /** A failure whose text takes more memory than there is. */
    static final class Huge extends RuntimeException {
        public String toString() {
            return new String(new char[0x4000000]);
        }
    }
}
