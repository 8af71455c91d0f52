package javax.microedition.lcdui;

import com.vorx.ams.session.Scheduler;
import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDPToolkit;
import com.vorx.midp.lcdui.LcduiAccess;
import com.vorx.midp.lcdui.TextBoxPeer;
import com.vorx.midp.lcdui.TextFieldPeer;
import harness.Check;
import harness.Test;
import midptest.RecordingPeer;

/**
 * TextBox's text under its constraints, against a listener that records what the native
 * editor would be told: the constructors' rules, the validity of numeric and decimal texts,
 * every edit with the update it sends (or the exception it throws, leaving the text and the
 * editor alone), the maximum size, new constraints, the editor's own text coming back and
 * the input mode. TextField shares the rules; its edits reach its form's text field peer,
 * and the editor's text reaches the form's item state listener on the event thread.
 */
public class TextEntryTest implements Test {
    public void run() {
        constructors();
        validity();
        edits();
        reportsOnTheirWay();
        reportsHeard();
        getChars();
        inputMode();
        midp.Console.capture();
        try {
            if (MIDPToolkit.getToolkit() == null) {
                new DevSimMidpToolkit();
            }
            RecordingPeer.install();
            Display display = Display.createInstance("Text", false);
            display.constructing = false;
            Display.switchDisplays(null, display);
            textFields(display);
            Scheduler.takeTrace();
        } finally {
            midp.Console.release();
        }
    }

    /** Records the editor's calls, one line each. */
    static final class Recorder implements TextBoxPeer {
        final StringBuffer trace = new StringBuffer();
        /** The reports heard that the last change carried. */
        int heard = -1;

        String take() {
            String s = trace.toString();
            trace.setLength(0);
            return s;
        }

        public void updateTextBox(TextBox box, int change, int heard, int position, int count, String text) {
            this.heard = heard;
            trace.append(change + " update " + position + " " + count + " " + text + "\n");
        }

        public void setTextBoxConstraints(TextBox box, int change, int heard, int constraints) {
            this.heard = heard;
            trace.append(change + " constraints " + constraints + "\n");
        }

        public void setTextBoxInputMode(TextBox box, String mode) {
            trace.append("mode " + mode + "\n");
        }

        public void setTextBoxMaxSize(TextBox box, int change, int heard, int size) {
            this.heard = heard;
            trace.append(change + " maxSize " + size + "\n");
        }

        public void textBoxHeard(TextBox box, int change, int heard) {
            trace.append(change + " heard " + heard + "\n");
        }

        public void setShown(Display display, Displayable displayable, Object item) {
        }

        public void setShownDone(Display display, Displayable displayable) {
        }

        public void setTitle(Displayable displayable, String title) {
        }

        public void setTicker(Displayable displayable, Ticker ticker, String text) {
        }

        public void updateCommands(Displayable displayable, Command command) {
        }

        public void commandRemoved(Displayable displayable, Command command) {
        }

        public void notifyCommandsChanged(Displayable displayable) {
        }

        public void setCommandListener(Displayable displayable, CommandListener listener) {
        }
    }

    /** What a form's text fields tell their editors. */
    static final class FieldRecorder implements TextFieldPeer {
        final StringBuffer trace = new StringBuffer();

        String take() {
            String s = trace.toString();
            trace.setLength(0);
            return s;
        }

        public void updateTextField(Item field, int change, int heard, int position, int count, String text) {
            trace.append(field.getLabel() + " " + change + " update " + position + " " + count + " " + text + "\n");
        }

        public void setTextFieldConstraints(Item field, int change, int heard, int constraints) {
            trace.append(field.getLabel() + " " + change + " constraints " + constraints + "\n");
        }

        public void setTextFieldInputMode(Item field, String mode) {
        }

        public void setTextFieldMaxSize(Item field, int change, int heard, int size) {
        }

        public void textFieldHeard(Item field, int change, int heard) {
        }

        public void addItemCommand(Item item, Command command) {
        }

        public void removeItemCommand(Item item, Command command) {
        }

        public void setDefaultItemCommand(Item item, Command command) {
        }

        public void setItemLabel(Item item, String label) {
        }

        public void setItemLayout(Item item, int layout) {
        }

        public void setItemPreferredSize(Item item, int width, int height) {
        }

        public void setItemCommandListener(Item item, ItemCommandListener listener) {
        }
    }

