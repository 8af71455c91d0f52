package com.vorx.ams.session;

import com.vorx.ams.CommandOutput;
import com.vorx.ams.Localizer;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.SuitePermissions;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.StringItem;

/**
 * A question put to the user about a suite's permission: the scheduler makes one when a level
 * asks, the task manager shows it, and the thread that asked waits for the answer, a level
 * code (5 blanket grant ... 0 refusal).
 *
 * A root question first shows its text with Yes and No; either leads to the levels the level
 * word offers on that side (a side that offers one level answers at once). A chosen level
 * that conflicts with another group's setting raises an alert; its OK opens a conflict
 * question for that group, which stores its own answer in the settings and returns to the
 * question that opened it.
 *
 * Unattended (no window, or the setting "Ams.permission-answer" given) nothing is shown: "yes"
 * grants this once, any other value refuses this once, and the question and its answer are
 * said on the console.
 */
public final class AmsInfoForm implements CommandListener, ItemStateListener {
    /** The level table: the allowed-answer bit, the level code and the text of each row. */
    private static final int[] ROW_MASKS = {
        SecurityPolicy.ALLOW_BLANKET, SecurityPolicy.ALLOW_SESSION, SecurityPolicy.ALLOW_ONESHOT,
        SecurityPolicy.ALLOW_ONESHOT_REFUSAL, SecurityPolicy.ALLOW_SESSION_REFUSAL,
        SecurityPolicy.ALLOW_REFUSAL,
    };
    private static final byte[] ROW_CODES = {5, 4, 3, 2, 1, 0};
    private static final int[] ROW_TEXTS = {132, 133, 135, 136, 134, 137};
    private static final int FIRST_REFUSING_ROW = 3;
    private static final int LAST_ROW = 5;
    private static final long REFUSING_CONFLICT = 1L << 31;
    private static final long WARNING_CONFLICT = 1L << 30;
    private static final long CONFLICT_KINDS = REFUSING_CONFLICT | WARNING_CONFLICT;

    final int level;
    final SuitePermissions settings;
    final int group;
    private final AmsInfoForm parent;
    private final long groupMask;
    private int answer = -1;
    private int chosen;
    private boolean answered;
    private final StringItem textItem;
    private ChoiceGroup choice;
    private byte[] choiceToCode;
    private byte[] codeToChoice;
    private int rememberedChoice;
    private Form form;
    private Display display;
    private Displayable current;
    private Command okCommand;
    private final Command yesCommand;
    private final Command noCommand;
    private final Command backCommand;
    private Alert conflictAlert;
    private Command alertOk;
    private Command alertCancel;
    private boolean conflictWarning;
    private int conflictGroup;
    private StringBuffer explanation;
    /** Set by the scheduler on a question whether a push may start a suite. */
    Object pushEntry;
    SelectorEntry suiteEntry;

    /** A root question: its text with Yes and No. */
    public AmsInfoForm(int level, String text, SuitePermissions settings, int group) {
        this.level = level;
        this.settings = settings;
        this.group = group;
        this.parent = null;
        this.groupMask = -1L;
        this.textItem = new StringItem(null, text);
        yesCommand = Localizer.makeCommand(13, 13, Command.OK, 1);
        noCommand = Localizer.makeCommand(14, 14, Command.CANCEL, 1);
        backCommand = Localizer.makeCommand(5, 5, Command.CANCEL, 1);
    }

    /** A conflict question for another group: every level its word offers, no text. */
    private AmsInfoForm(AmsInfoForm parent, int group) {
        this.level = parent.settings.getGroupLevel(group);
        this.settings = parent.settings;
        this.group = group;
        this.parent = parent;
        this.groupMask = parent.groupMask & ~(1L << parent.group);
        this.textItem = null;
        yesCommand = null;
        noCommand = null;
        backCommand = null;
        buildChoice(SecurityPolicy.getGroupLabel(group), 0, LAST_ROW);
    }

