package javax.microedition.lcdui;

import com.vorx.midp.DisplayInfo;
import com.vorx.midp.events.TimerHandle;
import com.vorx.midp.lcdui.CanvasPeer;
import com.vorx.midp.lcdui.ChoiceGroupPeer;
import com.vorx.midp.lcdui.DateFieldPeer;
import com.vorx.midp.lcdui.DeferredRunnable;
import com.vorx.midp.lcdui.DisplayablePeer;
import com.vorx.midp.lcdui.FormPeer;
import com.vorx.midp.lcdui.GaugePeer;
import com.vorx.midp.lcdui.ImageItemPeer;
import com.vorx.midp.lcdui.ItemPeer;
import com.vorx.midp.lcdui.ListFocusListener;
import com.vorx.midp.lcdui.ListPeer;
import com.vorx.midp.lcdui.NativeUIPeer;
import com.vorx.midp.lcdui.SpacerPeer;
import com.vorx.midp.lcdui.StringItemPeer;
import com.vorx.midp.lcdui.TextFieldPeer;
import com.vorx.midp.lcdui.TextBoxPeer;

/**
 * The package-internal operations of the LCDUI classes for code outside the package (the
 * native screens, the scheduler, the game package). Each forward takes the object first
 * and calls the method it is named after.
 */
public final class LcduiAccessor {
    private LcduiAccessor() {
    }

    /** The native editor's text after the user changed it; IllegalArgumentException if refused. */
    public static void textFieldSetTextInternal(TextField field, String text) {
        field.setTextInternal(text);
    }

    public static void textBoxSetTextBoxListener(TextBox box, TextBoxPeer listener) {
        box.setTextBoxListener(listener);
    }

    /** The native editor's text after the user changed it; IllegalArgumentException if refused. */
    public static void textBoxSetTextInternal(TextBox box, String text) {
        box.setTextInternal(text);
    }

    public static void alertSetAlertListener(Alert alert, DisplayablePeer listener) {
        alert.setAlertListener(listener);
    }

    public static void alertSetContentScrolls(Alert alert) {
        alert.setContentScrolls();
    }

    public static Image alertGetDisplayImage(Alert alert) {
        return alert.getDisplayImage();
    }

    public static void canvasFirePaint(Canvas canvas, Graphics g, int x, int y, int w, int h) {
        canvas.firePaint(g, x, y, w, h);
    }

    public static void canvasFireKeyPressed(Canvas canvas, int keyCode) {
        canvas.fireKeyPressed(keyCode);
    }

    public static void canvasFireKeyReleased(Canvas canvas, int keyCode) {
        canvas.fireKeyReleased(keyCode);
    }

    public static void canvasFireKeyRepeated(Canvas canvas, int keyCode) {
        canvas.fireKeyRepeated(keyCode);
    }

    public static void canvasFirePointerPressed(Canvas canvas, int x, int y) {
        canvas.firePointerPressed(x, y);
    }

    public static void canvasFirePointerDragged(Canvas canvas, int x, int y) {
        canvas.firePointerDragged(x, y);
    }

    public static void canvasFirePointerReleased(Canvas canvas, int x, int y) {
        canvas.firePointerReleased(x, y);
    }

    public static void canvasSetCanvasListener(Canvas canvas, CanvasPeer listener) {
        canvas.setCanvasListener(listener);
    }

    public static void canvasSetSuppressKeyEvents(Canvas canvas, boolean flag) {
        canvas.setSuppressKeyEvents(flag);
    }

    public static int canvasTakeKeyStates(Canvas canvas) {
        return canvas.takeKeyStates();
    }

    public static Object canvasGetGraphicsLock(Canvas canvas) {
        return canvas.getGraphicsLock();
    }

    public static boolean canvasIsPainting(Canvas canvas) {
        return canvas.isPainting();
    }

    public static boolean canvasIsFullScreenMode(Canvas canvas) {
        return canvas.isFullScreenMode();
    }

    public static void commandSetData(Command command, Object data) {
        command.setData(data);
    }

    public static Object commandGetData(Command command) {
        return command.getData();
    }

    public static void displaySetObscured(Display display, boolean flag) {
        display.setObscured(flag);
    }

    public static void displayRequestCallSerially(Display display, Runnable r) {
        display.requestCallSerially(r);
    }

    public static void displaySetMIDletTrusted(Display display, boolean flag) {
        display.setMIDletTrusted(flag);
    }

    public static void displayControl(Display display, boolean flag) {
        display.control(flag);
    }

    public static void displayRequestScreenRotation(Display display) {
        display.requestScreenRotation();
    }