    private static final int ANY = TextField.ANY;
    private static final int EMAILADDR = TextField.EMAILADDR;
    private static final int NUMERIC = TextField.NUMERIC;
    private static final int PHONENUMBER = TextField.PHONENUMBER;
    private static final int DECIMAL = TextField.DECIMAL;
    private static final int PASSWORD = TextField.PASSWORD;

    private static String name(Throwable t) {
        String n = t.getClass().getName();
        return n.substring(n.lastIndexOf('.') + 1);
    }

    private static void constructors() {
        // {text, maxSize, constraints, what follows: an exception's name or the max size}
        Object[][] cases = {
            {"abc", new Integer(2), new Integer(ANY), "IllegalArgumentException"},
            {null, new Integer(0), new Integer(ANY), "IllegalArgumentException"},
            {"", new Integer(-1), new Integer(ANY), "IllegalArgumentException"},
            {null, new Integer(40000), new Integer(ANY), "32577"},
            // Far more than the heap holds: the size is limited before anything is made.
            {"abc", new Integer(Integer.MAX_VALUE), new Integer(ANY), "32577"},
            {null, new Integer(0x40000000), new Integer(NUMERIC), "32577"},
            {"abc", new Integer(3), new Integer(ANY), "3"},
            {null, new Integer(10), new Integer(6), "IllegalArgumentException"},
            {null, new Integer(10), new Integer(PASSWORD | 0x7), "IllegalArgumentException"},
            {"12a", new Integer(10), new Integer(NUMERIC), "IllegalArgumentException"},
            {"-12", new Integer(10), new Integer(NUMERIC | PASSWORD), "10"},
        };
        for (int i = 0; i < cases.length; i++) {
            String text = (String) cases[i][0];
            int max = ((Integer) cases[i][1]).intValue();
            int constraints = ((Integer) cases[i][2]).intValue();
            String got;
            try {
                TextBox box = new TextBox("t", text, max, constraints);
                got = String.valueOf(box.getMaxSize());
                Check.equal("constraints kept " + i, constraints, box.getConstraints());
                Check.equal("text kept " + i, text == null ? "" : text, box.getString());
            } catch (RuntimeException e) {
                got = name(e);
            }
            Check.equal("new TextBox " + i, cases[i][3], got);
        }
        // A size asked past the limit holds the limit and no more: a longer text is refused.
        char[] full = new char[32578];
        TextField field = new TextField(null, null, Integer.MAX_VALUE, ANY);
        field.setChars(full, 0, 32577);
        Check.equal("a full field", 32577, field.size());
        try {
            field.setString(new String(full));
            Check.that(false, "a text past the limit");
        } catch (IllegalArgumentException e) {
            Check.equal("the text stays", 32577, field.size());
        }
    }

    private static void validity() {
        String[] numeric = {"", "0", "-12", "007"};
        String[] notNumeric = {"-", "1-", "+1", "1.0", " 1", "--1"};
        String[] decimal = {"", ".5", "5.", "-0.5", "12"};
        String[] notDecimal = {".", "-", "1.2.3", "-.", "1e5", "1,5"};
        check(NUMERIC, numeric, true);
        check(NUMERIC, notNumeric, false);
        check(DECIMAL, decimal, true);
        check(DECIMAL, notDecimal, false);
        check(PHONENUMBER, notDecimal, true);
        check(EMAILADDR, notNumeric, true);
    }

    private static void check(int constraints, String[] texts, boolean valid) {
        for (int i = 0; i < texts.length; i++) {
            boolean took;
            try {
                new TextBox(null, texts[i], 10, constraints);
                took = true;
            } catch (IllegalArgumentException e) {
                took = false;
            }
            Check.that(took == valid, "\"" + texts[i] + "\" under " + constraints);
        }
    }