    /** The question's text (null for a conflict question). */
    String text() {
        return textItem == null ? null : textItem.getText();
    }

    /** Answers the question as the setting says and says so on the console. */
    void answerFromSetting() {
        boolean yes = "yes".equals(System.getProperty("Ams.permission-answer"));
        CommandOutput.console("Permission question: " + CommandOutput.oneLine(text()) + " Answer: "
                + (yes ? "yes" : "no"));
        synchronized (this) {
            chosen = yes ? SecurityPolicy.ONESHOT : SecurityPolicy.ONESHOT_REFUSAL;
            answered = true;
        }
    }

    /**
     * Shows the question on display: the first call makes the form (the text with Yes and
     * No, or the choice with ok), later calls show again what was on screen.
     */
    public void show(Display display, Command ok, CommandListener listener) {
        if (form != null) {
            if (parent == null) {
                showScreen(current);
            }
            return;
        }
        this.display = display;
        this.okCommand = ok;
        form = new Form(Localizer.amsTextNoArgs(147));
        form.setCommandListener(listener);
        form.setItemStateListener(this);
        if (choice != null) {
            setContent(choice, ok, null);
        } else {
            setContent(textItem, yesCommand, noCommand);
        }
    }

    /** Builds the choice of the level rows first..last the level word offers; their number. */
    private int buildChoice(String label, int first, int last) {
        choiceToCode = new byte[6];
        codeToChoice = new byte[6];
        choice = new ChoiceGroup(label, ChoiceGroup.EXCLUSIVE);
        int n = 0;
        for (int row = first; row <= last; row++) {
            if ((level & ROW_MASKS[row]) != 0) {
                choice.append(Localizer.amsTextNoArgs(ROW_TEXTS[row]), null);
                choiceToCode[n] = ROW_CODES[row];
                codeToChoice[ROW_CODES[row]] = (byte) n;
                n++;
            }
        }
        if (n > 0) {
            rememberedChoice = codeToChoice[level & SecurityPolicy.ANSWER];
            choice.setSelectedIndex(rememberedChoice, true);
        }
        return n;
    }

    private void setContent(Item item, Command a, Command b) {
        form.deleteAll();
        form.removeCommand(okCommand);
        if (yesCommand != null) {
            form.removeCommand(backCommand);
            form.removeCommand(yesCommand);
            form.removeCommand(noCommand);
        }
        form.append(item);
        form.addCommand(a);
        if (b != null) {
            form.addCommand(b);
        }
        showScreen(form);
    }

    /** Makes screen current on the root question's display and remembers it there. */
    private void showScreen(Displayable screen) {
        AmsInfoForm root = this;
        while (root.parent != null) {
            root = root.parent;
        }
        root.current = screen;
        root.display.setCurrent(screen);
    }

    /**
     * The commands of the question's screens: the task manager forwards those of a root
     * question; a conflict question and the alerts are the question's own.
     */
    public void commandAction(Command c, Displayable d) {
        if (d == conflictAlert && conflictAlert != null) {
            alertCommand(c);
        } else if (c == okCommand && choice != null) {
            int code = choiceToCode[Math.max(choice.getSelectedIndex(), 0)];
            if (parent == null) {
                synchronized (this) {
                    chosen = code;
                    answered = true;
                }
            } else {
                try {
                    settings.setGroupSetting(group, code, null);
                } catch (java.io.IOException e) {
                    // without an entry nothing is written
                }
                parent.showForm(true);
            }
        } else if (c == yesCommand || c == noCommand) {
            boolean yes = c == yesCommand;
            int n = buildChoice(SecurityPolicy.getGroupLabel(group),
                    yes ? 0 : FIRST_REFUSING_ROW, yes ? FIRST_REFUSING_ROW - 1 : LAST_ROW);
            if (n == 1) {
                synchronized (this) {
                    chosen = choiceToCode[0];
                    answered = true;
                }
            } else {
                setContent(choice, okCommand, backCommand);
            }
        } else if (c == backCommand) {
            setContent(textItem, yesCommand, noCommand);
        }
    }

