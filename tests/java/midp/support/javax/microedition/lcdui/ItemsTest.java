package javax.microedition.lcdui;

import com.vorx.ams.session.Scheduler;
import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.DisplayInfo;
import com.vorx.midp.MIDPToolkit;
import com.vorx.midp.lcdui.ChoiceGroupPeer;
import com.vorx.midp.lcdui.DateFieldPeer;
import com.vorx.midp.lcdui.FormPeer;
import com.vorx.midp.lcdui.GaugePeer;
import com.vorx.midp.lcdui.ImageItemPeer;
import com.vorx.midp.lcdui.LcduiAccess;
import com.vorx.midp.lcdui.ListPeer;
import com.vorx.midp.lcdui.SpacerPeer;
import com.vorx.midp.lcdui.StringItemPeer;
import harness.Check;
import harness.Test;
import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;
import midptest.RecordingPeer;

/**
 * The form items, List and Form against the MIDP 2.0 contract and a peer that records what
 * each change tells the native side: index rules and exceptions, selection rules per choice
 * type, the select command, alignment inheritance, gauge values, date fields in their time
 * zones, appearance modes, spacers, the alert's indicator, and item state events that come
 * for the user's changes only.
 */
public class ItemsTest implements Test {
    private final Recorder peer = new Recorder();
    private Display display;

    public void run() {
        midp.Console.capture();
        try {
            if (MIDPToolkit.getToolkit() == null) {
                new DevSimMidpToolkit();
            }
            RecordingPeer.install();
            display = Display.createInstance("Items", false);
            display.constructing = false;
            Display.switchDisplays(null, display);
            choiceModels();
            listPeerCalls();
            selectCommand();
            itemBase();
            formRules();
            alignment();
            gauges();
            indicator();
            dateFields();
            appearances();
            spacers();
            itemStateEvents();
            Scheduler.takeTrace();
        } finally {
            midp.Console.release();
        }
    }

    private static String threw(Runnable r) {
        try {
            r.run();
            return "none";
        } catch (RuntimeException e) {
            String name = e.getClass().getName();
            return name.substring(name.lastIndexOf('.') + 1);
        }
    }

