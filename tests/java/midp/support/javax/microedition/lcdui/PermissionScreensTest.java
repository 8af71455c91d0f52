package javax.microedition.lcdui;

import com.vorx.ams.session.AmsInfoForm;
import com.vorx.ams.screens.AmsScreen;
import com.vorx.ams.session.Scheduler;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDPToolkit;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.SuitePermissions;
import harness.Check;
import harness.Test;
import midptest.RecordingPeer;

/**
 * The permission question and the permission settings form on a display of the recording
 * peer, driven as the user would: commands fired, choices changed with their item state
 * events. The question: the rows a level word offers on each side, a side with one row
 * answering at once, the preselected row, a blanket grant that conflicts with another group
 * (refused, then settled through the conflict question), a warning kept, a conflict outside
 * the chain's groups not raised, and a cancelled question waking its waiter with a refusal
 * that a later Yes does not overturn. The form: what each group offers, a refused and a
 * warned combination, the saved letters and what they grant next time, "Ask every time" for
 * messaging not granting receiving.
 */
public final class PermissionScreensTest implements Test, CommandListener {
    private static final String HTTP = "javax.microedition.io.Connector.http";
    private static final String RECEIVE = "javax.wireless.messaging.sms.receive";
    private static final String PUSH = "javax.microedition.io.PushRegistry";
    private final Command ok = new Command("OK", Command.OK, 1);
    private Display display;
    /** The root question on screen: its form's commands are forwarded to it, as the task manager does. */
    private AmsInfoForm asked;

    public void run() throws Throwable {
        midp.Console.capture();
        try {
            if (MIDPToolkit.getToolkit() == null) {
                new DevSimMidpToolkit();
            }
            RecordingPeer.install();
            display = Display.createInstance("Permissions", false);
            display.constructing = false;
            Display.switchDisplays(null, display);
            questionRows();
            oneRowAnswersAtOnce();
            refusedConflict();
            warningKept();
            cancelWakes();
            settingsForm();
            messagingAsks();
            Scheduler.takeTrace();
        } finally {
            midp.Console.release();
        }
    }

    public void commandAction(Command c, Displayable d) {
        asked.commandAction(c, d);
    }

    private AmsInfoForm question(int level, SuitePermissions settings, int group) {
        asked = new AmsInfoForm(level, "May it?", settings, group);
        asked.show(display, ok, this);
        return asked;
    }

    /** The screen on display once its pending switch is done. */
    private Displayable current() {
        display.handleEvents();
        return display.getCurrent();
    }

    private Form form() {
        return (Form) current();
    }

