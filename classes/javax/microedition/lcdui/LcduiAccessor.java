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
import com.vorx.midp.lcdui.LcduiAccess;
import com.vorx.midp.lcdui.ListFocusListener;
import com.vorx.midp.lcdui.ListPeer;
import com.vorx.midp.lcdui.NativeUIPeer;
import com.vorx.midp.lcdui.SpacerPeer;
import com.vorx.midp.lcdui.StringItemPeer;
import com.vorx.midp.lcdui.TextBoxPeer;
import com.vorx.midp.lcdui.TextFieldPeer;

/** The package-internal operations of the LCDUI classes, for the platform's code elsewhere. */
final class LcduiAccessor extends LcduiAccess {
    static {
        install(new LcduiAccessor());
    }

    private LcduiAccessor() {
    }

    public void textFieldSetTextInternal(TextField field, String text, int change) {
        field.setTextInternal(text, change);
    }

    public void textBoxSetTextBoxListener(TextBox box, TextBoxPeer listener) {
        box.setTextBoxListener(listener);
    }

    public void textBoxSetTextInternal(TextBox box, String text, int change) {
        box.setTextInternal(text, change);
    }

    public void alertSetAlertListener(Alert alert, DisplayablePeer listener) {
        alert.setAlertListener(listener);
    }

    public void alertSetContentScrolls(Alert alert) {
        alert.setContentScrolls();
    }

    public Image alertGetDisplayImage(Alert alert) {
        return alert.getDisplayImage();
    }

    public Image createScreenImage(int width, int height) {
        return Image.createScreenImage(width, height);
    }

    public void canvasFirePaint(Canvas canvas, Graphics g, int x, int y, int w, int h) {
        canvas.firePaint(g, x, y, w, h);
    }

    public void canvasFireKeyPressed(Canvas canvas, int keyCode) {
        canvas.fireKeyPressed(keyCode);
    }

    public void canvasFireKeyReleased(Canvas canvas, int keyCode) {
        canvas.fireKeyReleased(keyCode);
    }

    public void canvasFireKeyRepeated(Canvas canvas, int keyCode) {
        canvas.fireKeyRepeated(keyCode);
    }

    public void canvasFirePointerPressed(Canvas canvas, int x, int y) {
        canvas.firePointerPressed(x, y);
    }

    public void canvasFirePointerDragged(Canvas canvas, int x, int y) {
        canvas.firePointerDragged(x, y);
    }

    public void canvasFirePointerReleased(Canvas canvas, int x, int y) {
        canvas.firePointerReleased(x, y);
    }

    public void canvasSetCanvasListener(Canvas canvas, CanvasPeer listener) {
        canvas.setCanvasListener(listener);
    }

    public void canvasSetSuppressKeyEvents(Canvas canvas, boolean flag) {
        canvas.setSuppressKeyEvents(flag);
    }

    public int canvasTakeKeyStates(Canvas canvas) {
        return canvas.takeKeyStates();
    }

    public Object canvasGetGraphicsLock(Canvas canvas) {
        return canvas.getGraphicsLock();
    }

    public boolean canvasIsPainting(Canvas canvas) {
        return canvas.isPainting();
    }

    public boolean canvasIsFullScreenMode(Canvas canvas) {
        return canvas.isFullScreenMode();
    }

    public void commandSetData(Command command, Object data) {
        command.setData(data);
    }

    public Object commandGetData(Command command) {
        return command.getData();
    }

    public void displayWindowActivated(Display display, boolean active) {
        Display.windowActivated(display, active);
    }

    public void displayRequestCallSerially(Display display, Runnable r) {
        display.requestCallSerially(r);
    }

    public void displaySetMIDletTrusted(Display display, boolean flag) {
        display.setMIDletTrusted(flag);
    }

    public void displaySetApplicationName(Display display, String name) {
        display.uiPeer.setApplicationName(name);
    }

    public void displayControl(Display display, boolean flag) {
        display.control(flag);
    }

    public void displayRequestScreenRotation(Display display) {
        display.requestScreenRotation();
    }