    public static void displayableFireCommandAction(Displayable d, Command c) {
        d.fireCommandAction(c);
    }

    public static Command displayableGetCommand(Displayable d, int index) {
        return d.getCommand(index);
    }

    public static int displayableGetCommandCount(Displayable d) {
        return d.getCommandCount();
    }

    public static void displayableNotifyCommandsChanged(Displayable d) {
        d.notifyCommandsChanged();
    }

    public static void displayableSetData(Displayable d, Object data) {
        d.setData(data);
    }

    public static Object displayableGetData(Displayable d) {
        return d.data;
    }

    public static void displayableFireSizeChanged(Displayable d, int w, int h) {
        d.fireSizeChanged(w, h);
    }

    public static boolean displayableAddItemCommands(Displayable d, Command[] commands) {
        return Displayable.addItemCommands(d, commands);
    }

    public static boolean displayableRemoveItemCommands(Displayable d, Command[] commands) {
        return Displayable.removeItemCommands(d, commands);
    }

    public static void graphicsReset(Graphics g) {
        g.reset();
    }

    public static void graphicsPush_context(Graphics g) {
        g.push_context();
    }

    public static void graphicsPop_context(Graphics g) {
        g.pop_context();
    }

    public static void graphicsSetHardClip(Graphics g) {
        g.setHardClip();
    }

    public static void graphicsClearHardClip(Graphics g) {
        g.clearHardClip();
    }

    public static void graphicsSetScreenGraphicsBehavior(Graphics g, boolean screen) {
        g.setScreenGraphicsBehavior(screen);
    }

    /** Points g at image, sized to it. */
    public static void graphicsSetDestinationImage(Graphics g, Image image) {
        g.resize(image.getWidth(), image.getHeight());
        g.setDestination(image);
    }

    public static void itemSetData(Item item, Object data) {
        item.setData(data);
    }

    public static Object itemGetData(Item item) {
        return item.getData();
    }

    public static void customItemFirePaint(CustomItem item, Graphics g, int w, int h) {
        item.firePaint(g, w, h);
    }

    public static void customItemFireShowNotify(CustomItem item) {
        item.fireShowNotify();
    }

    public static void customItemFireHideNotify(CustomItem item) {
        item.fireHideNotify();
    }

    public static void customItemFireSizeChanged(CustomItem item, int w, int h) {
        item.fireSizeChanged(w, h);
    }

    public static boolean customItemFireTraverse(CustomItem item, int dir, int viewportWidth,
            int viewportHeight, int[] visRect) {
        return item.fireTraverse(dir, viewportWidth, viewportHeight, visRect);
    }

    public static void customItemFireTraverseOut(CustomItem item) {
        item.fireTraverseOut();
    }

    /** Type 0 pressed, 1 repeated, 2 released; others nothing. */
    public static void customItemFireKey(CustomItem item, int type, int keyCode) {
        item.fireKey(type, keyCode);
    }

    /** Type 0 pressed, 1 dragged, 2 released; others nothing. */
    public static void customItemFirePointer(CustomItem item, int type, int x, int y) {
        item.firePointer(type, x, y);
    }

    /** The content sizes, 10 for a size the item failed to tell. */
    public static int customItemMinContentWidth(CustomItem item) {
        return item.getMinContentWidthTrusted();
    }

    public static int customItemMinContentHeight(CustomItem item) {
        return item.getMinContentHeightTrusted();
    }

    public static int customItemPrefContentWidth(CustomItem item, int height) {
        return item.getPrefContentWidthTrusted(height);
    }

    public static int customItemPrefContentHeight(CustomItem item, int width) {
        return item.getPrefContentHeightTrusted(width);
    }

    public static int formIndexOf(Form form, Item item) {
        return form.indexOf(item);
    }

    public static int itemGetCommandCount(Item item) {
        return item.getCommandCount();
    }

    public static Command itemGetCommand(Item item, int index) {
        return item.getCommand(index);
    }

    public static Command itemGetDefaultCommand(Item item) {
        return item.getDefaultCommand();
    }

    public static int stringItemGetEffectiveMode(StringItem item) {
        return item.getEffectiveMode();
    }

    public static void formSetFormListener(Form form, FormPeer listener) {
        form.setFormListener(listener);
    }

