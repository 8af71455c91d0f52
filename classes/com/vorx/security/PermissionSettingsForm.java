package com.vorx.security;

import com.vorx.ams.Localizer;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import java.io.IOException;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.StringItem;

/**
 * The permission settings of an installed suite: for every function group, what its domain
 * lets the user choose ("Always allowed", "Ask every time", "Not allowed"), a group with one
 * possible setting shown as text. A choice that conflicts with another group's is put back
 * (or only warned about); its OK stores the changed letters in the suite's database entry, and
 * they take effect the next time the suite runs.
 */
public final class PermissionSettingsForm implements CommandListener, ItemStateListener {
    private static final int NOT_ALLOWED = 158;
    private static final int ASK = 159;
    private static final int ALWAYS = 160;
    private static final long REFUSING_CONFLICT = 1L << 31;
    private static final long WARNING_CONFLICT = 1L << 30;

    private final SuiteSettingsHost manager;
    private final Command screenCommand;
    private final Command saveCommand = Localizer.makeCommand(219, 1, Command.SCREEN, 1);
    private final SelectorEntry suite;
    private final SuitePermissions permissions;
    /** Element 0 the details switch, then one per group (null where the group is text). */
    private final ChoiceGroup[] choices = new ChoiceGroup[SecurityPolicy.GROUP_COUNT + 1];
    /** Per group: the letter of each of its choice's rows, and the row chosen. */
    private final char[][] rowLetters = new char[SecurityPolicy.GROUP_COUNT][];
    private final int[] selected = new int[SecurityPolicy.GROUP_COUNT];
    /** The group letters chosen on the form, and those stored in the entry. */
    private final char[] letters = new char[SecurityPolicy.GROUP_COUNT];
    private final char[] stored = new char[SecurityPolicy.GROUP_COUNT];
    private final StringBuffer conflicts = new StringBuffer();
    private Form form;
    private boolean changed;
    private boolean detailsShown;

    public PermissionSettingsForm(Command screenCommand, SelectorEntry suite,
            SuiteSettingsHost manager) {
        this.manager = manager;
        this.screenCommand = screenCommand;
        this.suite = suite;
        permissions = new SuitePermissions(suite.domain, suite.permissions, suite.fgPermissions);
        permissions.ensureLoaded();
        for (int g = 0; g < letters.length; g++) {
            letters[g] = permissions.getGroupMode(g);
            stored[g] = letters[g];
        }
    }

    /** Builds the form from the chosen letters and makes it current. */
    public void show() {
        form = new Form(Localizer.amsTextNoArgs(24));
        ChoiceGroup details = new ChoiceGroup(null, Choice.MULTIPLE);
        details.append(Localizer.amsTextOneArg(148, suite.name), null);
        details.setSelectedIndex(0, detailsShown);
        choices[0] = details;
        form.append(details);
        for (int template = 0; template < SecurityPolicy.PROMPTS.length; template++) {
            boolean first = true;
            for (int g = 0; g < SecurityPolicy.GROUP_COUNT; g++) {
                if (SecurityPolicy.groupTemplate(g) != template) {
                    continue;
                }
                if (first && detailsShown) {
                    form.append(new StringItem(SecurityPolicy.getPromptSectionLabel(template),
                            null));
                }
                first = false;
                appendGroup(g);
            }
        }
        if (changed) {
            form.addCommand(saveCommand);
        }
        manager.addScreenCommands(screenCommand, form);
        form.setCommandListener(this);
        form.setItemStateListener(this);
        manager.getDisplay().setCurrent(form);
    }