    public void displayableFireCommandAction(Displayable d, Command c) {
        d.fireCommandAction(c);
    }

    public Command displayableGetCommand(Displayable d, int index) {
        return d.getCommand(index);
    }

    public int displayableGetCommandCount(Displayable d) {
        return d.getCommandCount();
    }

    public void displayableNotifyCommandsChanged(Displayable d) {
        d.notifyCommandsChanged();
    }

    public void displayableSetData(Displayable d, Object data) {
        d.setData(data);
    }

    public Object displayableGetData(Displayable d) {
        return d.data;
    }

    public void displayableFireSizeChanged(Displayable d, int w, int h) {
        d.fireSizeChanged(w, h);
    }

    public boolean displayableAddItemCommands(Displayable d, Command[] commands) {
        return Displayable.addItemCommands(d, commands);
    }

    public boolean displayableRemoveItemCommands(Displayable d, Command[] commands) {
        return Displayable.removeItemCommands(d, commands);
    }

    public void graphicsReset(Graphics g) {
        g.reset();
    }

    public void graphicsPush_context(Graphics g) {
        g.push_context();
    }

    public void graphicsPop_context(Graphics g) {
        g.pop_context();
    }

    public void graphicsSetHardClip(Graphics g) {
        g.setHardClip();
    }

    public void graphicsClearHardClip(Graphics g) {
        g.clearHardClip();
    }

    public void graphicsSetScreenGraphicsBehavior(Graphics g, boolean screen) {
        g.setScreenGraphicsBehavior(screen);
    }

    public void graphicsSetDestinationImage(Graphics g, Image image) {
        g.resize(image.getWidth(), image.getHeight());
        g.setDestination(image);
    }

    public void itemSetData(Item item, Object data) {
        item.setData(data);
    }

    public Object itemGetData(Item item) {
        return item.getData();
    }

    public boolean itemHasExplicitAlignment(Item item) {
        return item.hasExplicitAlignment();
    }

    public void customItemFirePaint(CustomItem item, Graphics g, int w, int h) {
        item.firePaint(g, w, h);
    }

    public void customItemFireShowNotify(CustomItem item) {
        item.fireShowNotify();
    }

    public void customItemFireHideNotify(CustomItem item) {
        item.fireHideNotify();
    }

    public void customItemFireSizeChanged(CustomItem item, int w, int h) {
        item.fireSizeChanged(w, h);
    }

    public boolean customItemFireTraverse(CustomItem item, int dir, int viewportWidth,
            int viewportHeight, int[] visRect) {
        return item.fireTraverse(dir, viewportWidth, viewportHeight, visRect);
    }

    public void customItemFireTraverseOut(CustomItem item) {
        item.fireTraverseOut();
    }

    public void customItemFireKey(CustomItem item, int type, int keyCode) {
        item.fireKey(type, keyCode);
    }

    public void customItemFirePointer(CustomItem item, int type, int x, int y) {
        item.firePointer(type, x, y);
    }

    public int customItemMinContentWidth(CustomItem item) {
        return item.getMinContentWidthTrusted();
    }

    public int customItemMinContentHeight(CustomItem item) {
        return item.getMinContentHeightTrusted();
    }

    public int customItemPrefContentWidth(CustomItem item, int height) {
        return item.getPrefContentWidthTrusted(height);
    }

    public int customItemPrefContentHeight(CustomItem item, int width) {
        return item.getPrefContentHeightTrusted(width);
    }

    public void customItemSetAskedSize(CustomItem item, int[] size) {
        item.setAskedSize(size);
    }

    public int[] customItemTakeAskedSize(CustomItem item) {
        return item.takeAskedSize();
    }

    public int itemLayout(Item item) {
        return item.layout;
    }

    public int dateFieldInputMode(DateField field) {
        return field.inputMode;
    }

    public java.util.Date dateFieldDate(DateField field) {
        synchronized (Display.LCDUILock) {
            return field.dateSet ? new java.util.Date(field.calendar.getTime().getTime()) : null;
        }
    }

