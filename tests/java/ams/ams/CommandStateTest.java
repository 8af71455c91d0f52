package ams;

import com.vorx.ams.CommandOutput;
import com.vorx.ams.CommandState;
import com.vorx.ams.Localizer;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import harness.Check;
import harness.Test;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;

/** Options into the command state, the state carried to the next class side, the texts. */
public final class CommandStateTest implements Test {
    public void run() throws Throwable {
        options();
        carriedState();
        carriedFolder();
        placeholders();
        listedNames();
    }

    /** A name on the list stays on its line, whatever characters it holds. */
    private void listedNames() {
        String[][] cases = {
            {"Game", "Game"}, {"\u6e38\u620f \u00e9", "\u6e38\u620f \u00e9"},
            {"two\nlines", "two\\nlines"}, {"a\r\tb", "a\\r\\tb"},
            {"back\\slash", "back\\\\slash"}, {"\u001b[1m", "\\u001b[1m"},
            {"\u007f", "\\u007f"}, {"", ""},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal("one line " + i, cases[i][1], CommandOutput.oneLine(cases[i][0]));
        }
    }

    private void options() throws Exception {
        // arguments, command, suite, then a check of one more field
        Object[][] cases = {
            {new String[] {}, new Integer(12), null},
            {new String[] {"-list", "-storageNames"}, new Integer(3), null},
            {new String[] {"-run", "3"}, new Integer(13), "3"},
            {new String[] {"-run", "s7_"}, new Integer(13), "s7_"},
            {new String[] {"-run", "-midletNum", "2"}, new Integer(13), null},
            {new String[] {"-run"}, new Integer(1), null},
            {new String[] {"-install"}, new Integer(1), null},
            {new String[] {"-remove", "2"}, new Integer(6), "2"},
            {new String[] {"-remove", "all"}, new Integer(6), "all"},
            {new String[] {"-rename", "2.1", "New"}, new Integer(4), null},
            {new String[] {"-unknown", "-idle"}, new Integer(1), null},
            {new String[] {"-preinstall", "file:///dir/", "-ginstall", "http://x/a.jad"},
                new Integer(11), null},
            {new String[] {"-transient", "http://x/a.jad"}, new Integer(19), null},
        };
        for (int i = 0; i < cases.length; i++) {
            CommandState state = new CommandState();
            state.parse((String[]) cases[i][0]);
            Check.equal("command " + i, ((Integer) cases[i][1]).intValue(), state.command);
            Check.equal("suite " + i, cases[i][2], state.suite);
        }
        CommandState state = new CommandState();
        state.parse(new String[] {"-run", "-midletNum", "x", "-domain", "trusted"});
        Check.equal("bad number ignored", 0, state.midletNumber);
        Check.equal("-domain needs the test setting", null, state.domain);
        state = new CommandState();
        state.parse(new String[] {"-preinstall", "file:///dir/", "-ginstall", "u"});
        Check.equal("preinstall folder", "dir/", state.preinstallDir);
        Check.equal("then the install", 9, state.nextCommand);
        state = new CommandState();
        state.parse(new String[] {"-rename", "2.1", "New"});
        Check.equal("rename source", "2.1", state.renameSource);
        Check.equal("new name", "New", state.midletName);
        state = new CommandState();
        state.parse(new String[] {"-install"});
        Check.equal("missing argument", -1, state.result);
        everyOption();
        tooLongArguments();
    }

    /**
     * Each option reaches its own field (the ones the table above leaves out), the last of one
     * given twice wins, and a name only like an option's (case, prefix, longer, doubled dash,
     * empty) is skipped as unknown, its argument with it.
     */
    private void everyOption() {
        String[][] cases = {
            {"-ginstallrun u", "19 u"}, {"-linstall j", "10 jar=j"}, {"-jar j", "12 jar=j"},
            {"-select", "7 select"}, {"-dontdelete", "12 dontDelete"}, {"-hidden", "12 hidden"},
            {"-manage", "12 manage"}, {"-memInstall", "12 memInstall"},
            {"-memExec", "12 memExec"}, {"-viewPreinstalled", "12 viewPreinstalled"},
            {"-Xexcept", "12"}, {"-install a -install b", "5 b"}, {"-force -force", "12 force"},
            {"-Install u", "12"}, {"-INSTALL u", "12"}, {"-instal u", "12"},
            {"-installx u", "12"}, {"--install u", "12"}, {"install u", "12"}, {"- u", "12"},
            {"-- -list", "2"}, {"-memexec -Select", "12"},
        };
        for (int i = 0; i < cases.length; i++) {
            CommandState state = new CommandState();
            state.parse(words(cases[i][0]));
            String got = state.command + (state.url == null ? "" : " " + state.url)
                    + (state.jarUrl == null ? "" : " jar=" + state.jarUrl)
                    + (state.select ? " select" : "") + (state.dontDelete ? " dontDelete" : "")
                    + (state.hidden ? " hidden" : "") + (state.manage ? " manage" : "")
                    + (state.memInstall ? " memInstall" : "") + (state.memExec ? " memExec" : "")
                    + (state.viewPreinstalled ? " viewPreinstalled" : "")
                    + (state.force ? " force" : "");
            Check.equal(cases[i][0], cases[i][1], got);
        }
        CommandState state = new CommandState();
        state.parse(new String[] {"", "-list", ""});
        Check.equal("empty arguments skipped", CommandState.LIST, state.command);
    }