    /** A group as a pop-up of the settings its level allows, or as text when it has one. */
    private void appendGroup(int g) {
        String label = SecurityPolicy.getGroupLabel(g);
        choices[g + 1] = null;
        char letter = letters[g];
        if (letter == 'X' || letter == 'M') {
            appendText(label, letter == 'X' ? NOT_ALLOWED : ALWAYS);
            return;
        }
        int level = permissions.getGroupLevel(g);
        int[] texts = new int[3];
        char[] rows = new char[3];
        int n = 0;
        if ((level & SecurityPolicy.ALLOW_BLANKET) != 0) {
            texts[n] = ALWAYS;
            rows[n++] = 'A';
        }
        boolean asks = (level & 0x78) != 0;
        if (asks) {
            texts[n] = ASK;
            rows[n++] = 'D';
        }
        if ((level & SecurityPolicy.ALLOW_REFUSAL) != 0) {
            texts[n] = NOT_ALLOWED;
            rows[n++] = 'N';
        }
        if (n < 2 && !asks) {
            appendText(label, n == 0 ? NOT_ALLOWED : texts[0]);
            return;
        }
        ChoiceGroup choice = new ChoiceGroup(label, Choice.POPUP);
        char wanted = letter == 'A' || letter == 'N' ? letter : 'D';
        int pick = 0;
        for (int i = 0; i < n; i++) {
            choice.append(Localizer.amsTextNoArgs(texts[i]), null);
            if (rows[i] == wanted) {
                pick = i;
            }
        }
        choice.setSelectedIndex(pick, true);
        char[] kept = new char[n];
        System.arraycopy(rows, 0, kept, 0, n);
        rowLetters[g] = kept;
        selected[g] = pick;
        choices[g + 1] = choice;
        form.append(choice);
    }

    private void appendText(String label, int text) {
        form.append(new StringItem(null, label + " - " + Localizer.amsTextNoArgs(text) + "\n"));
    }

    public void itemStateChanged(Item item) {
        if (item == choices[0]) {
            detailsShown = choices[0].isSelected(0);
            show();
            return;
        }
        for (int g = 0; g < SecurityPolicy.GROUP_COUNT; g++) {
            if (item == choices[g + 1]) {
                choiceChanged(g, choices[g + 1]);
                return;
            }
        }
    }

    /**
     * A group's new setting: refused (and put back) when it conflicts with another group's
     * in a way the policy forbids, accepted with a warning where it only warns.
     */
    private void choiceChanged(int g, ChoiceGroup choice) {
        if (!changed) {
            changed = true;
            form.addCommand(saveCommand);
        }
        int row = choice.getSelectedIndex();
        char letter = rowLetters[g][row];
        conflicts.setLength(0);
        long result = permissions.findConflicts(g, letter, letters, conflicts);
        if ((result & REFUSING_CONFLICT) != 0) {
            choice.setSelectedIndex(selected[g], true);
            alert(49, AlertType.ERROR);
            return;
        }
        letters[g] = letter;
        selected[g] = row;
        if ((result & WARNING_CONFLICT) != 0) {
            alert(48, AlertType.WARNING);
        }
    }

    private void alert(int title, AlertType type) {
        Alert alert = new Alert(Localizer.amsTextNoArgs(title), conflicts.toString(), null, type);
        alert.setTimeout(Alert.FOREVER);
        manager.getDisplay().setCurrent(alert, form);
    }

    public void commandAction(Command c, Displayable d) {
        if (manager.openScreen(c)) {
            return;
        }
        if (c == saveCommand) {
            try {
                save();
            } catch (IOException e) {
                conflicts.setLength(0);
                conflicts.append(Localizer.amsTextNoArgs(297));
                alert(49, AlertType.ERROR);
                return;
            }
        }
        manager.returnToManager();
    }

    /** Writes the changed group letters and their members' into the suite's entry. */
    private void save() throws IOException {
        String oldPermissions = suite.permissions;
        String oldGroups = suite.fgPermissions;
        boolean any = false;
        for (int g = 0; g < letters.length; g++) {
            if (letters[g] != stored[g]) {
                permissions.setGroupModeChar(g, letters[g]);
                any = true;
            }
        }
        if (!any) {
            return;
        }
        suite.fgPermissions = permissions.groupLetters();
        suite.permissions = permissions.permissionLetters();
        try {
            SelectorStream.write(suite);
        } catch (IOException e) {
            suite.permissions = oldPermissions;
            suite.fgPermissions = oldGroups;
            throw e;
        }
        System.arraycopy(letters, 0, stored, 0, letters.length);
    }
}
