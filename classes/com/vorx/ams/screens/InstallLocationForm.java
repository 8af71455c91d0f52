package com.vorx.ams.screens;

import com.vorx.ams.Localizer;
import com.vorx.ams.registry.AmsStorage;
import com.vorx.util.WriteUtf;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextField;

/**
 * The named download locations: web pages from which suites are fetched through the JAD link
 * finder. They are kept in "inst_loc.utf" of the base directory, one writeUTF string of
 * "name=" + name + ", url=" + url lines; without any, the built-in entries stand. An entry
 * that would take the list past what that string holds is refused and the file kept.
 *
 * For the manager it is also the screens: the list (Open hands a location to the JAD link
 * finder), the form that adds, copies or edits an entry, and the question before one is
 * removed. A name or address the file would not give back as it is (writable) is refused: a
 * comma or a line end, which reading would take for the end of the field, an end-of-file
 * mark, which reading drops, or a blank at either end, which reading trims.
 */
public class InstallLocationForm implements CommandListener {
    static final String FILE = "inst_loc.utf";
    /** Why an entry was not stored. */
    private static final String FULL =
        "The download locations cannot hold this entry: the list would pass 65535 bytes.";
    /** The built-in entries: name, URL. */
    private static final String[] BUILT_IN = {
        "Test server", "http://127.0.0.1:8080/",
        "Test server suites", "http://127.0.0.1:8000/test/",
        "Device web server", "http://127.0.0.1/",
    };

    /** name, url pairs. */
    String[][] locations = new String[5][];
    int count;
    private String pendingName;
    private final StringBuffer buffer = new StringBuffer(128);

    /** The manager whose screens show the locations; null for the table alone. */
    private final Manager owner;
    private List list;
    private Form form;
    private Alert alert;
    private TextField nameField;
    private TextField urlField;
    /** The entry the form edits, or -1 when it adds one. */
    private int editIndex = -1;

    private final Command newCommand = Localizer.makeCommand(230, 12, Command.SCREEN, 1);
    private final Command openCommand = Localizer.makeCommand(226, 8, Command.ITEM, 1);
    private final Command editCommand = Localizer.makeCommand(229, 11, Command.ITEM, 2);
    private final Command copyCommand = Localizer.makeCommand(245, 28, Command.ITEM, 3);
    private final Command deleteCommand = Localizer.makeCommand(239, 22, Command.ITEM, 4);
    private final Command confirmCommand = Localizer.makeCommand(239, 22, Command.OK, 4);
    private final Command backCommand = Localizer.makeCommand(222, 4, Command.CANCEL, 99);
    private final Command okCommand = Localizer.makeCommand(227, 9, Command.OK, 1);

    public InstallLocationForm() {
        this(null);
    }

    /** The table, shown as the manager's location list when there is a manager. */
    InstallLocationForm(Manager owner) {
        this.owner = owner;
        load();
        if (count == 0) {
            for (int i = 0; i < BUILT_IN.length; i += 2) {
                add(BUILT_IN[i], BUILT_IN[i + 1]);
            }
        }
        if (owner != null) {
            showList();
        }
    }

    /** The list of locations on the manager's display. */
    void showList() {
        List shown = new List(Localizer.amsTextNoArgs(115), Choice.IMPLICIT);
        for (int i = 0; i < count; i++) {
            shown.append(locations[i][0], null);
        }
        if (count > 0) {
            shown.addCommand(openCommand);
            shown.addCommand(editCommand);
            shown.addCommand(deleteCommand);
            shown.addCommand(copyCommand);
        }
        shown.addCommand(newCommand);
        shown.addCommand(backCommand);
        shown.setCommandListener(this);
        list = shown;
        owner.getDisplay().setCurrent(shown);
    }

    /** The form for a new entry, or filled for an edit or a copy. */
    void showEditForm(Command command, String name, String url) {
        int title = command == editCommand ? 445 : command == copyCommand ? 446 : 57;
        form = new Form(Localizer.amsTextNoArgs(title));
        nameField = new TextField(Localizer.amsTextNoArgs(116), name, 1024, TextField.ANY);
        urlField = new TextField(Localizer.amsTextNoArgs(117), url, 1024, TextField.URL);
        form.append(nameField);
        form.append(urlField);
        form.addCommand(backCommand);
        form.addCommand(okCommand);
        form.setCommandListener(this);
        owner.getDisplay().setCurrent(form);
    }

    private void confirmDelete(int i) {
        alert = new Alert(Localizer.amsTextNoArgs(447),
                Localizer.amsText(448, new String[] {locations[i][0], locations[i][1]}), null,
                AlertType.CONFIRMATION);
        alert.setTimeout(Alert.FOREVER);
        alert.addCommand(backCommand);
        alert.addCommand(confirmCommand);
        alert.setCommandListener(this);
        owner.getDisplay().setCurrent(alert);
    }

