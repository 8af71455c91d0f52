package com.vorx.midp.lcdui;

import com.vorx.ams.Localizer;
import com.vorx.midp.DisplayInfo;
import java.util.Enumeration;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.LcduiAccessor;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.Ticker;
import javax.microedition.lcdui.game.GameAccessor;
import javax.microedition.lcdui.game.GameCanvas;

/**
 * The peer of a display over the native form window: the current displayable is shown there
 * as a native screen with its title, ticker and commands on the soft keys and in the menu
 * (a form with its items as native controls), and what the user does there comes back as
 * native-form events (NativeUIEvent).
 *
 * Every switch tears the old screen down, forgets every native id (screens, items and
 * commands carry theirs in their data slots while they are shown) and builds the new one.
 * A canvas paints into an off-screen image that only grows while the screen stays; each
 * paint or game-canvas flush goes through it to the form window, which takes at most one
 * copy per 40 ms and catches up through the display's refresh.
 */
public final class FormWindowPeer extends NativeUIPeer
        implements AlertPeer, CanvasPeer, FormPeer, StringItemPeer {
    /** Makes a form-window peer for every new display. */
    static final class Factory implements PeerFactory {
        public NativeUIPeer create(String midletClassName, boolean flag) {
            return new FormWindowPeer(flag);
        }
    }

    static final int LIST = 1;
    static final int ALERT = 3;
    static final int FORM = 4;
    static final int CANVAS = 5;
    static final int GAME_CANVAS = 6;
    /** The width a custom item's preferred height is asked for. */
    static final int CUSTOM_ITEM_WIDTH_LIMIT = 160;

    private static final NativeUIUpcallHandler HANDLER = new NativeUIUpcallHandler();
    /** What the alerts' dismiss command shows, looked up when it is first shown. */
    private static String dismissLabel;
    /** Whether the handler takes the native-form events (from the first peer on). */
    private static boolean handlerInstalled;

    private Display display;
    private Displayable current;
    private Ticker currentTicker;
    private final int eventTargetId;
    private final NativeUIIdMap itemMap = new NativeUIIdMap(16);
    private final NativeUIIdMap displayableMap = new NativeUIIdMap(16);
    private final NativeUIIdMap commandMap = new NativeUIIdMap(16);
    /** The custom item a traversal entered last (its traverse answered true), or null. */
    private CustomItem traversedItem;
    /** The item the form window reported focused last, or null. */
    private Item focusedItem;
    private Graphics offscreen;
    private Image offscreenImage;
    private int bufferWidth;
    private int bufferHeight;

    private FormWindowPeer(boolean flag) {
        super(flag);
        installHandler();
        FormNatives.createEventQueue();
        eventTargetId = HANDLER.register(this);
    }

    /**
     * The handler is registered with the first peer rather than when the class is
     * initialised: the registration starts the dispatcher's thread, which a program that
     * never shows a screen must not be left with.
     */
    private static synchronized void installHandler() {
        if (!handlerInstalled) {
            handlerInstalled = true;
            HANDLER.install();
        }
    }

    /** Makes every display from now on show its screens in the form window. */
    public static void install() {
        NativeUIPeer.setFactory(new Factory());
    }

    protected Display displayOf() {
        return display;
    }

    public void setLookAndFeel(Display d) {
        display = d;
    }

    public void releaseEventQueue() {
        FormNatives.destroyEventQueue();
    }

    Displayable lookupDisplayable(int id) {
        return (Displayable) displayableMap.get(id);
    }

    Item lookupItem(int id) {
        return (Item) itemMap.get(id);
    }

    Command lookupCommand(int id) {
        return (Command) commandMap.get(id);
    }

    Displayable current() {
        return current;
    }

    // Switching screens.

    public void setCurrent(Display d, Displayable displayable) {
        showDisplayable(displayable);
    }

    public void afterEvents(Display d) {
    }

    public void enableNativeEvents(Display d) {
        super.enableNativeEvents(d);
        FormNatives.setEventTarget(eventTargetId);
        showDisplayable(d.getCurrent());
    }

    public void disableNativeEvents(Display d) {
        super.disableNativeEvents(d);
        FormNatives.setEventTarget(-1);
        showDisplayable(null);
    }

    void showDisplayable(Displayable d) {
        if (d != current) {
            switchDisplayable(d, true);
        }
    }

    void switchDisplayable(Displayable d, boolean flushSerialCalls) {
        if (flushSerialCalls) {
            synchronized (requestsLock) {
                if (!requests.isEmpty()) {
                    runDeferred();
                    requests.removeAllElements();
                }
            }
        }
        if (current != null) {
            attach(current, null);
        }
        focusedItem = null;
        if (traversedItem != null) {
            CustomItem item = traversedItem;
            traversedItem = null;
            LcduiAccessor.customItemFireTraverseOut(item);
        }
        FormNatives.resetScreen();
        forget(commandMap);
        forget(itemMap);
        forget(displayableMap);
        offscreen = null;
        offscreenImage = null;
        current = d;
        currentTicker = d == null ? null : d.getTicker();
        if (d == null) {
            return;
        }
        int count = LcduiAccessor.displayableGetCommandCount(d);
        for (int i = 0; i < count; i++) {
            registerCommand(LcduiAccessor.displayableGetCommand(d, i));
        }
        int kind;
        if (d instanceof GameCanvas) {
            kind = GAME_CANVAS;
        } else if (d instanceof Canvas) {
            kind = CANVAS;
        } else if (d instanceof Alert) {
            kind = ALERT;
        } else if (d instanceof Form) {
            kind = FORM;
        } else {
            throw new IllegalArgumentException();
        }
        Command[] screenCommands = commandsOf(d);
        String[] texts = commandTexts(screenCommands);
        int[] words = commandWords(screenCommands);
        Alert alert = d instanceof Alert ? (Alert) d : null;
        int id = FormNatives.showScreen(kind, d.getTitle(), tickerText(currentTicker), texts, words,
                d instanceof Canvas && LcduiAccessor.canvasIsFullScreenMode((Canvas) d),
                alert == null ? null : alert.getString(),
                alert == null ? null : LcduiAccessor.alertGetDisplayImage(alert));
        if (d instanceof Form) {
            Form form = (Form) d;
            for (int i = 0; i < form.size(); i++) {
                createItemPeer(form.get(i));
            }
        }
        displayableMap.put(id, d);
        LcduiAccessor.displayableSetData(d, new Integer(id));
        attach(d, this);
    }

    /** Every object of the table loses its id, and the table is emptied. */
    private static void forget(NativeUIIdMap map) {
        for (Enumeration e = map.elements(); e.hasMoreElements();) {
            Object o = e.nextElement();
            if (o instanceof Command) {
                LcduiAccessor.commandSetData((Command) o, null);
            } else if (o instanceof Displayable) {
                LcduiAccessor.displayableSetData((Displayable) o, null);
            } else if (o instanceof Item) {
                LcduiAccessor.itemSetData((Item) o, null);
            }
        }
        map.clear();
    }

    /** The peer becomes (or with null stops being) the listener of d and of its items. */
    private static void attach(Displayable d, FormWindowPeer peer) {
        if (d instanceof Canvas) {
            LcduiAccessor.canvasSetCanvasListener((Canvas) d, peer);
        } else if (d instanceof Alert) {
            LcduiAccessor.alertSetAlertListener((Alert) d, peer);
        } else if (d instanceof Form) {
            Form form = (Form) d;
            LcduiAccessor.formSetFormListener(form, peer);
            for (int i = 0; i < form.size(); i++) {
                LcduiAccessor.itemSetItemListener(form.get(i), peer);
            }
        }
    }

    /**
     * Makes the item's native counterpart, with its commands and default command, on the
     * form shown and records its id.
     */
    void createItemPeer(Item item) {
        Command defaultCommand = LcduiAccessor.itemGetDefaultCommand(item);
        if (defaultCommand != null) {
            registerCommand(defaultCommand);
        }
        int count = LcduiAccessor.itemGetCommandCount(item);
        Command[] itemCommands = new Command[count];
        for (int i = 0; i < count; i++) {
            itemCommands[i] = LcduiAccessor.itemGetCommand(item, i);
            registerCommand(itemCommands[i]);
        }
        int defaultId = defaultCommand == null ? 0 : idOf(defaultCommand);
        int id;
        if (item instanceof CustomItem) {
            CustomItem c = (CustomItem) item;
            LcduiAccessor.customItemMinContentWidth(c);
            LcduiAccessor.customItemMinContentHeight(c);
            int height = LcduiAccessor.customItemPrefContentHeight(c, CUSTOM_ITEM_WIDTH_LIMIT);
            int width = LcduiAccessor.customItemPrefContentWidth(c, height);
            // The item is entered first: its size, show and paint events may come at once.
            id = FormNatives.createCustomItem(c.getLabel(), c.getLayout(), width, height,
                    commandTexts(itemCommands), commandWords(itemCommands), defaultId);
        } else if (item instanceof StringItem) {
            StringItem s = (StringItem) item;
            id = FormNatives.createStringItem(s.getLabel(), s.getText(),
                    LcduiAccessor.stringItemGetEffectiveMode(s), s.getLayout(),
                    commandTexts(itemCommands), commandWords(itemCommands), defaultId);
        } else {
            return;
        }
        itemMap.put(id, item);
        LcduiAccessor.itemSetData(item, new Integer(id));
    }

    private static int idOf(Item item) {
        Object data = LcduiAccessor.itemGetData(item);
        return data == null ? 0 : ((Integer) data).intValue();
    }

    // The form's items.

    public void updateFormItems(Form form, Item item, int index, int count) {
        for (int i = index; i < index + count; i++) {
            Item going = form.get(i);
            if (going == focusedItem) {
                focusedItem = null;
            }
            LcduiAccessor.itemSetData(going, null);
        }
    }

    public void layoutFormItems(Form form, Item item, int index, int count) {
        if (item != null) {
            createItemPeer(item);
            LcduiAccessor.itemSetItemListener(item, this);
        }
        FormNatives.replaceItems(id(form), item == null ? 0 : idOf(item), index, count);
    }

    public void setItemLabel(Item item, String label) {
        if (idOf(item) != 0) {
            FormNatives.setItemLabel(idOf(item), label);
        }
    }

    public void setItemLayout(Item item, int layout) {
        if (idOf(item) != 0) {
            FormNatives.setItemLayout(idOf(item), layout);
        }
    }

    public void setStringItemText(StringItem item, String text) {
        if (idOf(item) != 0) {
            FormNatives.setStringItemText(idOf(item), text);
        }
    }

    /** A string item shows its new appearance by being made again in its place. */
    public void stringItemCommandsChanged(StringItem item, int mode) {
        Object owner = LcduiAccessor.itemGetParent(item);
        if (idOf(item) == 0 || !(owner instanceof Form)) {
            return;
        }
        Form form = (Form) owner;
        int index = LcduiAccessor.formIndexOf(form, item);
        updateFormItems(form, item, index, 1);
        layoutFormItems(form, item, index, 1);
    }

    // Item commands.

    public void addItemCommand(Item item, Command c) {
        registerCommand(c);
        if (idOf(item) != 0) {
            FormNatives.addItemCommand(idOf(item), label(c), longLabel(c), c.getCommandType(),
                    c.getPriority(), idOf(c));
        }
    }

    public void removeItemCommand(Item item, Command c) {
        Object id = LcduiAccessor.commandGetData(c);
        if (idOf(item) != 0 && id instanceof Integer) {
            FormNatives.removeItemCommand(idOf(item), ((Integer) id).intValue());
        }
    }

    public void setDefaultItemCommand(Item item, Command c) {
        if (c != null) {
            registerCommand(c);
        }
        if (idOf(item) != 0) {
            FormNatives.setDefaultItemCommand(idOf(item), c == null ? 0 : idOf(c));
        }
    }

    private static int id(Displayable d) {
        return ((Integer) LcduiAccessor.displayableGetData(d)).intValue();
    }

    public void registerListeners(Displayable d) {
        attach(d, this);
    }

    /** Gives the command an id unless it has one. */
    void registerCommand(Command c) {
        if (LcduiAccessor.commandGetData(c) instanceof Integer) {
            return;
        }
        int id = FormNatives.nextCommandId();
        commandMap.put(id, c);
        LcduiAccessor.commandSetData(c, new Integer(id));
    }

    private static int idOf(Command c) {
        return ((Integer) LcduiAccessor.commandGetData(c)).intValue();
    }

    private static Command[] commandsOf(Displayable d) {
        int count = LcduiAccessor.displayableGetCommandCount(d);
        Command[] list = new Command[count];
        for (int i = 0; i < count; i++) {
            list[i] = LcduiAccessor.displayableGetCommand(d, i);
        }
        return list;
    }

    private static String[] commandTexts(Command[] list) {
        String[] texts = new String[list.length * 2];
        for (int i = 0; i < list.length; i++) {
            texts[2 * i] = label(list[i]);
            texts[2 * i + 1] = longLabel(list[i]);
        }
        return texts;
    }

    /** A command's label; the alerts' dismiss command shows the system's text instead. */
    private static String label(Command c) {
        if (c != Alert.DISMISS_COMMAND) {
            return c.getLabel();
        }
        if (dismissLabel == null) {
            dismissLabel = Localizer.text(2, 6, null);
        }
        return dismissLabel;
    }

    private static String longLabel(Command c) {
        return c == Alert.DISMISS_COMMAND ? label(c) : c.getLongLabel();
    }

    private static int[] commandWords(Command[] list) {
        int[] words = new int[list.length * 3];
        for (int i = 0; i < list.length; i++) {
            words[3 * i] = list[i].getCommandType();
            words[3 * i + 1] = list[i].getPriority();
            words[3 * i + 2] = idOf(list[i]);
        }
        return words;
    }

    private static String tickerText(Ticker t) {
        return t == null ? null : t.getString();
    }

    public void requestScreenRotation(Display d) {
        Displayable shown = current;
        if (shown == null) {
            return;
        }
        if (shown instanceof Canvas && LcduiAccessor.canvasIsPainting((Canvas) shown)) {
            System.out.println("The midlet is painting, just ingore the rotate");
            return;
        }
        FormNatives.setScreenSize(DisplayInfo.fullScreenWidth, DisplayInfo.fullScreenHeight);
        switchDisplayable(shown, false);
        setShown(d, shown, null);
        if (shown instanceof GameCanvas) {
            GameAccessor.gameCanvasNotifySizeChanged((GameCanvas) shown, getWidth(shown),
                    getHeight(shown));
        }
    }

    // What a displayable tells its screen.

    public void setShown(Display d, Displayable displayable, Object item) {
        if (displayable instanceof Form && item instanceof Item && idOf((Item) item) != 0) {
            FormNatives.focusItem(idOf((Item) item));
        }
        if (displayable instanceof Canvas || displayable instanceof Form) {
            LcduiAccessor.displayableFireSizeChanged(displayable, getWidth(displayable),
                    getHeight(displayable));
        }
        if (displayable instanceof Alert && ((Alert) displayable).getType() != null) {
            playSound(((Alert) displayable).getType());
        }
    }

    public void setShownDone(Display d, Displayable displayable) {
    }

    public void setTitle(Displayable displayable, String title) {
        FormNatives.setTitle(title);
    }

    public void setTicker(Displayable displayable, Ticker ticker, String text) {
        FormNatives.setTicker(ticker == null ? null : text);
        currentTicker = ticker;
    }

    public void updateCommands(Displayable displayable, Command c) {
        registerCommand(c);
        FormNatives.addCommand(label(c), longLabel(c), c.getCommandType(), c.getPriority(), idOf(c));
    }

    public void commandRemoved(Displayable displayable, Command c) {
        Object id = LcduiAccessor.commandGetData(c);
        if (id instanceof Integer) {
            FormNatives.removeCommand(((Integer) id).intValue());
        }
    }

    public void notifyCommandsChanged(Displayable displayable) {
        int count = LcduiAccessor.displayableGetCommandCount(displayable);
        for (int i = 0; i < count; i++) {
            registerCommand(LcduiAccessor.displayableGetCommand(displayable, i));
        }
        Command[] list = commandsOf(displayable);
        FormNatives.setCommands(commandTexts(list), commandWords(list));
    }

    public void setCommandListener(Displayable displayable, CommandListener listener) {
    }

    // The alert shown.

    public void setAlertString(Alert alert, String text) {
        if (FormNatives.setAlertString(text)) {
            LcduiAccessor.alertSetContentScrolls(alert);
        }
    }

    public void setAlertImage(Alert alert) {
        if (FormNatives.setAlertImage(LcduiAccessor.alertGetDisplayImage(alert))) {
            LcduiAccessor.alertSetContentScrolls(alert);
        }
    }

    public void alertChanged(Alert alert, int timeout) {
    }

    public void setAlertType(Alert alert, AlertType type) {
    }

    public void alertTimerEvent(Alert alert, boolean timedOut) {
        if (hasId(alert)) {
            FormNatives.alertTimeout(timedOut);
        }
    }

    protected void beep(int alertTypeCode) {
        FormNatives.beep(alertTypeCode);
    }

    public void setFullScreenMode(Canvas canvas, boolean mode) {
        Object id = LcduiAccessor.displayableGetData(canvas);
        if (id instanceof Integer) {
            FormNatives.setFullScreenMode(((Integer) id).intValue(), mode);
        }
    }

    public void visibilityChanged(Canvas canvas, boolean shown) {
    }

    // Answers.

    public int getColor(Display d, int specifier) {
        return FormNatives.getColor(specifier);
    }

    public int getBorderStyle(Display d, boolean highlighted) {
        return highlighted ? Graphics.SOLID : Graphics.DOTTED;
    }

    public int getBestImageWidth(Display d, int imageType) {
        return -1;
    }

    public int getBestImageHeight(Display d, int imageType) {
        return -1;
    }

    public int getWidth(Displayable d) {
        if (d instanceof Canvas || d instanceof Alert || d instanceof Form) {
            return FormNatives.screenWidth();
        }
        throw new IllegalArgumentException(String.valueOf(d));
    }

    public int getHeight(Displayable d) {
        if (d instanceof Canvas) {
            return FormNatives.displayableHeight(LcduiAccessor.canvasIsFullScreenMode((Canvas) d));
        }
        if (d instanceof Alert) {
            return FormNatives.screenHeight();
        }
        if (d instanceof Form) {
            return FormNatives.displayableHeight(false);
        }
        throw new IllegalArgumentException(String.valueOf(d));
    }

    // Painting.

    /** The off-screen Graphics for the canvas, reset; a new image when the canvas outgrew it. */
    private Graphics offscreenGraphics(Displayable canvas) {
        int w = getWidth(canvas);
        int h = getHeight(canvas);
        if (offscreen != null && bufferWidth >= w && bufferHeight >= h) {
            LcduiAccessor.graphicsReset(offscreen);
            return offscreen;
        }
        offscreenImage = Image.createImage(w, h);
        offscreen = offscreenImage.getGraphics();
        bufferWidth = w;
        bufferHeight = h;
        LcduiAccessor.graphicsSetScreenGraphicsBehavior(offscreen, true);
        return offscreen;
    }

    private static boolean hasId(Displayable d) {
        return LcduiAccessor.displayableGetData(d) != null;
    }

    /** Under the paint lock: paints the whole canvas and copies it to the form window. */
    public void paintDisplayable(Object target) {
        Canvas canvas = (Canvas) target;
        Graphics g = offscreenGraphics(canvas);
        Image picture = offscreenImage;
        int w = getWidth(canvas);
        int h = getHeight(canvas);
        LcduiAccessor.canvasFirePaint(canvas, g, 0, 0, w, h);
        if (hasId(canvas)) {
            FormNatives.flush(picture, 0, 0, w, h);
        }
    }

    void paintDisplayableRegion(Canvas canvas, int x, int y, int w, int h) {
        Graphics g = offscreenGraphics(canvas);
        Image picture = offscreenImage;
        g.clipRect(x, y, w, h);
        LcduiAccessor.canvasFirePaint(canvas, g, x, y, w, h);
        if (hasId(canvas)) {
            FormNatives.flush(picture, x, y, w, h);
        }
    }

    public void flushGraphics(Object canvas, Image buffer) {
        Displayable d = (Displayable) canvas;
        Graphics g = offscreenGraphics(d);
        Image picture = offscreenImage;
        g.drawImage(buffer, 0, 0, Graphics.TOP | Graphics.LEFT);
        if (hasId(d)) {
            FormNatives.flush(picture, 0, 0, bufferWidth, bufferHeight);
        }
    }

    public void flushGraphicsRegion(Object canvas, Image buffer, int x, int y, int w, int h) {
        Displayable d = (Displayable) canvas;
        Graphics g = offscreenGraphics(d);
        Image picture = offscreenImage;
        g.drawRegion(buffer, x, y, w, h, 0, x, y, Graphics.TOP | Graphics.LEFT);
        if (hasId(d)) {
            FormNatives.flush(picture, x, y, w, h);
        }
    }

    /** The display's refresh: the off-screen picture goes to the form window again. */
    public void refresh(int x, int y, int w, int h) {
        Image picture = offscreenImage;
        if (picture != null) {
            FormNatives.flush(picture, 0, 0, bufferWidth, bufferHeight);
        }
    }

    /**
     * Paints a custom item into a new image of its content size and hands the picture to its
     * native item. An item without area paints nothing.
     */
    public void paintCustomItem(Object target, int contentWidth, int contentHeight) {
        CustomItem item = (CustomItem) target;
        if (contentWidth <= 0 || contentHeight <= 0) {
            return;
        }
        Image picture = Image.createImage(contentWidth, contentHeight);
        LcduiAccessor.customItemFirePaint(item, picture.getGraphics(), contentWidth, contentHeight);
        if (idOf(item) != 0) {
            FormNatives.paintCustomItem(idOf(item), picture);
        }
    }

    public void paintCustomItemAgain(Object item, int x, int y, int w, int h, int contentWidth,
            int contentHeight) {
        paintCustomItem(item, contentWidth, contentHeight);
    }

    protected int contentWidth(Object item) {
        int id = idOf((Item) item);
        return id == 0 ? 0 : FormNatives.customItemWidth(id);
    }

    protected int contentHeight(Object item) {
        int id = idOf((Item) item);
        return id == 0 ? 0 : FormNatives.customItemHeight(id);
    }

    public void invalidateCustomItem(Object target) {
        CustomItem item = (CustomItem) target;
        if (idOf(item) == 0) {
            return;
        }
        int height = LcduiAccessor.customItemPrefContentHeight(item, CUSTOM_ITEM_WIDTH_LIMIT);
        int width = LcduiAccessor.customItemPrefContentWidth(item, height);
        FormNatives.invalidateCustomItem(idOf(item), width, height);
    }

    /** A traversal into the custom item: traverse, then the form window hears the result. */
    void traverse(CustomItem item, int direction, int viewportWidth, int viewportHeight,
            int[] visible) {
        boolean result = LcduiAccessor.customItemFireTraverse(item, direction, viewportWidth,
                viewportHeight, visible);
        if (result) {
            traversedItem = item;
        } else {
            LcduiAccessor.customItemFireTraverseOut(item);
        }
        if (idOf(item) != 0) {
            FormNatives.traverseCustomItem(idOf(item), result, direction);
        }
    }

    void traversedOut(CustomItem item) {
        traversedItem = null;
        LcduiAccessor.customItemFireTraverseOut(item);
    }

    /** The form window focused item; the item focused before commits its value. */
    void focusItem(Form form, Item item) {
        Item previous = focusedItem;
        focusedItem = item;
        if (previous != null && previous != item && idOf(previous) != 0) {
            FormNatives.commitItem(idOf(previous));
        }
    }

    NativeUIIdMap itemTable() {
        return itemMap;
    }

    NativeUIIdMap commandTable() {
        return commandMap;
    }
}