    /**
     * {constraints, max size, text, operation, the text after it (or the exception), what
     * the editor is told}. Operations: "setString s", "insert s position", "delete offset
     * count", "setChars offset count" and "insertChars offset count position" (with the
     * characters "vwxyz"; offset -9 passes null), "setMaxSize n" (with the answer checked
     * against min(n, 32577)), "setConstraints c", "internal s" (the editor's own text).
     */
    private static final Object[][] EDITS = {
        {new Integer(ANY), new Integer(10), "abc", "insert x 99", "abcx", "1 update 3 0 x\n"},
        {new Integer(ANY), new Integer(10), "abc", "insert x -5", "xabc", "1 update 0 0 x\n"},
        {new Integer(ANY), new Integer(4), "abc", "insert xy 1", "IllegalArgumentException", ""},
        {new Integer(ANY), new Integer(10), "abc", "delete 1 1", "ac", "1 update 1 1 null\n"},
        {new Integer(ANY), new Integer(10), "abc", "delete 2 5", "StringIndexOutOfBoundsException", ""},
        {new Integer(ANY), new Integer(10), "abc", "delete -1 1", "StringIndexOutOfBoundsException", ""},
        {new Integer(ANY), new Integer(10), "abc", "setChars 2 3", "xyz", "1 update 0 -1 xyz\n"},
        {new Integer(ANY), new Integer(10), "abc", "setChars -9 0", "", "1 update 0 -1 \n"},
        {new Integer(ANY), new Integer(10), "abc", "setChars 3 3", "ArrayIndexOutOfBoundsException", ""},
        {new Integer(ANY), new Integer(10), "abc", "setChars -1 2", "ArrayIndexOutOfBoundsException", ""},
        {new Integer(ANY), new Integer(2), "ab", "setChars 0 3", "IllegalArgumentException", ""},
        {new Integer(ANY), new Integer(10), "abc", "insertChars 1 2 1", "awxbc", "1 update 1 0 wx\n"},
        {new Integer(ANY), new Integer(10), "abc", "insertChars 4 2 0", "ArrayIndexOutOfBoundsException", ""},
        {new Integer(ANY), new Integer(10), "abc", "insertChars -9 1 0", "NullPointerException", ""},
        {new Integer(ANY), new Integer(4), "abc", "setString abcde", "IllegalArgumentException", ""},
        {new Integer(NUMERIC), new Integer(10), "12", "setString 12a", "IllegalArgumentException", ""},
        {new Integer(NUMERIC), new Integer(10), "12", "insert - 1", "IllegalArgumentException", ""},
        {new Integer(NUMERIC), new Integer(10), "12", "insert - 0", "-12", "1 update 0 0 -\n"},
        {new Integer(ANY), new Integer(10), "abc", "setMaxSize 2", "ab", "1 maxSize 2\n"},
        {new Integer(ANY), new Integer(10), "abc", "setMaxSize 10", "abc", ""},
        {new Integer(ANY), new Integer(10), "abc", "setMaxSize 50000", "abc", "1 maxSize 32577\n"},
        {new Integer(ANY), new Integer(Integer.MAX_VALUE), "abc", "setMaxSize 2147483647", "abc", ""},
        {new Integer(NUMERIC), new Integer(10), "-5", "setMaxSize 1", "IllegalArgumentException", ""},
        {new Integer(ANY), new Integer(10), "abc", "setMaxSize 0", "IllegalArgumentException", ""},
        {new Integer(ANY), new Integer(10), "abc", "setConstraints 2", "", "1 constraints 2\n"},
        {new Integer(NUMERIC), new Integer(10), "12", "setConstraints 5", "12", "1 constraints 5\n"},
        {new Integer(ANY), new Integer(10), "abc", "setConstraints 0", "abc", ""},
        {new Integer(ANY), new Integer(10), "abc", "setConstraints 6", "IllegalArgumentException", ""},
        {new Integer(ANY), new Integer(10), "abc", "internal hello", "hello", ""},
        {new Integer(NUMERIC), new Integer(10), "12", "internal -", "IllegalArgumentException", ""},
        // a report under the latest change fits the maximum size the editor had
        {new Integer(ANY), new Integer(3), "abc", "internal abXcd", "IllegalArgumentException", ""},
    };

    private static void edits() {
        for (int i = 0; i < EDITS.length; i++) {
            Object[] c = EDITS[i];
            String text = (String) c[2];
            TextBox box = new TextBox(null, text, ((Integer) c[1]).intValue(), ((Integer) c[0]).intValue());
            Recorder editor = new Recorder();
            box.setTextBoxListener(editor);
            String what = i + " " + c[3] + " on \"" + text + "\"";
            String after;
            try {
                apply(box, (String) c[3]);
                after = box.getString();
            } catch (RuntimeException e) {
                after = name(e);
                Check.equal(what + ": the text stays", text, box.getString());
            }
            Check.equal(what, c[4], after);
            Check.equal(what + ": the editor hears", c[5], editor.take());
            Check.equal(what + ": size", box.getString().length(), box.size());
        }
    }