    public void commandAction(Command c, Displayable d) {
        int selected = list == null ? -1 : list.getSelectedIndex();
        if (d == list) {
            if (c == backCommand) {
                owner.showList();
            } else if (c == newCommand) {
                editIndex = -1;
                showEditForm(c, "", "http://");
            } else if (selected < 0 || selected >= count) {
                return;
            } else if (c == openCommand || c == List.SELECT_COMMAND) {
                owner.findJadLinks(locations[selected][1]);
            } else if (c == editCommand || c == copyCommand) {
                editIndex = c == editCommand ? selected : -1;
                showEditForm(c, locations[selected][0], locations[selected][1]);
            } else if (c == deleteCommand) {
                confirmDelete(selected);
            }
        } else if (d == form && c == okCommand) {
            String name = nameField.getString();
            String url = urlField.getString();
            if (name.length() == 0 || !writable(name) || !writable(url)) {
                AlertType.ERROR.playSound(owner.getDisplay());
                return;
            }
            if (!store(editIndex, name, url)) {
                Alert full = new Alert(null, FULL, null, AlertType.ERROR);
                full.setTimeout(Alert.FOREVER);
                owner.getDisplay().setCurrent(full, form);
                return;
            }
            showList();
        } else if (d == alert && c == confirmCommand) {
            if (selected >= 0 && selected < count) {
                delete(selected);
                save();
            }
            showList();
        } else {
            showList();
        }
    }

    /**
     * Whether the file gives the text back as it is: no comma or line end (one ends a field),
     * no end-of-file mark (reading drops it) and no blank at either end (fields are trimmed).
     */
    public static boolean writable(String text) {
        return text.indexOf(',') < 0 && text.indexOf('\n') < 0 && text.indexOf('\r') < 0
                && text.indexOf(0x1a) < 0 && text.trim().equals(text);
    }

    public int size() {
        return count;
    }

    public String nameAt(int i) {
        return locations[i][0];
    }

    public String urlAt(int i) {
        return locations[i][1];
    }

    /**
     * Adds the entry (index -1) or replaces the entry at index, and saves the list. When the
     * file cannot hold the list, or the save fails, the table and the file stay as they were:
     * false.
     */
    public boolean store(int index, String name, String url) {
        String[] old = index < 0 ? null : locations[index];
        if (index < 0) {
            add(name, url);
        } else {
            replace(index, name, url);
        }
        if (save()) {
            return true;
        }
        if (index < 0) {
            delete(count - 1);
        } else {
            locations[index] = old;
        }
        return false;
    }

    public void add(String name, String url) {
        if (count == locations.length) {
            String[][] grown = new String[count + 4][];
            System.arraycopy(locations, 0, grown, 0, count);
            locations = grown;
        }
        locations[count++] = new String[] {name, url};
    }

    public void replace(int i, String name, String url) {
        locations[i] = new String[] {name, url};
    }

    public void delete(int i) {
        System.arraycopy(locations, i + 1, locations, i, count - i - 1);
        locations[--count] = null;
    }

    /** Reads the file; what was read before a failure stays. */
    void load() {
        String path = AmsStorage.path(FILE);
        if (!AmsStorage.exists(path)) {
            return;
        }
        DataInputStream in = null;
        try {
            in = AmsStorage.openDataInput(path);
            String text = in.readUTF();
            pendingName = null;
            buffer.setLength(0);
            for (int i = 0; i < text.length(); i++) {
                char c = text.charAt(i);
                if (c == '\n' || c == ',') {
                    parseField(buffer.toString());
                    buffer.setLength(0);
                } else if (c != '\r' && c != 0x1a) {
                    buffer.append(c);
                }
            }
            parseField(buffer.toString());
        } catch (IOException e) {
            // The entries before the failure stay.
        } finally {
            buffer.setLength(0);
            if (in != null) {
                try {
                    in.close();
                } catch (IOException e) {
                    // Read already.
                }
            }
        }
    }

    void parseField(String field) throws IOException {
        if (pendingName == null && field.trim().length() == 0) {
            return;
        }
        int equals = field.indexOf('=');
        if (equals < 0) {
            throw new IOException("no '=': " + field);
        }
        String key = field.substring(0, equals).trim();
        String value = field.substring(equals + 1).trim();
        if (pendingName == null && key.equals("name")) {
            pendingName = value;
        } else if (pendingName != null && key.equals("url")) {
            add(pendingName, value);
            pendingName = null;
        } else {
            throw new IOException("illegal tag: " + field);
        }
    }

    /**
     * Writes every entry to the file: to a temporary file first, which then replaces it. A
     * list whose text passes one writeUTF string's limit (WriteUtf.fits) is not
     * written, and a failed write leaves the file as it was: false.
     */
    public boolean save() {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < count; i++) {
            text.append("name=").append(locations[i][0]).append(", url=").append(locations[i][1])
                .append('\n');
        }
        if (!WriteUtf.fits(text.toString())) {
            return false;
        }
        String temporary = AmsStorage.path(FILE + ".tmp");
        DataOutputStream out = null;
        try {
            out = AmsStorage.openDataOutput(temporary);
            out.writeUTF(text.toString());
            out.close();
            out = null;
            AmsStorage.rename(temporary, AmsStorage.path(FILE));
            return true;
        } catch (IOException e) {
            AmsStorage.closeOutput(out);
            AmsStorage.delete(temporary);
            return false;
        }
    }
}