    private void alertCommand(Command c) {
        if (c == alertOk) {
            AmsInfoForm conflict = new AmsInfoForm(this, conflictGroup);
            conflict.show(display, okCommand, conflict);
        } else {
            if (conflictWarning) {
                rememberedChoice = choice.getSelectedIndex();
            } else {
                choice.setSelectedIndex(rememberedChoice, true);
            }
            showForm(false);
        }
    }

    public void itemStateChanged(Item item) {
        if (item == choice) {
            checkConflicts();
        }
    }

    /** Shows the question's form again; with recheck, its choice is checked again. */
    private void showForm(boolean recheck) {
        showScreen(form);
        if (recheck) {
            checkConflicts();
        }
    }

    /**
     * Checks the selected level against the other groups' settings: a conflict with a group
     * this chain may still change raises an alert whose OK opens a question for that group.
     */
    private void checkConflicts() {
        if (settings == null || group < 0 || choice == null) {
            return;
        }
        if (explanation == null) {
            explanation = new StringBuffer(16);
        } else {
            explanation.setLength(0);
        }
        int selected = Math.max(choice.getSelectedIndex(), 0);
        long result = settings.checkAnswerConflicts(group, choiceToCode[selected], explanation);
        long groups = result & ~CONFLICT_KINDS;
        if ((groups & groupMask) == 0 || (result & CONFLICT_KINDS) == 0) {
            rememberedChoice = selected;
            return;
        }
        conflictGroup = 0;
        while ((groups & (1L << conflictGroup)) == 0) {
            conflictGroup++;
        }
        explanation.append('\n').append(Localizer.amsTextOneArg(296,
                SecurityPolicy.getGroupLabel(conflictGroup)));
        conflictWarning = (result & REFUSING_CONFLICT) == 0;
        alertOk = Localizer.makeCommand(13, 13, Command.OK, 1);
        alertCancel = Localizer.makeCommand(14, 14, Command.CANCEL, 1);
        conflictAlert = new Alert(Localizer.amsTextNoArgs(48), explanation.toString(), null,
                conflictWarning ? AlertType.WARNING : AlertType.ERROR);
        conflictAlert.setTimeout(Alert.FOREVER);
        conflictAlert.addCommand(alertCancel);
        conflictAlert.addCommand(alertOk);
        conflictAlert.setCommandListener(this);
        showScreen(conflictAlert);
    }

    /** Whether the user has chosen an answer. */
    public synchronized boolean answered() {
        return answered;
    }

    /**
     * Hands the chosen answer to the thread that waits for it; the answer. A question already
     * ended (cancelled) keeps its refusal: the user's later choice comes too late to count.
     */
    public synchronized int takeAnswer() {
        if (answer == -1) {
            answer = chosen;
            notifyAll();
        }
        return answer;
    }

    /**
     * Refuses this once the question that could not be put: nothing of it is stored, and the
     * next use asks again. An answer already handed over stands.
     */
    synchronized void refuseOnce() {
        if (answer == -1) {
            answer = SecurityPolicy.ONESHOT_REFUSAL;
            notifyAll();
        }
    }

    /** Waits until the answer is handed over; the answer. */
    public synchronized int waitAnswer() {
        boolean interrupted = false;
        while (answer == -1) {
            try {
                wait();
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) {
            Thread.currentThread().interrupt();
        }
        return answer;
    }

    /**
     * Refuses the question nobody answered (the session ends, the program stops); an answer
     * already handed over stands.
     */
    public synchronized void cancel() {
        if (answer == -1) {
            answer = SecurityPolicy.SESSION_REFUSAL;
            notifyAll();
        }
    }
}