    private static void apply(TextBox box, String op) {
        String[] w = split(op);
        char[] data = "vwxyz".toCharArray();
        if (w[0].equals("setString")) {
            box.setString(w[1]);
        } else if (w[0].equals("insert")) {
            box.insert(w[1], Integer.parseInt(w[2]));
        } else if (w[0].equals("delete")) {
            box.delete(Integer.parseInt(w[1]), Integer.parseInt(w[2]));
        } else if (w[0].equals("setChars")) {
            int offset = Integer.parseInt(w[1]);
            box.setChars(offset == -9 ? null : data, offset, Integer.parseInt(w[2]));
        } else if (w[0].equals("insertChars")) {
            int offset = Integer.parseInt(w[1]);
            box.insert(offset == -9 ? null : data, offset, Integer.parseInt(w[2]), Integer.parseInt(w[3]));
        } else if (w[0].equals("setMaxSize")) {
            int n = Integer.parseInt(w[1]);
            Check.equal("setMaxSize answers the size", Math.min(n, 32577), box.setMaxSize(n));
            Check.equal("getMaxSize", Math.min(n, 32577), box.getMaxSize());
        } else if (w[0].equals("setConstraints")) {
            box.setConstraints(Integer.parseInt(w[1]));
        } else if (w[0].equals("internal")) {
            box.setTextInternal(w[1], box.content.change);
        } else {
            throw new Error(op);
        }
    }

    /**
     * The editor's reports against the class side's changes, a table of the calls that change
     * the text (or what it takes): each tells the editor the next number, a report typed
     * before the editor had the change (under the number before it) is dropped, and the
     * editor's report of its result under the change's number is taken. Two new maximum sizes
     * in a row: the report of the longer typing stays out after the larger one.
     */
    private static void reportsOnTheirWay() {
        // {calls, the text after them, the editor's text reported under their number}
        String[][] cases = {
            {"setString xy", "xy", "xy"},
            {"setChars 0 2", "vw", "vw"},
            {"insert X 0", "Xab", "Xabc"},
            {"insertChars 0 1 2", "abv", "abvc"},
            {"delete 0 1", "b", "bc"},
            {"setMaxSize 1", "a", "a"},
            {"setMaxSize 3;setMaxSize 5", "ab", "abc"},
            {"setConstraints 2", "", ""},
        };
        for (int i = 0; i < cases.length; i++) {
            TextBox box = new TextBox(null, "ab", 10, ANY);
            Recorder editor = new Recorder();
            box.setTextBoxListener(editor);
            int before = box.content.change;
            String calls = cases[i][0];
            for (int start = 0, end; start <= calls.length(); start = end + 1) {
                end = calls.indexOf(';', start) < 0 ? calls.length() : calls.indexOf(';', start);
                apply(box, calls.substring(start, end));
            }
            String what = cases[i][0];
            Check.that(editor.take().startsWith((before + 1) + " "), what + ": the next number");
            box.setTextInternal("abcd", before);
            Check.equal(what + ": the typing before it is dropped", cases[i][1], box.getString());
            box.setTextInternal(cases[i][2], box.content.change);
            Check.equal(what + ": the editor's result is taken", cases[i][2], box.getString());
            Check.equal(what + ": nothing goes back", "", editor.take());
        }
    }

    /**
     * Each change tells the editor how many of its reports under the change before reached
     * this side: a report taken, one that brought the text already and one the constraints
     * refused count; one under an older number does not; the count starts again with each
     * change and with a new editor.
     */
    private static void reportsHeard() {
        TextBox box = new TextBox(null, "12", 10, TextField.NUMERIC);
        Recorder editor = new Recorder();
        box.setTextBoxListener(editor);
        box.insert("3", 2);
        Check.equal("nothing heard before the first change", 0, editor.heard);
        int older = box.content.change - 1;
        box.setTextInternal("1234", box.content.change);
        box.setTextInternal("1234", box.content.change);
        box.setTextInternal("9", older);
        try {
            box.setTextInternal("12x", box.content.change);
            Check.fail("a text the constraints refuse");
        } catch (IllegalArgumentException expected) {
        }
        box.delete(0, 1);
        Check.equal("taken, the same, refused; not the older one", 3, editor.heard);
        Check.equal("the text", "234", box.getString());
        box.setConstraints(TextField.ANY);
        Check.equal("the count starts again", 0, editor.heard);
        box.setTextInternal("2345", box.content.change);
        LcduiAccess.lcdui().textBoxChange(box);
        box.setMaxSize(3);
        Check.equal("a new editor starts it again", 0, editor.heard);
        editor.take();
        // Between changes the editor hears a count of every REPORTS_PER_COUNT reports; the
        // next change carries the reports since.
        int last = box.content.change;
        for (int i = 0; i <= TextContent.REPORTS_PER_COUNT; i++) {
            box.setTextInternal(String.valueOf(i), last);
        }
        Check.equal("one count", last + " heard " + TextContent.REPORTS_PER_COUNT + "\n", editor.take());
        box.delete(0, 1);
        Check.equal("the report since the count", 1, editor.heard);
        editor.take();
    }