    private static String flags(Choice c) {
        boolean[] f = new boolean[c.size()];
        c.getSelectedFlags(f);
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < f.length; i++) {
            out.append(f[i] ? 'X' : '_');
        }
        return out.toString();
    }

    private static boolean isDefault(Font f) {
        Font d = Font.getDefaultFont();
        return f.getFace() == d.getFace() && f.getStyle() == d.getStyle() && f.getSize() == d.getSize();
    }

    private static String texts(Choice c) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < c.size(); i++) {
            out.append(c.getString(i));
        }
        return out.toString();
    }

    /** The model's rules on an EXCLUSIVE and a MULTIPLE choice, and its refusals. */
    private void choiceModels() {
        Check.equal("List POPUP", "IllegalArgumentException", threw(new Runnable() {
            public void run() {
                new List("l", Choice.POPUP);
            }
        }));
        Check.equal("ChoiceGroup IMPLICIT", "IllegalArgumentException", threw(new Runnable() {
            public void run() {
                new ChoiceGroup("g", Choice.IMPLICIT);
            }
        }));
        Check.equal("null strings", "NullPointerException", threw(new Runnable() {
            public void run() {
                new List("l", Choice.EXCLUSIVE, null, null);
            }
        }));
        Check.equal("images of another length", "IllegalArgumentException", threw(new Runnable() {
            public void run() {
                new ChoiceGroup("g", Choice.MULTIPLE, new String[] {"a"}, new Image[2]);
            }
        }));

        ChoiceGroup one = new ChoiceGroup("g", Choice.EXCLUSIVE);
        Check.equal("empty", -1, one.getSelectedIndex());
        one.append("a", null);
        Check.equal("the first element appended is selected", "X", flags(one));
        one.append("b", null);
        one.append("c", null);
        one.setSelectedIndex(2, true);
        one.delete(2);
        Check.equal("deleting the selected last selects the new last", "_X", flags(one));
        one.insert(0, "z", null);
        Check.equal("an insertion before moves the selection", "z_a_bX",
                texts(one).charAt(0) + "_a_b" + (one.isSelected(2) ? "X" : "_"));
        one.setSelectedIndex(0, true);
        one.delete(0);
        Check.equal("deleting the selected first keeps index 0", "X_", flags(one));
        one.setSelectedIndex(1, false);
        Check.equal("deselecting in an exclusive choice changes nothing", "X_", flags(one));
        one.setSelectedFlags(new boolean[] {false, false, true});
        Check.equal("no flag set in range selects the first", "X_", flags(one));

        final ChoiceGroup many = new ChoiceGroup("m", Choice.MULTIPLE,
                new String[] {"a", "b", "c"}, null);
        many.setSelectedIndex(2, true);
        Check.equal("multiple: no selected index", -1, many.getSelectedIndex());
        boolean[] longer = {true, true, true, true, true};
        Check.equal("selected count", 1, many.getSelectedFlags(longer));
        Check.that(longer[2] && !longer[3] && !longer[4], "positions beyond the count read false");
        many.insert(1, "x", null);
        Check.equal("an insertion keeps the last flag", "___X", flags(many));
        many.setFont(3, Font.getFont(Font.FACE_MONOSPACE, Font.STYLE_BOLD, Font.SIZE_LARGE));
        many.delete(3);
        many.append("new", null);
        Check.equal("a new element is not selected", "____", flags(many));
        Check.that(isDefault(many.getFont(3)), "and has no font of its own");
        many.setFont(0, null);
        Check.that(isDefault(many.getFont(0)), "a null font answers the default");
        String[][] refusals = {
            {"getString", "ArrayIndexOutOfBoundsException"},
            {"setFont", "IndexOutOfBoundsException"},
            {"isSelected", "IndexOutOfBoundsException"},
            {"set null", "NullPointerException"},
            {"insert", "ArrayIndexOutOfBoundsException"},
            {"flags", "IllegalArgumentException"},
            {"fit", "IllegalArgumentException"},
        };
        for (int i = 0; i < refusals.length; i++) {
            final String op = refusals[i][0];
            Check.equal(op, refusals[i][1], threw(new Runnable() {
                public void run() {
                    if (op.equals("getString")) {
                        many.getString(4);
                    } else if (op.equals("setFont")) {
                        many.setFont(-1, null);
                    } else if (op.equals("isSelected")) {
                        many.isSelected(4);
                    } else if (op.equals("set null")) {
                        many.set(0, null, null);
                    } else if (op.equals("insert")) {
                        many.insert(5, "x", null);
                    } else if (op.equals("flags")) {
                        many.getSelectedFlags(new boolean[3]);
                    } else {
                        many.setFitPolicy(3);
                    }
                }
            }));
        }
        Check.equal("refusals change nothing", "axbnew", texts(many));
    }

    /** What a shown List tells its native list, and its selection from the user. */
    private void listPeerCalls() {
        List list = new List("L", Choice.EXCLUSIVE);
        list.setListListener(peer);
        list.deleteAll();
        Check.equal("deleteAll on an empty list", "updateListElements null 0 0\n", peer.take());
        list.append("a", null);
        list.insert(0, "b", null);
        list.set(1, "c", null);
        list.delete(0);
        list.setSelectedFlags(new boolean[] {true});
        list.setSelectedIndex(0, true);
        Check.equal("element and selection calls",
                "updateListElements a 0 0\nupdateListElements b 0 0\nupdateListElements c 1 1\n"
                + "updateListElements null 0 1\nsetListSelectedFlags 1\nsetListSelectedIndex 0 true\n",
                peer.take());
        list.append("d", null);
        peer.take();
        list.setSelectedIndexInternal(1, true);
        Check.equal("the user's selection tells no peer", "", peer.take());
        Check.equal("selected", 1, list.getSelectedIndex());
    }

    /** The IMPLICIT list's select command. */
    private void selectCommand() {
        final StringBuffer heard = new StringBuffer();
        CommandListener listener = new CommandListener() {
            public void commandAction(Command c, Displayable d) {
                heard.append(c == List.SELECT_COMMAND ? "select " : c.getLabel() + " ");
            }
        };
        List implicit = new List("I", Choice.IMPLICIT);
        implicit.setCommandListener(listener);
        Check.that(implicit.getCommandCount() == 1 && implicit.getCommand(0) == List.SELECT_COMMAND,
                "SELECT_COMMAND is a command of an implicit list");
        Check.that(List.SELECT_COMMAND.getLabel().equals("")
                && List.SELECT_COMMAND.getCommandType() == Command.SCREEN
                && List.SELECT_COMMAND.getPriority() == 0, "SELECT_COMMAND is \"\", SCREEN, 0");
        implicit.fireCommandAction(List.SELECT_COMMAND);
        implicit.append("a", null);
        implicit.fireCommandAction(List.SELECT_COMMAND);
        Check.equal("dropped while empty, then delivered", "select ", heard.toString());
        Command open = new Command("Open", Command.ITEM, 1);
        implicit.setListListener(peer);
        implicit.setSelectCommand(open);
        Check.that(implicit.getCommandCount() == 1 && implicit.getCommand(0) == open,
                "a new select command replaces the old among the commands");
        Check.equal("peer", "updateCommands Open\nsetListSelectCommand Open\n", peer.take());
        implicit.removeCommand(open);
        Check.equal("removing the select command clears it", "setListSelectCommand null\n",
                peer.take());
        List exclusive = new List("E", Choice.EXCLUSIVE);
        exclusive.setSelectCommand(open);
        Check.equal("ignored for an exclusive list", 0, exclusive.getCommandCount());
    }

    private void itemBase() {
        Form form = new Form("F");
        form.setFormListener(peer);
        LcduiAccess.lcdui().formSetItemListeners(form, peer);
        final StringItem item = new StringItem("label", "text");
        form.append(item);
        peer.take();
        Check.equal("a layout bit outside 0x7f33", "IllegalArgumentException", threw(new Runnable() {
            public void run() {
                item.setLayout(0x8000);
            }
        }));
        item.setLayout(0x7f33);
        item.setLayout(0x7f33);
        Check.equal("the same layout twice: one call", "setItemLayout text 32563\n", peer.take());
        Check.equal("a size below -1", "IllegalArgumentException", threw(new Runnable() {
            public void run() {
                item.setPreferredSize(-2, 10);
            }
        }));
        item.setPreferredSize(5, -1);
        Check.equal("a locked width below the minimum reports the minimum", 100,
                item.getPreferredWidth());
        Check.equal("and stays stored", 5, item.getPreferredWidthValue());
        peer.take();
        Command c = new Command("C", Command.ITEM, 1);
        item.addCommand(c);
        item.addCommand(c);
        item.removeCommand(null);
        item.removeCommand(new Command("other", Command.ITEM, 1));
        Check.equal("one command, one call", "addItemCommand text C\nstringItemCommandsChanged text 1\n",
                peer.take());
        Command d = new Command("D", Command.ITEM, 2);
        item.setDefaultCommand(d);
        Check.that(item.getCommandCount() == 2 && item.getDefaultCommand() == d,
                "a new default command joins the commands");
        item.setDefaultCommand(null);
        Check.equal("a null default leaves the commands", 2, item.getCommandCount());
        peer.take();
        Check.equal("notifyStateChanged outside a form", "IllegalStateException",
                threw(new Runnable() {
                    public void run() {
                        new Gauge(null, false, 10, 1).notifyStateChanged();
                    }
                }));
        item.setItemCommandListener(new ItemCommandListener() {
            public void commandAction(Command cmd, Item i) {
                throw new RuntimeException("item listener");
            }
        });
        Scheduler.takeTrace();
        item.fireCommandAction(c);
        Check.equal("the listener's exception is reported and goes no further",
                "callback error java.lang.RuntimeException: item listener\n", Scheduler.takeTrace());
    }

    private void formRules() {
        final Form form = new Form("F");
        form.setFormListener(peer);
        peer.take();
        form.deleteAll();
        Check.equal("deleteAll on an empty form", "", peer.take());
        form.insert(0, new StringItem(null, "a"));
        Check.equal("insert at the count appends",
                "updateFormItems F a 0 0\nlayoutFormItems F a 0 0\n", peer.take());
        Check.equal("insert beyond the count", "IndexOutOfBoundsException", threw(new Runnable() {
            public void run() {
                form.insert(2, new StringItem(null, "b"));
            }
        }));
        final Form other = new Form("O");
        final StringItem owned = new StringItem(null, "owned");
        other.append(owned);
        Check.equal("an item of another form", "IllegalStateException", threw(new Runnable() {
            public void run() {
                form.append(owned);
            }
        }));
        Check.that(form.size() == 1 && other.size() == 1 && owned.getParent() == other,
                "both forms unchanged");
        Check.equal("the item already at that index", "IllegalStateException", threw(new Runnable() {
            public void run() {
                form.set(0, form.get(0));
            }
        }));
        Check.equal("append(Image) null", "NullPointerException", threw(new Runnable() {
            public void run() {
                form.append((Image) null);
            }
        }));
        form.append(Image.createImage(4, 4));
        Check.that(form.get(1) instanceof ImageItem && form.get(1).getLabel() == null,
                "append(Image) wraps an unlabelled image item");
        peer.take();
        form.deleteAll();
        Check.equal("deleteAll", "updateFormItems F null 0 2\nlayoutFormItems F null 0 2\n",
                peer.take());
        Check.that(owned.getParent() == other, "other items keep their owner");
    }

    private void alignment() {
        Form form = new Form("A");
        StringItem first = new StringItem(null, "1");
        StringItem right = new StringItem(null, "2");
        StringItem after = new StringItem(null, "3");
        form.append(first);
        right.setLayout(Item.LAYOUT_RIGHT);
        form.append(right);
        form.append(after);
        Check.equal("the first default item is left-aligned", Item.LAYOUT_LEFT, first.getLayout());
        Check.equal("a default item after a right one", Item.LAYOUT_RIGHT, after.getLayout());
        first.setLayout(Item.LAYOUT_CENTER);
        Check.equal("a change does not reach the items after", Item.LAYOUT_RIGHT,
                right.getLayout() & 3);
        form.delete(2);
        Form second = new Form("B");
        second.append(after);
        Check.equal("an item moved to another form keeps its alignment", Item.LAYOUT_RIGHT,
                after.getLayout());
        LcduiAccess access = LcduiAccess.lcdui();
        Check.that(!access.itemHasExplicitAlignment(new StringItem(null, "4"))
                && access.itemHasExplicitAlignment(right), "explicit alignment, forwarded");
    }

    private void gauges() {
        Object[][] refused = {
            {Boolean.TRUE, new Integer(0), new Integer(0)},
            {Boolean.TRUE, new Integer(-1), new Integer(0)},
            {Boolean.FALSE, new Integer(-1), new Integer(4)},
            {Boolean.FALSE, new Integer(-2), new Integer(0)},
        };
        for (int i = 0; i < refused.length; i++) {
            final Object[] row = refused[i];
            Check.equal("gauge " + i, "IllegalArgumentException", threw(new Runnable() {
                public void run() {
                    new Gauge(null, ((Boolean) row[0]).booleanValue(), ((Integer) row[1]).intValue(),
                            ((Integer) row[2]).intValue());
                }
            }));
        }
        Form form = new Form("G");
        form.setFormListener(peer);
        LcduiAccess.lcdui().formSetItemListeners(form, peer);
        Gauge gauge = new Gauge("g", true, 100, 10);
        form.append(gauge);
        peer.take();
        gauge.setValue(150);
        Check.equal("clamped to the maximum", 100, gauge.getValue());
        gauge.setValue(-5);
        Check.equal("clamped to 0", 0, gauge.getValue());
        gauge.setValue(0);
        Check.equal("the same value tells nothing", "setGaugeValue g 100\nsetGaugeValue g 0\n",
                peer.take());
        gauge.setValue(80);
        gauge.setMaxValue(50);
        Check.equal("a smaller maximum clamps", 50, gauge.getValue());
        peer.take();
        final Gauge busy = new Gauge(null, false, Gauge.INDEFINITE, Gauge.CONTINUOUS_IDLE);
        form.append(busy);
        peer.take();
        busy.setValue(Gauge.INCREMENTAL_UPDATING);
        busy.setValue(Gauge.INCREMENTAL_UPDATING);
        Check.equal("each update step reaches the peer", "setGaugeValue null 3\nsetGaugeValue null 3\n",
                peer.take());
        Check.equal("an indefinite gauge takes its states only", "IllegalArgumentException",
                threw(new Runnable() {
                    public void run() {
                        busy.setValue(4);
                    }
                }));
        busy.setMaxValue(10);
        Check.equal("leaving INDEFINITE resets to 0", 0, busy.getValue());
        busy.setValue(7);
        busy.setMaxValue(Gauge.INDEFINITE);
        Check.equal("entering it too", 0, busy.getValue());
        Check.equal("the peer hears both", "setGaugeMaxValue null 10 0\nsetGaugeValue null 7\n"
                + "setGaugeMaxValue null -1 0\n", peer.take());
    }

    private void indicator() {
        final Alert alert = new Alert("A");
        Gauge[] refused = {
            new Gauge(null, true, 10, 0),
            new Gauge("label", false, 10, 0),
            new Gauge(null, false, 10, 0),
            new Gauge(null, false, 10, 0),
        };
        new Form("F").append(refused[2]);
        refused[3].setPreferredSize(20, -1);
        for (int i = 0; i < refused.length; i++) {
            final Gauge g = refused[i];
            Check.equal("indicator " + i, "IllegalArgumentException", threw(new Runnable() {
                public void run() {
                    alert.setIndicator(g);
                }
            }));
        }
        final Gauge g = new Gauge(null, false, Gauge.INDEFINITE, Gauge.CONTINUOUS_RUNNING);
        alert.setIndicator(g);
        Check.that(alert.getIndicator() == g, "taken");
        Check.equal("an indicator keeps its label", "IllegalStateException", threw(new Runnable() {
            public void run() {
                g.setLabel("x");
            }
        }));
        Check.equal("and belongs to no form", "IllegalStateException", threw(new Runnable() {
            public void run() {
                new Form("F").append(g);
            }
        }));
        alert.setIndicator(null);
        g.setLabel("free again");
        Check.equal("dropped, it changes again", "free again", g.getLabel());
    }

    private void dateFields() {
        TimeZone gmt = TimeZone.getTimeZone("GMT");
        Calendar c = Calendar.getInstance(gmt);
        c.set(Calendar.YEAR, 2024);
        c.set(Calendar.MONTH, Calendar.MARCH);
        c.set(Calendar.DATE, 14);
        c.set(Calendar.HOUR_OF_DAY, 13);
        c.set(Calendar.MINUTE, 45);
        c.set(Calendar.SECOND, 30);
        c.set(Calendar.MILLISECOND, 250);
        Date afternoon = c.getTime();
        long midnight = afternoon.getTime() - (13 * 3600 + 45 * 60 + 30) * 1000L - 250;
        DateField date = new DateField("d", DateField.DATE, gmt);
        Check.that(date.getDate() == null, "a new field has no date");
        date.setDate(afternoon);
        Check.equal("DATE keeps the day at midnight", midnight, date.getDate().getTime());
        DateField both = new DateField("b", DateField.DATE_TIME, TimeZone.getTimeZone("GMT+05:30"));
        both.setDate(afternoon);
        Check.equal("DATE_TIME drops seconds", afternoon.getTime() - 30250,
                both.getDate().getTime());
        both.setInputMode(DateField.DATE);
        Check.equal("to DATE in GMT+05:30: that zone's midnight (of the 14th, 19:15 there)",
                midnight - 5 * 3600000L - 30 * 60000L, both.getDate().getTime());
        DateField time = new DateField("t", DateField.TIME, gmt);
        time.setDate(new Date(25 * 3600000L));
        Check.that(time.getDate() == null, "TIME: 25 hours after the epoch is no time of day");
        time.setDate(new Date(3600000L + 59000L));
        Check.equal("TIME: one hour after the epoch", 3600000L, time.getDate().getTime());
        Check.equal("a bad mode", "IllegalArgumentException", threw(new Runnable() {
            public void run() {
                new DateField("x", 4);
            }
        }));
    }

    private void appearances() {
        Form form = new Form("P");
        form.setFormListener(peer);
        LcduiAccess.lcdui().formSetItemListeners(form, peer);
        StringItem plain = new StringItem(null, "s", Item.PLAIN);
        form.append(plain);
        peer.take();
        plain.addCommand(new Command("Go", Command.ITEM, 1));
        Check.equal("the mode given stays PLAIN", Item.PLAIN, plain.getAppearanceMode());
        Check.equal("shown as a hyperlink", Item.HYPERLINK, plain.getEffectiveMode());
        Check.equal("the native item is made again",
                "addItemCommand s Go\nstringItemCommandsChanged s 1\n", peer.take());
        plain.setLayout(Item.LAYOUT_EXPAND | Item.LAYOUT_VSHRINK);
        plain.setPreferredSize(50, -1);
        Check.equal("a locked size clears shrink and expand, keeps vshrink",
                Item.LAYOUT_VSHRINK | Item.LAYOUT_LEFT, plain.getCurrentLayout());
        Check.that(isDefault(plain.getFont()), "the default font");
        Image picture = Image.createImage(2, 2);
        ImageItem image = new ImageItem(null, null, Item.LAYOUT_CENTER, "alt");
        form.append(image);
        peer.take();
        Image still = Image.createImage(picture);
        image.setImage(still);
        image.setImage(still);
        Check.equal("the same immutable image twice: one call", "setImageItemImage null\n",
                peer.take());
        Check.equal("bad layout bits", "IllegalArgumentException", threw(new Runnable() {
            public void run() {
                new ImageItem(null, null, 0x8000, null);
            }
        }));
    }

    private void spacers() {
        final Spacer spacer = new Spacer(DisplayInfo.fullScreenWidth + 50, 10);
        Check.equal("no wider than the screen", DisplayInfo.fullScreenWidth, spacer.getMinWidth());
        String[] refused = {"addCommand", "setLabel", "setDefaultCommand", "negative"};
        for (int i = 0; i < refused.length; i++) {
            final String op = refused[i];
            Check.equal(op, op.equals("negative") ? "IllegalArgumentException" : "IllegalStateException",
                    threw(new Runnable() {
                        public void run() {
                            if (op.equals("addCommand")) {
                                spacer.addCommand(new Command("c", Command.ITEM, 1));
                            } else if (op.equals("setLabel")) {
                                spacer.setLabel("l");
                            } else if (op.equals("setDefaultCommand")) {
                                spacer.setDefaultCommand(null);
                            } else {
                                spacer.setMinimumSize(-1, 0);
                            }
                        }
                    }));
        }
    }

    /**
     * The listener hears of the user's changes (the internal setters the native events
     * call), once each, on the event thread's serial calls; not of the application's own;
     * an exception it throws does not stop the next call.
     */
    private void itemStateEvents() {
        final StringBuffer heard = new StringBuffer();
        Form form = new Form("S");
        final ChoiceGroup group = new ChoiceGroup("g", Choice.EXCLUSIVE, new String[] {"a", "b"}, null);
        final Gauge gauge = new Gauge("v", true, 10, 0);
        final DateField date = new DateField("d", DateField.DATE_TIME);
        form.append(group);
        form.append(gauge);
        form.append(date);
        form.setItemStateListener(new ItemStateListener() {
            public void itemStateChanged(Item item) {
                heard.append(item.getLabel());
                if (item == group) {
                    throw new RuntimeException("state listener");
                }
            }
        });
        display.setCurrent(form);
        display.handleEvents();
        group.setSelectedIndex(1, true);
        gauge.setValue(5);
        date.setDate(new Date(0));
        display.handleEvents();
        Check.equal("the application's changes", "", heard.toString());
        Scheduler.takeTrace();
        group.setSelectedIndexInternal(0, true);
        gauge.setValueInternal(7);
        date.setDateInternal(new Date(60000L));
        Check.equal("nothing before the event thread runs", "", heard.toString());
        display.handleEvents();
        Check.equal("one call each", "gvd", heard.toString());
        group.setSelectedIndexInternal(0, true);
        gauge.setValueInternal(7);
        date.setDateInternal(new Date(60000L));
        display.handleEvents();
        Check.equal("none for the values they have (a commit reports them again)", "gvd",
                heard.toString());
        Check.that(group.getSelectedIndex() == 0 && gauge.getValue() == 7
                && date.getDate().getTime() == 60000L, "the values taken");
        Check.equal("the listener's exception reported",
                "callback error java.lang.RuntimeException: state listener\n", Scheduler.takeTrace());
        display.setCurrent(new Form("other"));
        display.handleEvents();
        RecordingPeer.last.take();
    }

    /** Records what the form, list and item peers are told, naming items by text or label. */
    static final class Recorder implements FormPeer, ListPeer, ChoiceGroupPeer, GaugePeer,
            DateFieldPeer, ImageItemPeer, SpacerPeer, StringItemPeer {
        private final StringBuffer trace = new StringBuffer();

        String take() {
            String text = trace.toString();
            trace.setLength(0);
            return text;
        }

        private void record(String line) {
            trace.append(line).append('\n');
        }

        private static String name(Object o) {
            if (o instanceof StringItem) {
                return ((StringItem) o).getText();
            }
            if (o instanceof Item) {
                return String.valueOf(((Item) o).getLabel());
            }
            if (o instanceof Displayable) {
                return ((Displayable) o).getTitle();
            }
            if (o instanceof Command) {
                return ((Command) o).getLabel();
            }
            return String.valueOf(o);
        }

        public void updateFormItems(Form form, Item item, int index, int count) {
            record("updateFormItems " + name(form) + " " + name(item) + " " + index + " " + count);
        }

        public void layoutFormItems(Form form, Item item, int index, int count) {
            record("layoutFormItems " + name(form) + " " + name(item) + " " + index + " " + count);
        }

        public void setItemStateListener(Form form, ItemStateListener listener) {
        }

        public void setShown(Display d, Displayable displayable, Object item) {
        }

        public void setShownDone(Display d, Displayable displayable) {
        }

        public void setTitle(Displayable displayable, String title) {
        }

        public void setTicker(Displayable displayable, Ticker ticker, String text) {
        }

        public void updateCommands(Displayable displayable, Command command) {
            record("updateCommands " + name(command));
        }

        public void commandRemoved(Displayable displayable, Command command) {
        }

        public void notifyCommandsChanged(Displayable displayable) {
        }

        public void setCommandListener(Displayable displayable, CommandListener listener) {
        }

        public void setListFitPolicy(List list, int policy) {
        }

        public void updateListElements(List list, String text, Image image, int index, int count) {
            record("updateListElements " + text + " " + index + " " + count);
        }

        public void setListFont(List list, int index, Font font) {
        }

        public void setListSelectCommand(List list, Command command) {
            record("setListSelectCommand " + (command == null ? "null" : name(command)));
        }

        public void setListSelectedFlags(List list, boolean[] flags) {
            record("setListSelectedFlags " + flags.length);
        }

        public void setListSelectedIndex(List list, int index, boolean selected) {
            record("setListSelectedIndex " + index + " " + selected);
        }

        public void addItemCommand(Item item, Command command) {
            record("addItemCommand " + name(item) + " " + name(command));
        }

        public void removeItemCommand(Item item, Command command) {
            record("removeItemCommand " + name(item) + " " + name(command));
        }

        public void setDefaultItemCommand(Item item, Command command) {
        }

        public void setItemLabel(Item item, String label) {
            record("setItemLabel " + name(item) + " " + label);
        }

        public void setItemLayout(Item item, int layout) {
            record("setItemLayout " + name(item) + " " + layout);
        }

        public void setItemPreferredSize(Item item, int width, int height) {
        }

        public void setItemCommandListener(Item item, ItemCommandListener listener) {
        }

        public void setChoiceFitPolicy(ChoiceGroup group, int policy) {
        }

        public void updateChoiceElements(ChoiceGroup group, String text, Image image, int index,
                int count) {
            record("updateChoiceElements " + text + " " + index + " " + count);
        }

        public void setChoiceFont(ChoiceGroup group, int index, Font font) {
        }

        public void setChoiceSelectedFlags(ChoiceGroup group, boolean[] flags) {
        }

        public void setChoiceSelectedIndex(ChoiceGroup group, int index, boolean selected) {
        }

        public void setGaugeMaxValue(Gauge gauge, int maxValue, int value) {
            record("setGaugeMaxValue " + name(gauge) + " " + maxValue + " " + value);
        }

        public void setGaugeValue(Gauge gauge, int value) {
            record("setGaugeValue " + name(gauge) + " " + value);
        }

        public void setDateInputMode(DateField field, int mode, Date date) {
        }

        public void setDate(DateField field, Date date) {
        }

        public void setImageItemAltText(ImageItem item, String text) {
        }

        public void setImageItemImage(ImageItem item, Image image) {
            record("setImageItemImage " + name(item));
        }

        public void imageItemCommandsChanged(ImageItem item, int mode) {
        }

        public void setSpacerMinimumSize(Spacer spacer, int width, int height) {
        }

        public void setStringItemText(StringItem item, String text) {
        }

        public void setStringItemFont(StringItem item, Font font) {
        }

        public void stringItemCommandsChanged(StringItem item, int mode) {
            record("stringItemCommandsChanged " + name(item) + " " + mode);
        }
    }
}