    private static String[] words(String line) {
        int count = 1;
        for (int i = 0; i < line.length(); i++) {
            count += line.charAt(i) == ' ' ? 1 : 0;
        }
        String[] words = new String[count];
        int start = 0;
        for (int k = 0; k < count; k++) {
            int end = line.indexOf(' ', start);
            end = end < 0 ? line.length() : end;
            words[k] = line.substring(start, end);
            start = end + 1;
        }
        return words;
    }

    /**
     * An argument past one writeUTF string (65535 bytes as it writes them: "\u00e9" takes 2)
     * is refused by its option, and nothing of it is left to write; one of 65535 bytes passes
     * and is carried.
     */
    private void tooLongArguments() throws Exception {
        StringBuffer b = new StringBuffer("http://x/");
        while (b.length() < 32767) {
            b.append('\u00e9');
        }
        String within = b.toString() + "0123456789";  // 9 + 2 * 32758 + 10 = 65535 bytes
        String past = within + "a";
        String[][] refused = {
            {"-install", past}, {"-installrun", past}, {"-ginstall", past}, {"-transient", past},
            {"-install", "http://x/a.jad", "-original-jad-url", past},
            {"-install", "http://x/a.jad", "-descriptor", past}, {"-run", past},
            {"-rename", "1", past},
        };
        for (int i = 0; i < refused.length; i++) {
            CommandState state = new CommandState();
            state.parse(refused[i]);
            String option = null;  // the last one given
            for (int k = 0; k < refused[i].length; k++) {
                option = refused[i][k].startsWith("-") ? refused[i][k] : option;
            }
            String what = "too long " + option;
            Check.equal(what + ": command", CommandState.IDLE, state.command);
            Check.equal(what + ": result", -1, state.result);
            Check.equal(what + ": reason", "command line option " + option
                    + " with an argument longer than 65535 bytes", state.refused);
            state.write(new DataOutputStream(new ByteArrayOutputStream()));
        }
        CommandState state = new CommandState();
        state.parse(new String[] {"-install", within});
        Check.equal("within the limit", within, state.url);
        Check.equal("within the limit: nothing refused", null, state.refused);
        state.nextCommand = CommandState.RUN;
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        state.write(new DataOutputStream(bytes));
        CommandState next = new CommandState();
        next.read(new DataInputStream(new ByteArrayInputStream(bytes.toByteArray())));
        Check.equal("within the limit: carried", within, next.url);
    }

    /** Next values become current ones; credentials are not carried. */
    private void carriedState() throws Exception {
        CommandState state = new CommandState();
        state.parse(new String[] {"-install", "http://x/a.jad", "-username", "u", "-password",
            "p", "-force"});
        state.domain = "operator";
        state.nextCommand = 13;
        state.grantNextRun = true;
        state.suite = "s4_";
        state.midletNumber = 2;
        state.message = "hello";
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        state.write(new DataOutputStream(bytes));
        CommandState next = new CommandState();
        next.read(new DataInputStream(new ByteArrayInputStream(bytes.toByteArray())));
        Check.equal("command", 13, next.command);
        Check.equal("next", 0, next.nextCommand);
        Check.that(next.grantThisRun, "grant");
        Check.that(!(next.grantNextRun), "no grant next");
        Check.equal("url", "http://x/a.jad", next.url);
        Check.equal("suite", "s4_", next.suite);
        Check.equal("number", 2, next.midletNumber);
        Check.equal("domain", "operator", next.domain);
        Check.that(next.force, "force");
        Check.equal("message", "hello", next.message);
        Check.equal("no user", null, next.userName);
        Check.equal("no password", null, next.password);
    }