    /** The form's item listener of every kind the peer serves; null clears them all. */
    public static void formSetItemListeners(Form form, ItemPeer peer) {
        form.setChoiceGroupListener(peer instanceof ChoiceGroupPeer ? (ChoiceGroupPeer) peer : null);
        form.setDateFieldListener(peer instanceof DateFieldPeer ? (DateFieldPeer) peer : null);
        form.setGaugeListener(peer instanceof GaugePeer ? (GaugePeer) peer : null);
        form.setImageItemListener(peer instanceof ImageItemPeer ? (ImageItemPeer) peer : null);
        form.setStringItemListener(peer instanceof StringItemPeer ? (StringItemPeer) peer : null);
        form.setTextFieldListener(peer instanceof TextFieldPeer ? (TextFieldPeer) peer : null);
        form.setSpacerListener(peer instanceof SpacerPeer ? (SpacerPeer) peer : null);
        form.setCustomItemListener(peer);
    }

    public static void formFireItemStateChanged(Item item) {
        item.fireItemStateChanged();
    }

    public static void alertSetGaugeListener(Alert alert, GaugePeer listener) {
        alert.setGaugeListener(listener);
    }

    public static void listSetListListener(List list, ListPeer listener) {
        list.setListListener(listener);
    }

    public static void listSetListFocusListener(List list, ListFocusListener listener) {
        list.setListFocusListener(listener);
    }

    public static void listFireFocusChanged(List list, int index) {
        list.fireFocusChanged(index);
    }

    public static void listSetSelectedFlagsInternal(List list, boolean[] flags, int start,
            int count) {
        list.setSelectedFlagsInternal(flags, start, count);
    }

    public static void listSetSelectedIndexInternal(List list, int index, boolean selected) {
        list.setSelectedIndexInternal(index, selected);
    }

    public static int listGetType(List list) {
        return list.getListType();
    }

    public static Image listGetDisplayImage(List list, int index) {
        return list.getDisplayImage(index);
    }

    public static Command listGetSelectCommand(List list) {
        return list.getSelectCommand();
    }

    public static void choiceGroupSetSelectedFlagsInternal(ChoiceGroup group, boolean[] flags,
            int start, int count) {
        group.setSelectedFlagsInternal(flags, start, count);
    }

    public static void choiceGroupSetSelectedIndexInternal(ChoiceGroup group, int index,
            boolean selected) {
        group.setSelectedIndexInternal(index, selected);
    }

    public static int choiceGroupGetType(ChoiceGroup group) {
        return group.getChoiceType();
    }

    public static Image choiceGroupGetDisplayImage(ChoiceGroup group, int index) {
        return group.getDisplayImage(index);
    }

    public static void dateFieldSetDateInternal(DateField field, java.util.Date date) {
        field.setDateInternal(date);
    }

    public static java.util.TimeZone dateFieldGetTimeZone(DateField field) {
        return field.getTimeZone();
    }

    public static void gaugeSetValueInternal(Gauge gauge, int value) {
        gauge.setValueInternal(value);
    }

    public static Image imageItemGetDisplayImage(ImageItem item) {
        return item.getDisplayImage();
    }

    public static int imageItemGetEffectiveMode(ImageItem item) {
        return item.getEffectiveMode();
    }

    public static int spacerGetMinWidth(Spacer spacer) {
        return spacer.getMinWidth();
    }

    public static int spacerGetMinHeight(Spacer spacer) {
        return spacer.getMinHeight();
    }

    public static void itemFireCommandAction(Item item, Command c) {
        item.fireCommandAction(c);
    }

    public static Form itemGetParent(Item item) {
        return item.getParent();
    }

    /** Refreshes the whole screen. */
    public static void displayRefresh(Display display) {
        display.refresh(0, 0, DisplayInfo.fullScreenWidth, DisplayInfo.fullScreenHeight);
    }

    public static Display displayGetOrCreate(String midletClassName, boolean flag) {
        return Display.createInstance(midletClassName, flag);
    }

    /** The MIDlet's constructor has returned. */
    public static void displayEndConstruction(Display display) {
        display.constructing = false;
    }

    public static void displaySwitch(Display from, Display to) {
        Display.switchDisplays(from, to);
    }

    /** The current context's display (or the default display), or null. */
    public static Display currentDisplay() {
        return Display.currentDisplay();
    }

    /** The display in the foreground, or null. */
    public static Display foregroundDisplay() {
        return Display.foregroundDisplay;
    }

    /** The current display's peer; NullPointerException when there is none. */
    public static NativeUIPeer currentDisplayPeer() {
        Display display = Display.currentDisplay();
        if (display == null || display.peer == null) {
            throw new NullPointerException();
        }
        return display.peer;
    }

    public static Object getLcduiLock() {
        return Display.LCDUILock;
    }

    /** Runs r on the display's event thread after delay ms, repeating when asked. */
    public static TimerHandle postRunnable(Display display, Runnable r, long delayMillis,
            boolean repeat) {
        return display.eventThread.scheduleTask(new DeferredRunnable(r), delayMillis, repeat);
    }
}