    private static String[] split(String s) {
        java.util.Vector words = new java.util.Vector();
        int start = 0;
        for (int i = 0; i <= s.length(); i++) {
            if (i == s.length() || s.charAt(i) == ' ') {
                words.addElement(s.substring(start, i));
                start = i + 1;
            }
        }
        String[] out = new String[words.size()];
        words.copyInto(out);
        return out;
    }

    private static void getChars() {
        TextBox box = new TextBox(null, "abc", 10, ANY);
        char[] data = new char[5];
        Check.equal("getChars answers the length", 3, box.getChars(data));
        Check.equal("getChars copies", "abc", new String(data, 0, 3));
        try {
            box.getChars(new char[2]);
            Check.fail("a short array");
        } catch (ArrayIndexOutOfBoundsException expected) {
        }
        try {
            box.getChars(null);
            Check.fail("no array");
        } catch (NullPointerException expected) {
        }
        Check.equal("caret of a box not shown", 0, box.getCaretPosition());
    }

    private static void textFields(Display display) {
        TextField name = new TextField("name", "Ann", 40000, TextField.ANY | TextField.SENSITIVE);
        Check.equal("field limit", 32577, name.getMaxSize());
        Check.equal("field modifiers kept", TextField.ANY | TextField.SENSITIVE, name.getConstraints());
        TextField pin = new TextField("pin", "12", 4, TextField.NUMERIC | TextField.PASSWORD);
        FieldRecorder editors = new FieldRecorder();
        name.setString("Bob");
        Check.equal("no form, no editor", "", editors.take());
        final StringBuffer heard = new StringBuffer();
        Form form = new Form("F");
        form.append(name);
        form.append(pin);
        form.setTextFieldListener(editors);
        form.setItemStateListener(new ItemStateListener() {
            public void itemStateChanged(Item item) {
                heard.append(item.getLabel() + " " + ((TextField) item).getString() + ";");
            }
        });
        display.setCurrent(form);
        display.handleEvents();
        name.insert("!", 9);
        pin.setConstraints(TextField.DECIMAL);
        Check.equal("the form's editors hear", "name 2 update 3 0 !\npin 1 constraints 5\n", editors.take());
        name.setTextInternal("Bo", name.content.change);
        name.setTextInternal("Bo", name.content.change);  // the same text again: no change
        name.setTextInternal("Al", name.content.change - 1);  // typed before the "!"
        try {
            pin.setTextInternal("1.2.", pin.content.change);
            Check.fail("a text the constraints refuse");
        } catch (IllegalArgumentException expected) {
        }
        Check.equal("nothing before the event thread runs", "", heard.toString());
        display.handleEvents();
        Check.equal("the user's change only", "name Bo;", heard.toString());
        Check.equal("the editor's own text is not sent back", "", editors.take());
        Check.equal("caret of a field without an editor", 0, pin.getCaretPosition());
        // The field removed and added again while the user typed: the new editor is made with
        // the text, the old one's report of its typing arrives after it.
        int typed = name.content.change;
        int made = LcduiAccess.lcdui().textFieldChange(name);
        name.setTextInternal("Bob", typed);
        Check.equal("the replaced editor's typing is dropped", "Bo", name.getString());
        name.setTextInternal("Bot", made);
        Check.equal("the new editor's typing is taken", "Bot", name.getString());
        TextBox box = new TextBox(null, "ab", 10, ANY);
        typed = box.content.change;
        LcduiAccess.lcdui().textBoxChange(box);
        box.setTextInternal("abc", typed);
        Check.equal("a box shown anew drops the old editor's typing", "ab", box.getString());
        display.handleEvents();
        Check.equal("the new editor's typing heard", "name Bo;name Bot;", heard.toString());
        display.setCurrent(new Form("other"));
        display.handleEvents();
        RecordingPeer.last.take();
    }

    private static void inputMode() {
        TextBox box = new TextBox(null, null, 10, ANY);
        Recorder editor = new Recorder();
        box.setTextBoxListener(editor);
        String mode = "MIDP_UPPERCASE_LATIN";
        box.setInitialInputMode(mode);
        box.setInitialInputMode(mode);
        box.setInitialInputMode(null);
        Check.equal("a new mode only", "mode MIDP_UPPERCASE_LATIN\nmode null\n", editor.take());
    }
}