    public int[] gaugeState(Gauge gauge) {
        return new int[] {gauge.interactive ? 1 : 0, gauge.maxValue, gauge.value};
    }

    public String textFieldString(TextField field) {
        return field.content.getString();
    }

    public int textFieldConstraints(TextField field) {
        return field.content.constraints;
    }

    public int textFieldMaxSize(TextField field) {
        return field.content.getMaxSize();
    }

    public int textFieldChange(TextField field) {
        return field.content.newEditor();
    }

    public String[] choiceTexts(Choice choice) {
        synchronized (Display.LCDUILock) {
            ChoiceModel model = modelOf(choice);
            String[] texts = new String[model.size()];
            for (int i = 0; i < texts.length; i++) {
                texts[i] = model.getString(i);
            }
            return texts;
        }
    }

    public boolean[] choiceSelected(Choice choice) {
        synchronized (Display.LCDUILock) {
            ChoiceModel model = modelOf(choice);
            boolean[] flags = new boolean[model.size()];
            model.getSelectedFlags(flags);
            return flags;
        }
    }

    public int listSelectedIndex(List list) {
        synchronized (Display.LCDUILock) {
            return list.model.getSelectedIndex();
        }
    }

    public Ticker displayableTicker(Displayable d) {
        return d.ticker;
    }

    public AlertType alertType(Alert alert) {
        return alert.alertType;
    }

    public Gauge alertIndicator(Alert alert) {
        return alert.indicator;
    }

    public String textBoxString(TextBox box) {
        return box.content.getString();
    }

    public int textBoxConstraints(TextBox box) {
        return box.content.constraints;
    }

    public int textBoxMaxSize(TextBox box) {
        return box.content.getMaxSize();
    }

    public int textBoxChange(TextBox box) {
        return box.content.newEditor();
    }

    private static ChoiceModel modelOf(Choice choice) {
        return choice instanceof List ? ((List) choice).model : ((ChoiceGroup) choice).model;
    }

    public int[] customItemKeptSize(CustomItem item) {
        return item.keptSize();
    }

    public Item[] formItems(Form form) {
        synchronized (Display.LCDUILock) {
            Item[] all = new Item[form.items.size()];
            form.items.copyInto(all);
            return all;
        }
    }

    public int formIndexOf(Form form, Item item) {
        return form.indexOf(item);
    }

    public int itemGetCommandCount(Item item) {
        return item.getCommandCount();
    }

    public Command itemGetCommand(Item item, int index) {
        return item.getCommand(index);
    }

    public Command itemGetDefaultCommand(Item item) {
        return item.getDefaultCommand();
    }

    public int stringItemGetEffectiveMode(StringItem item) {
        return item.getEffectiveMode();
    }

    public void formSetFormListener(Form form, FormPeer listener) {
        form.setFormListener(listener);
    }

    public void formSetItemListeners(Form form, ItemPeer peer) {
        form.setChoiceGroupListener(peer instanceof ChoiceGroupPeer ? (ChoiceGroupPeer) peer : null);
        form.setDateFieldListener(peer instanceof DateFieldPeer ? (DateFieldPeer) peer : null);
        form.setGaugeListener(peer instanceof GaugePeer ? (GaugePeer) peer : null);
        form.setImageItemListener(peer instanceof ImageItemPeer ? (ImageItemPeer) peer : null);
        form.setStringItemListener(peer instanceof StringItemPeer ? (StringItemPeer) peer : null);
        form.setTextFieldListener(peer instanceof TextFieldPeer ? (TextFieldPeer) peer : null);
        form.setSpacerListener(peer instanceof SpacerPeer ? (SpacerPeer) peer : null);
        form.setCustomItemListener(peer);
    }

    public void formFireItemStateChanged(Item item) {
        item.fireItemStateChanged();
    }

    public void alertSetGaugeListener(Alert alert, GaugePeer listener) {
        alert.setGaugeListener(listener);
    }

    public void listSetListListener(List list, ListPeer listener) {
        list.setListListener(listener);
    }