    private static String labels(Displayable d) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < d.commands.size(); i++) {
            out.append(i == 0 ? "" : ",").append(((Command) d.commands.elementAt(i)).getLabel());
        }
        return out.toString();
    }

    /** The user chooses the command labelled so on the current screen. */
    private void press(String label) {
        Displayable d = current();
        for (int i = 0; i < d.commands.size(); i++) {
            Command c = (Command) d.commands.elementAt(i);
            if (c.getLabel().equals(label)) {
                d.fireCommandAction(c);
                return;
            }
        }
        Check.fail("no command " + label + " on " + labels(d));
    }

    private static String rows(ChoiceGroup choice) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < choice.size(); i++) {
            out.append(i == 0 ? "" : "|").append(choice.isSelected(i) ? "*" : "")
                    .append(choice.getString(i));
        }
        return out.toString();
    }

    /** The user picks a row: the selection changes and the item state event follows. */
    private void pick(ChoiceGroup choice, String row) {
        for (int i = 0; i < choice.size(); i++) {
            if (choice.getString(i).equals(row)) {
                choice.setSelectedIndexInternal(i, true);
                display.handleEvents();
                return;
            }
        }
        Check.fail("no row " + row + " in " + rows(choice));
    }

    /**
     * Yes and No lead to the levels the word offers on their side, the current level
     * preselected (else the first row); Back returns to the text; OK answers the row's code.
     */
    private void questionRows() {
        Object[][] cases = {
            // level word, side, rows shown (* selected), the code OK answers
            {new Integer(0x80FC), "Yes", "*Yes, for this session|Yes, this time only", new Integer(4)},
            {new Integer(0x80FC), "No", "*No, this time only|No, for this session|No, never",
                new Integer(2)},
            {new Integer(0x81FB), "Yes", "Yes, always|Yes, for this session|*Yes, this time only",
                new Integer(3)},
            {new Integer(0x81E4), "No", "*No, for this session|No, never", new Integer(1)},
        };
        for (int i = 0; i < cases.length; i++) {
            int level = ((Integer) cases[i][0]).intValue();
            String side = (String) cases[i][1];
            String what = Integer.toHexString(level) + " " + side;
            AmsInfoForm q = question(level, null, SecurityPolicy.NET_ACCESS);
            Check.equal(what + " title", "Permissions", form().getTitle());
            Check.equal(what + " text", "May it?", ((StringItem) form().get(0)).getText());
            Check.equal(what + " text commands", "Yes,No", labels(form()));
            press(side);
            ChoiceGroup choice = (ChoiceGroup) form().get(0);
            Check.equal(what + " rows", cases[i][2], rows(choice));
            Check.equal(what + " label", "Network access", choice.getLabel());
            Check.equal(what + " choice commands", "OK,Back", labels(form()));
            press("Back");
            Check.that(form().get(0) instanceof StringItem, what + ": Back shows the text");
            press(side);
            Check.that(!q.answered(), what + ": answered before OK");
            press("OK");
            Check.that(q.answered(), what + ": OK answers");
            Check.equal(what + " answer", ((Integer) cases[i][3]).intValue(), q.takeAnswer());
        }
    }

    /** A side offering one level answers it without a choice screen. */
    private void oneRowAnswersAtOnce() {
        AmsInfoForm q = question(0x809B, null, 5);
        Form text = form();
        press("Yes");
        Check.that(q.answered(), "one granting row answers at once");
        Check.that(current() == text, "nothing else shown");
        Check.equal("one-shot grant", SecurityPolicy.ONESHOT, q.takeAnswer());
        Check.equal("the waiter has it", SecurityPolicy.ONESHOT, q.waitAnswer());
    }

    /**
     * Network access always allowed while automatic start is always allowed: the error alert,
     * whose Cancel puts the previous row back; its OK opens the question for automatic start,
     * in which always allowing it again raises nothing (network access is not in that
     * question's groups); answering it "No, for this session" settles the settings and
     * "Yes, always" stands.
     */
    private void refusedConflict() {
        SuitePermissions settings = new SuitePermissions("trusted", null, "ADDDADD");
        AmsInfoForm q = question(0x81FC, settings, 4);
        press("Yes");
        ChoiceGroup choice = (ChoiceGroup) form().get(0);
        pick(choice, "Yes, always");
        Alert alert = (Alert) current();
        Check.that(alert.getType() == AlertType.ERROR, "refused: an error alert");
        Check.equal("alert title", "Warning", alert.getTitle());
        Check.equal("alert text", "This cannot be always allowed while Automatic start is always "
                + "allowed.\nChange the setting of Automatic start?", alert.getString());
        Check.equal("alert commands", "No,Yes", labels(alert));
        press("No");
        Check.that(current() == choice.getParent(), "Cancel shows the question");
        Check.equal("Cancel puts the row back",
                "Yes, always|*Yes, for this session|Yes, this time only", rows(choice));

        pick(choice, "Yes, always");
        press("Yes");
        Form conflictForm = form();
        Check.that(conflictForm != choice.getParent(), "the conflict question is shown");
        ChoiceGroup other = (ChoiceGroup) conflictForm.get(0);
        Check.equal("conflict rows", "*Yes, always|Yes, for this session|Yes, this time only|"
                + "No, this time only|No, for this session|No, never", rows(other));
        Check.equal("conflict label", "Automatic start", other.getLabel());
        Check.equal("conflict commands", "OK", labels(conflictForm));
        pick(other, "No, never");
        pick(other, "Yes, always");
        Check.that(current() == conflictForm, "no alert for a group outside the chain");
        pick(other, "No, for this session");
        press("OK");
        Check.that(current() == choice.getParent(), "back to the question");
        Check.equal("automatic start refused for the session", 0x01F9, settings.getGroupLevel(0));
        Check.equal("always kept", "*Yes, always|Yes, for this session|Yes, this time only",
                rows(choice));
        press("OK");
        Check.equal("blanket answer", SecurityPolicy.BLANKET, q.takeAnswer());
    }

    /** Multimedia recording always allowed while network access is: a warning; Cancel keeps it. */
    private void warningKept() {
        SuitePermissions settings = new SuitePermissions("trusted", null, "DDDDADD");
        AmsInfoForm q = question(settings.getGroupLevel(3), settings, 3);
        press("Yes");
        ChoiceGroup choice = (ChoiceGroup) form().get(0);
        pick(choice, "Yes, always");
        Alert alert = (Alert) current();
        Check.that(alert.getType() == AlertType.WARNING, "a warning alert");
        press("No");
        Check.equal("the row kept", "*Yes, always|Yes, for this session", rows(choice));
        press("OK");
        Check.equal("answer", SecurityPolicy.BLANKET, q.takeAnswer());
    }

    /** A question the session cancels wakes the thread waiting for it with a refusal. */
    private void cancelWakes() throws InterruptedException {
        final AmsInfoForm q = new AmsInfoForm(0x80FC, "t", null, 4);
        final int[] got = {-1};
        Thread waiter = new Thread() {
            public void run() {
                got[0] = q.waitAnswer();
            }
        };
        waiter.start();
        Thread.sleep(50);
        Check.equal("still waiting", -1, got[0]);
        q.cancel();
        waiter.join();
        Check.equal("refused for the session", SecurityPolicy.SESSION_REFUSAL, got[0]);
        // The user's Yes on a question already ended comes too late: the refusal stands.
        AmsInfoForm late = question(0x809B, null, 5);
        late.cancel();
        press("Yes");
        Check.that(late.answered(), "the Yes was taken");
        Check.equal("Yes after the end", SecurityPolicy.SESSION_REFUSAL, late.takeAnswer());
        Check.equal("the waiter has the refusal", SecurityPolicy.SESSION_REFUSAL,
                late.waitAnswer());
    }

    private SelectorEntry suite(String storage, String domain, String permissions,
            String groups) {
        SelectorStream.load();
        SelectorEntry suite = SelectorStream.findOrCreateSuite(storage, true);
        suite.name = "Probe";
        suite.domain = domain;
        suite.permissions = permissions;
        suite.fgPermissions = groups;
        return suite;
    }

    /** The groups' rows in the form's order ("label=rows", "text" for a group shown as text). */
    private static String groups(Form form) {
        StringBuffer out = new StringBuffer();
        for (int i = 1; i < form.size(); i++) {
            Item item = form.get(i);
            out.append(i == 1 ? "" : "\n");
            if (item instanceof ChoiceGroup) {
                out.append(item.getLabel()).append('=').append(rows((ChoiceGroup) item));
            } else {
                String label = item.getLabel();
                out.append(label != null ? "[" + label + "]" : ((StringItem) item).getText().trim());
            }
        }
        return out.toString();
    }

    private ChoiceGroup group(Form form, String label) {
        for (int i = 0; i < form.size(); i++) {
            if (label.equals(form.get(i).getLabel()) && form.get(i) instanceof ChoiceGroup) {
                return (ChoiceGroup) form.get(i);
            }
        }
        Check.fail("no group " + label);
        return null;
    }

    /**
     * A trusted suite whose automatic start is always allowed: the form's groups; network
     * access always allowed is refused and put back; once automatic start asks, it is
     * accepted, and multimedia recording always allowed beside it only warns. OK writes the
     * letters, which grant network access without asking the next time, and shows the
     * manager's screen again.
     */
    private void settingsForm() throws Exception {
        Form back = new Form("List");
        Command cancel = new Command("Cancel", Command.CANCEL, 1);
        SelectorEntry suite = suite("s60_", "trusted", null, "ADDDDDD");
        AmsScreen.open(display, back, cancel, suite);
        Form form = form();
        Check.equal("title", "Permissions", form.getTitle());
        Check.equal("details", "Show the details of Probe", ((ChoiceGroup) form.get(0)).getString(0));
        Check.equal("groups", "Local connectivity=Always allowed|*Ask every time|Not allowed\n"
                + "Multimedia recording=Always allowed|*Ask every time|Not allowed\n"
                + "Messaging=*Ask every time|Not allowed\n"
                + "Network access=Always allowed|*Ask every time|Not allowed\n"
                + "Automatic start=*Always allowed|Ask every time|Not allowed\n"
                + "Reading user data=Always allowed|*Ask every time|Not allowed\n"
                + "Changing user data=Always allowed|*Ask every time|Not allowed", groups(form));
        Check.equal("commands before a change", "Cancel", labels(form));

        ChoiceGroup details = (ChoiceGroup) form.get(0);
        details.setSelectedIndexInternal(0, true);
        display.handleEvents();
        form = form();
        Check.that(groups(form).startsWith("[Local connections]\nLocal connectivity="),
                "details show the sections: " + groups(form));
        Check.equal("items with sections", 14, form.size());

        pick(group(form, "Network access"), "Always allowed");
        Alert refused = (Alert) current();
        Check.that(refused.getType() == AlertType.ERROR, "refused combination: error alert");
        Check.equal("refused title", "Error", refused.getTitle());
        Check.equal("put back", "Always allowed|*Ask every time|Not allowed",
                rows(group(form, "Network access")));
        Check.equal("OK shown after a change", "Cancel,OK", labels(form));
        display.setCurrent(form);

        pick(group(form, "Automatic start"), "Ask every time");
        pick(group(form, "Network access"), "Always allowed");
        Check.that(current() == form, "accepted without an alert");
        pick(group(form, "Multimedia recording"), "Always allowed");
        Alert warned = (Alert) current();
        Check.that(warned.getType() == AlertType.WARNING, "warned combination: warning alert");
        Check.equal("warning title", "Warning", warned.getTitle());
        display.setCurrent(form);

        press("OK");
        Check.that(current() == back, "OK returns to the manager's screen");
        Check.equal("group letters", "DDDAADD", suite.fgPermissions);
        SelectorStream.load();
        SelectorEntry stored = SelectorStream.findSuite("s60_");
        Check.equal("stored group letters", "DDDAADD", stored.fgPermissions);
        SuitePermissions next = new SuitePermissions("trusted", stored.permissions,
                stored.fgPermissions);
        Check.equal("network granted next time", 1, SecurityPolicy.checkLevel(next.getLevel(HTTP)));
        Check.equal("automatic start asks next time", 0,
                SecurityPolicy.checkLevel(next.getLevel(PUSH)));

        AmsScreen.open(display, back, cancel, stored);
        form = form();
        pick(group(form, "Network access"), "Not allowed");
        press("Cancel");
        Check.that(current() == back, "Cancel returns to the manager's screen");
        Check.equal("Cancel keeps the letters", "DDDAADD", stored.fgPermissions);
    }

    /**
     * An unsigned suite whose messaging was refused set to "Ask every time": sending and
     * receiving both ask the next time (receiving is not granted for good). A group the suite
     * may not use is shown as text.
     */
    private void messagingAsks() throws Exception {
        SelectorEntry suite = suite("s61_", "tckma    ", null, "XDNDDDD");
        AmsScreen.open(display, new Form("List"), new Command("Cancel", Command.CANCEL, 1), suite);
        Form form = form();
        Check.that(groups(form).indexOf("Automatic start - Not allowed") >= 0,
                "a denied group as text: " + groups(form));
        Check.equal("messaging", "Ask every time|*Not allowed", rows(group(form, "Messaging")));
        pick(group(form, "Messaging"), "Ask every time");
        press("OK");
        SuitePermissions next = new SuitePermissions("tckma    ", suite.permissions,
                suite.fgPermissions);
        Check.equal("receiving asks", 0, SecurityPolicy.checkLevel(next.getLevel(RECEIVE)));
        Check.equal("sending asks", 0,
                SecurityPolicy.checkLevel(next.getLevel("javax.wireless.messaging.sms.send")));
    }
}