    /**
     * The folder the manager showed comes back as that folder, not as the first of its name:
     * two folders "Sub", in "A" and in "B" (a hidden one among them), each carried across.
     * When the database changed in between (a folder added before it, removed, renamed), the
     * place names another folder or none: the one folder of its path comes back, else none,
     * never another folder.
     */
    private void carriedFolder() throws Exception {
        String sep = ", \\\n\t";
        String twoSubs = "folder=A" + sep + "hidden=Y\nfolder=Sub\nendfolder=\nendfolder=\n"
                + "folder=B\nfolder=Sub\nendfolder=\nendfolder=\n";
        parseFolders(twoSubs);
        SelectorEntry a = SelectorStream.findFolder("A");
        SelectorEntry b = SelectorStream.findFolder("B");
        SelectorEntry[] shown = {a.firstChild, b.firstChild, b, null};
        for (int i = 0; i < shown.length; i++) {
            Check.that(carried(shown[i], null) == shown[i], "folder " + i + " carried as itself");
        }
        // A name past one string of the blob: carried all the same.
        StringBuffer longName = new StringBuffer();
        while (longName.length() < 70000) {
            longName.append("folder ");
        }
        parseFolders(twoSubs + "folder=" + longName + "\nendfolder=\n");
        SelectorEntry longFolder = path(longName.toString().trim());
        Check.that(longFolder != null && carried(longFolder, null) == longFolder,
            "a folder of a 70000-character name carried");
        // {database after, folder shown (in twoSubs), path of what comes back or null}
        String bSub = "folder=B\nfolder=Sub\nendfolder=\nendfolder=\n";
        String[][] changed = {
            {"folder=C\nendfolder=\n" + twoSubs, "B", "B"},
            {"folder=C\nfolder=Sub\nendfolder=\nendfolder=\n" + twoSubs, "B/Sub", "B/Sub"},
            {bSub, "B", "B"},
            {bSub, "A/Sub", null},
            {"folder=A\nendfolder=\nfolder=B\nendfolder=\n", "B/Sub", null},
            {"folder=A\nfolder=Sub\nendfolder=\nendfolder=\nfolder=D\nfolder=Sub\n"
                + "endfolder=\nendfolder=\n", "B/Sub", null},
        };
        for (int i = 0; i < changed.length; i++) {
            parseFolders(twoSubs);
            SelectorEntry back = carried(path(changed[i][1]), changed[i][0]);
            Check.that(back == (changed[i][2] == null ? null : path(changed[i][2])),
                "changed database " + i + ": " + (back == null ? "none" : back.name));
        }
        SelectorStream.load();
    }

    private static void parseFolders(String text) {
        SelectorStream.load();
        SelectorStream.parse(text, SelectorStream.rootFolder());
    }

    /** The folder "X" or "X/Y" of the database. */
    private static SelectorEntry path(String path) {
        int slash = path.indexOf('/');
        SelectorEntry top = SelectorStream.findChild(SelectorStream.rootFolder(),
            slash < 0 ? path : path.substring(0, slash));
        return slash < 0 ? top : SelectorStream.findChild(top, path.substring(slash + 1));
    }

    /** The folder shown, written and read back, with the database text after (null: same). */
    private static SelectorEntry carried(SelectorEntry folder, String after) throws Exception {
        CommandState state = new CommandState();
        state.folder = folder;
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        state.write(new DataOutputStream(bytes));
        if (after != null) {
            parseFolders(after);
        }
        CommandState next = new CommandState();
        next.read(new DataInputStream(new ByteArrayInputStream(bytes.toByteArray())));
        return next.folder;
    }

    private void placeholders() {
        Localizer texts = new Localizer();
        String[][] cases = {
            {"a %1 b", "X", "a X b"}, {"%2", "X", "???"}, {"100%%", "X", "100%"},
            {"end %", "X", "end %"}, {"%0z", "X", "%z"},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal(cases[i][0], cases[i][2], texts.format(cases[i][0],
                    new String[] {cases[i][1]}));
        }
        Check.equal("missing text", "<unknown>", Localizer.amsTextOneArg(998, "x"));
        Check.that(!(Localizer.amsTextNoArgs(260).equals("<unknown>")), "root folder text");
    }
}
