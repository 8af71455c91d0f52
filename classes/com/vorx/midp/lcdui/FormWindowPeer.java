package com.vorx.midp.lcdui;

import com.vorx.media.AlertSounds;
import com.vorx.midp.DisplayInfo;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.Ticker;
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
        implements AlertPeer, CanvasPeer, FormPeer, ListPeer, TextBoxPeer {
    /** Makes a form-window peer for every new display. */
    static final class Factory implements PeerFactory {
        public NativeUIPeer create(String midletClassName, boolean flag) {
            return new FormWindowPeer(flag);
        }
    }

    private static final NativeUIUpcallHandler HANDLER = new NativeUIUpcallHandler();
    private static final Item[] NO_ITEMS = new Item[0];
    /** Whether the handler takes the native-form events (from the first peer on). */
    private static boolean handlerInstalled;

    private Display display;
    private Displayable current;
    private Ticker currentTicker;
    private final int eventTargetId;
    private final PeerIds ids = new PeerIds();
    private final CanvasPainter painter = new CanvasPainter(this);
    private final ItemPeers items = new ItemPeers(this, ids);
    private final CustomItems customItems = new CustomItems();
    /** The custom items prepare asked their sizes of (the event thread's own), else nulls. */
    private Item[] asked = NO_ITEMS;
    /** The item the form window reported focused last, or null. */
    private Item focusedItem;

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
        return ids.displayable(id);
    }

    Item lookupItem(int id) {
        return ids.item(id);
    }

    Command lookupCommand(int id) {
        return ids.command(id);
    }

    Displayable current() {
        return current;
    }

    // Switching screens.

    public void prepare(Displayable d) {
        if (!(d instanceof Form)) {
            return;
        }
        Item[] all = LcduiAccess.lcdui().formItems((Form) d);
        for (int i = 0; i < all.length; i++) {
            if (all[i] instanceof CustomItem) {
                ItemCreator.askSize((CustomItem) all[i]);
            } else {
                all[i] = null;
            }
        }
        asked = all;
    }

    /** The switch prepared for: sizes it did not take are dropped, never used by a later one. */
    public void setCurrent(Display d, Displayable displayable) {
        showDisplayable(displayable);
        for (int i = 0; i < asked.length; i++) {
            if (asked[i] != null) {
                LcduiAccess.lcdui().customItemTakeAskedSize((CustomItem) asked[i]);
            }
        }
        asked = NO_ITEMS;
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
            dropRepaints();
        }
        if (current != null) {
            attach(current, false);
        }
        focusedItem = null;
        customItems.leave(displayOf());
        FormNatives.resetScreen();
        ids.forgetAll();
        painter.drop();
        current = d;
        currentTicker = d == null ? null : LcduiAccess.lcdui().displayableTicker(d);
        if (d == null) {
            return;
        }
        int count = LcduiAccess.lcdui().displayableGetCommandCount(d);
        for (int i = 0; i < count; i++) {
            ids.registerCommand(LcduiAccess.lcdui().displayableGetCommand(d, i));
        }
        int id = ScreenShower.show(ids, d, currentTicker,
                windowTitle(LcduiAccess.lcdui().displayableTitle(d)));
        ids.putDisplayable(id, d);
        attach(d, true);
        int selected = d instanceof List ? LcduiAccess.lcdui().listSelectedIndex((List) d) : -1;
        if (selected != -1) {
            LcduiAccess.lcdui().listFireFocusChanged((List) d, selected);
        }
    }

    /** The peer becomes (or with null stops being) the listener of d and of its items. */
    private void attach(Displayable d, boolean on) {
        FormWindowPeer peer = on ? this : null;
        if (d instanceof Canvas) {
            LcduiAccess.lcdui().canvasSetCanvasListener((Canvas) d, peer);
        } else if (d instanceof Alert) {
            LcduiAccess.lcdui().alertSetAlertListener((Alert) d, peer);
            LcduiAccess.lcdui().alertSetGaugeListener((Alert) d, on ? items : null);
        } else if (d instanceof List) {
            LcduiAccess.lcdui().listSetListListener((List) d, peer);
        } else if (d instanceof TextBox) {
            LcduiAccess.lcdui().textBoxSetTextBoxListener((TextBox) d, peer);
        } else if (d instanceof Form) {
            LcduiAccess.lcdui().formSetFormListener((Form) d, peer);
            LcduiAccess.lcdui().formSetItemListeners((Form) d, on ? items : null);
        }
    }

    // The form's items.

    public void updateFormItems(Form form, Item item, int index, int count) {
        for (int i = index; i < index + count; i++) {
            Item going = form.get(i);
            if (going == focusedItem) {
                focusedItem = null;
            }
            LcduiAccess.lcdui().itemSetData(going, null);
        }
    }

    public void layoutFormItems(Form form, Item item, int index, int count) {
        if (item != null) {
            ItemCreator.create(ids, item);
        }
        FormNatives.replaceItems(PeerIds.of(form), item == null ? 0 : PeerIds.of(item), index, count);
    }

    public void setItemStateListener(Form form, ItemStateListener listener) {
    }

    // The list shown.

    public void setListFitPolicy(List list, int policy) {
    }

    public void updateListElements(List list, String text, Image image, int index, int count) {
        if (PeerIds.has(list)) {
            FormNatives.listElements(text, image, index, count);
        }
    }

    public void setListFont(List list, int index, Font font) {
    }

    public void setListSelectCommand(List list, Command command) {
        if (command != null) {
            ids.registerCommand(command);
        }
        if (PeerIds.has(list)) {
            FormNatives.listSelectCommand(PeerIds.ofOrZero(command));
        }
    }

    public void setListSelectedFlags(List list, boolean[] flags) {
        if (PeerIds.has(list)) {
            for (int i = 0; i < flags.length; i++) {
                FormNatives.listSelected(i, flags[i]);
            }
        }
    }

    public void setListSelectedIndex(List list, int index, boolean selected) {
        if (PeerIds.has(list)) {
            FormNatives.listSelected(index, selected);
        }
    }

    public void registerListeners(Displayable d) {
        attach(d, true);
    }

    public void requestScreenRotation(Display d) {
        Displayable shown = current;
        if (shown == null) {
            return;
        }
        if (shown instanceof Canvas && LcduiAccess.lcdui().canvasIsPainting((Canvas) shown)) {
            System.out.println("The midlet is painting, just ingore the rotate");
            return;
        }
        FormNatives.setScreenSize(DisplayInfo.fullScreenWidth, DisplayInfo.fullScreenHeight);
        switchDisplayable(shown, false);
        setShown(d, shown, null);
        if (shown instanceof GameCanvas) {
            GameAccess.game().gameCanvasNotifySizeChanged((GameCanvas) shown, getWidth(shown),
                    getHeight(shown));
        }
        // The turned screen starts empty: a Canvas paints it anew.
        if (shown instanceof Canvas) {
            ((Canvas) shown).repaint();
        }
    }

    // What a displayable tells its screen.

    public void setShown(Display d, Displayable displayable, Object item) {
        if (displayable instanceof Form && item instanceof Item && PeerIds.of((Item) item) != 0) {
            FormNatives.focusItem(PeerIds.of((Item) item));
        }
        if (displayable instanceof Canvas || displayable instanceof Form) {
            LcduiAccess.lcdui().displayableFireSizeChanged(displayable, getWidth(displayable),
                    getHeight(displayable));
        }
        AlertType type = displayable instanceof Alert
                ? LcduiAccess.lcdui().alertType((Alert) displayable) : null;
        if (type != null) {
            playSound(type);
        }
    }

    public void setShownDone(Display d, Displayable displayable) {
    }

    public void setTitle(Displayable displayable, String title) {
        FormNatives.setTitle(windowTitle(title));
    }

    public void setTicker(Displayable displayable, Ticker ticker, String text) {
        FormNatives.setTicker(ticker == null ? null : text);
        currentTicker = ticker;
    }

    public void updateCommands(Displayable displayable, Command c) {
        ids.registerCommand(c);
        FormNatives.addCommand(CommandTexts.label(c), CommandTexts.longLabel(c),
                c.getCommandType(), c.getPriority(), PeerIds.of(c));
    }

    public void commandRemoved(Displayable displayable, Command c) {
        Object id = LcduiAccess.lcdui().commandGetData(c);
        if (id instanceof Integer) {
            FormNatives.removeCommand(((Integer) id).intValue());
        }
    }

    public void notifyCommandsChanged(Displayable displayable) {
        int count = LcduiAccess.lcdui().displayableGetCommandCount(displayable);
        for (int i = 0; i < count; i++) {
            ids.registerCommand(LcduiAccess.lcdui().displayableGetCommand(displayable, i));
        }
        Command[] list = CommandTexts.of(displayable);
        FormNatives.setCommands(CommandTexts.texts(list), CommandTexts.words(list));
    }

    public void setCommandListener(Displayable displayable, CommandListener listener) {
    }

    // The text box shown.

    public void updateTextBox(TextBox box, int change, int heard, int position, int count, String text) {
        if (PeerIds.has(box)) {
            FormNatives.updateTextBox(PeerIds.of(box), change, heard, position, count, text);
        }
    }

    public void setTextBoxConstraints(TextBox box, int change, int heard, int constraints) {
        if (PeerIds.has(box)) {
            FormNatives.setTextBoxConstraints(PeerIds.of(box), change, heard, constraints);
        }
    }

    public void setTextBoxInputMode(TextBox box, String mode) {
        if (PeerIds.has(box)) {
            FormNatives.setTextBoxInputMode(PeerIds.of(box));
        }
    }

    public void setTextBoxMaxSize(TextBox box, int change, int heard, int size) {
        if (PeerIds.has(box)) {
            FormNatives.setTextBoxMaxSize(PeerIds.of(box), change, heard, size);
        }
    }

    public void textBoxHeard(TextBox box, int change, int heard) {
        if (PeerIds.has(box)) {
            FormNatives.textBoxHeard(PeerIds.of(box), change, heard);
        }
    }

    public int getTextBoxCaretPosition(Object box) {
        Displayable d = (Displayable) box;
        return PeerIds.has(d) ? FormNatives.textBoxCaretPosition(PeerIds.of(d)) : 0;
    }

    /** 0 for a text field without a native counterpart. */
    public int getTextFieldCaretPosition(Object field) {
        int id = PeerIds.of((Item) field);
        return id == 0 ? 0 : FormNatives.textFieldCaretPosition(id);
    }

    // The alert shown.

    public void setAlertString(Alert alert, String text) {
        if (FormNatives.setAlertString(text)) {
            LcduiAccess.lcdui().alertSetContentScrolls(alert);
        }
    }

    public void setAlertImage(Alert alert) {
        if (FormNatives.setAlertImage(LcduiAccess.lcdui().alertGetDisplayImage(alert))) {
            LcduiAccess.lcdui().alertSetContentScrolls(alert);
        }
    }

    public void setAlertIndicator(Alert alert, Gauge old, Gauge gauge) {
    }

    /**
     * The alert shown takes its new indicator's native gauge (made now) and drops the old
     * one's, which loses its id.
     */
    public void createAlertIndicator(Alert alert, Gauge old, Gauge gauge) {
        if (old != null) {
            LcduiAccess.lcdui().itemSetData(old, null);
        }
        if (!PeerIds.has(alert)) {
            return;
        }
        if (gauge != null) {
            ItemCreator.create(ids, gauge);
        }
        FormNatives.alertIndicator(gauge == null ? 0 : PeerIds.of(gauge));
    }

    public void alertChanged(Alert alert, int timeout) {
    }

    public void setAlertType(Alert alert, AlertType type) {
    }

    public void alertTimerEvent(Alert alert, boolean timedOut) {
        if (PeerIds.has(alert)) {
            FormNatives.alertTimeout(timedOut);
        }
    }

    /** The beep's trace line, and the type's tone sequence through the mixer. */
    protected boolean beep(int alertTypeCode) {
        FormNatives.beep(alertTypeCode);
        return AlertSounds.play(alertTypeCode);
    }

    public void setFullScreenMode(Canvas canvas, boolean mode) {
        Object id = LcduiAccess.lcdui().displayableGetData(canvas);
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
        if (d instanceof Canvas || d instanceof Alert || d instanceof List || d instanceof TextBox
                || d instanceof Form) {
            return FormNatives.screenWidth();
        }
        throw new IllegalArgumentException(String.valueOf(d));
    }

    public int getHeight(Displayable d) {
        if (d instanceof Canvas) {
            return FormNatives.displayableHeight(LcduiAccess.lcdui().canvasIsFullScreenMode((Canvas) d));
        }
        if (d instanceof Alert || d instanceof List || d instanceof TextBox) {
            return FormNatives.screenHeight();
        }
        if (d instanceof Form) {
            return FormNatives.displayableHeight(false);
        }
        throw new IllegalArgumentException(String.valueOf(d));
    }

    // Painting (under the paint lock).

    public void paintDisplayable(Object target) {
        painter.paint((Canvas) target);
    }

    void paintDisplayableRegion(Canvas canvas, int x, int y, int w, int h) {
        painter.paintRegion(canvas, x, y, w, h);
    }

    public void flushGraphics(Object canvas, Image buffer) {
        painter.flush((Displayable) canvas, buffer);
    }

    public void flushGraphicsRegion(Object canvas, Image buffer, int x, int y, int w, int h) {
        painter.flushRegion((Displayable) canvas, buffer, x, y, w, h);
    }

    /** The display's refresh: the off-screen picture goes to the form window again. */
    public void refresh(int x, int y, int w, int h) {
        painter.refresh();
    }

    public void paintCustomItem(Object target, int contentWidth, int contentHeight) {
        CanvasPainter.paintCustomItem((CustomItem) target, contentWidth, contentHeight);
    }

    public void paintCustomItemAgain(Object item, int x, int y, int w, int h, int contentWidth,
            int contentHeight) {
        paintCustomItem(item, contentWidth, contentHeight);
    }

    protected int contentWidth(Object item) {
        return CustomItems.contentWidth((CustomItem) item);
    }

    protected int contentHeight(Object item) {
        return CustomItems.contentHeight((CustomItem) item);
    }

    public void invalidateCustomItem(Object item) {
        CustomItems.invalidate((CustomItem) item);
    }

    void traverse(CustomItem item, int direction, int viewportWidth, int viewportHeight,
            int[] visible) {
        customItems.traverse(item, direction, viewportWidth, viewportHeight, visible);
    }

    void traversedOut(CustomItem item) {
        customItems.traversedOut(item);
    }

    /** The form window focused item; the item focused before commits its value. */
    void focusItem(Form form, Item item) {
        Item previous = focusedItem;
        focusedItem = item;
        if (previous != null && previous != item && PeerIds.of(previous) != 0) {
            FormNatives.commitItem(PeerIds.of(previous));
        }
    }

    NativeUIIdMap itemTable() {
        return ids.items;
    }

    NativeUIIdMap commandTable() {
        return ids.commands;
    }
}