    public void listSetListFocusListener(List list, ListFocusListener listener) {
        list.setListFocusListener(listener);
    }

    public void listFireFocusChanged(List list, int index) {
        list.fireFocusChanged(index);
    }

    public void listSetSelectedFlagsInternal(List list, boolean[] flags, int start,
            int count) {
        list.setSelectedFlagsInternal(flags, start, count);
    }

    public void listSetSelectedIndexInternal(List list, int index, boolean selected) {
        list.setSelectedIndexInternal(index, selected);
    }

    public String commandLabel(Command c) {
        return c.label;
    }

    public String commandLongLabel(Command c) {
        return c.longLabel;
    }

    public String displayableTitle(Displayable d) {
        return d.title;
    }

    public String tickerText(Ticker t) {
        return t.text;
    }

    public String itemLabel(Item item) {
        return item.label;
    }

    public String stringItemText(StringItem item) {
        return item.text;
    }

    public String alertText(Alert alert) {
        return alert.text;
    }

    public int listGetType(List list) {
        return list.getListType();
    }

    public Image listGetDisplayImage(List list, int index) {
        return list.getDisplayImage(index);
    }

    public Command listGetSelectCommand(List list) {
        return list.getSelectCommand();
    }

    public void choiceGroupSetSelectedFlagsInternal(ChoiceGroup group, boolean[] flags,
            int start, int count) {
        group.setSelectedFlagsInternal(flags, start, count);
    }

    public void choiceGroupSetSelectedIndexInternal(ChoiceGroup group, int index,
            boolean selected) {
        group.setSelectedIndexInternal(index, selected);
    }

    public int choiceGroupGetType(ChoiceGroup group) {
        return group.getChoiceType();
    }

    public Image choiceGroupGetDisplayImage(ChoiceGroup group, int index) {
        return group.getDisplayImage(index);
    }

    public void dateFieldSetDateInternal(DateField field, java.util.Date date) {
        field.setDateInternal(date);
    }

    public java.util.TimeZone dateFieldGetTimeZone(DateField field) {
        return field.getTimeZone();
    }

    public void gaugeSetValueInternal(Gauge gauge, int value) {
        gauge.setValueInternal(value);
    }

    public Image imageItemGetDisplayImage(ImageItem item) {
        return item.getDisplayImage();
    }

    public int imageItemGetEffectiveMode(ImageItem item) {
        return item.getEffectiveMode();
    }

    public int spacerGetMinWidth(Spacer spacer) {
        return spacer.getMinWidth();
    }

    public int spacerGetMinHeight(Spacer spacer) {
        return spacer.getMinHeight();
    }

    public void itemFireCommandAction(Item item, Command c) {
        item.fireCommandAction(c);
    }

    public Form itemGetParent(Item item) {
        return item.getParent();
    }

    public void displayRefresh(Display display) {
        display.refresh(0, 0, DisplayInfo.fullScreenWidth, DisplayInfo.fullScreenHeight);
    }

    public Display displayGetOrCreate(String midletClassName, boolean flag) {
        return Display.createInstance(midletClassName, flag);
    }

    public void displayEndConstruction(Display display) {
        display.constructing = false;
    }

    public void displaySwitch(Display from, Display to) {
        Display.switchDisplays(from, to);
    }

    public void displayHideForeground() {
        Display.hideForeground();
    }

    public void displayDeliverNotifications(Display display) {
        Display.deliverNotifications(display);
    }

    public Display currentDisplay() {
        return Display.currentDisplay();
    }

    public Display foregroundDisplay() {
        return Display.foregroundDisplay;
    }

    public NativeUIPeer currentDisplayPeer() {
        Display display = Display.currentDisplay();
        if (display == null || display.peer == null) {
            throw new NullPointerException();
        }
        return display.peer;
    }

    public Object getLcduiLock() {
        return Display.LCDUILock;
    }

    public TimerHandle postRunnable(Display display, Runnable r, long delayMillis,
            boolean repeat) {
        return display.eventThread.scheduleTask(new DeferredRunnable(r), delayMillis, repeat);
    }
}
