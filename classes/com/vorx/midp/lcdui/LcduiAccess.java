package com.vorx.midp.lcdui;

import com.vorx.midp.events.TimerHandle;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;
import javax.microedition.lcdui.Ticker;

/**
 * The package-internal operations of the LCDUI classes for the platform's code outside the
 * package (the native screens, the scheduler, the game package, the application manager).
 * Each forward takes the object first and calls the method it is named after. The one
 * implementation lives inside javax.microedition.lcdui and installs itself when that
 * package starts; suites cannot name this class, so none of this is theirs to call.
 */
public abstract class LcduiAccess {
    private static LcduiAccess lcdui;

    /** The implementation of the LCDUI package. */
    public static LcduiAccess lcdui() {
        return lcdui;
    }

    /** Called once, by the LCDUI package's implementation as it starts. */
    protected static void install(LcduiAccess implementation) {
        if (lcdui != null) {
            throw new IllegalStateException();
        }
        lcdui = implementation;
    }

    /**
     * The native editor's text after the user changed it, under the number of the last change
     * it had applied (older than the field's last change: dropped); IllegalArgumentException
     * if refused.
     */
    public abstract void textFieldSetTextInternal(TextField field, String text, int change);

    public abstract void textBoxSetTextBoxListener(TextBox box, TextBoxPeer listener);

    /** As textFieldSetTextInternal, for a text box. */
    public abstract void textBoxSetTextInternal(TextBox box, String text, int change);

    public abstract void alertSetAlertListener(Alert alert, DisplayablePeer listener);

    public abstract void alertSetContentScrolls(Alert alert);

    public abstract Image alertGetDisplayImage(Alert alert);

    /**
     * A mutable image that is the platform's picture of a screen, not counted in the suite's
     * image budget (Image.createScreenImage).
     */
    public abstract Image createScreenImage(int width, int height);

    public abstract void canvasFirePaint(Canvas canvas, Graphics g, int x, int y, int w, int h);

    public abstract void canvasFireKeyPressed(Canvas canvas, int keyCode);

    public abstract void canvasFireKeyReleased(Canvas canvas, int keyCode);

    public abstract void canvasFireKeyRepeated(Canvas canvas, int keyCode);

    public abstract void canvasFirePointerPressed(Canvas canvas, int x, int y);

    public abstract void canvasFirePointerDragged(Canvas canvas, int x, int y);

    public abstract void canvasFirePointerReleased(Canvas canvas, int x, int y);

    public abstract void canvasSetCanvasListener(Canvas canvas, CanvasPeer listener);

    public abstract void canvasSetSuppressKeyEvents(Canvas canvas, boolean flag);

    public abstract int canvasTakeKeyStates(Canvas canvas);

    public abstract Object canvasGetGraphicsLock(Canvas canvas);

    public abstract boolean canvasIsPainting(Canvas canvas);

    public abstract boolean canvasIsFullScreenMode(Canvas canvas);

    public abstract void commandSetData(Command command, Object data);

    public abstract Object commandGetData(Command command);

    /** The form window was activated (true) or deactivated, for the display in front. */
    public abstract void displayWindowActivated(Display display, boolean active);

    public abstract void displayRequestCallSerially(Display display, Runnable r);

    public abstract void displaySetMIDletTrusted(Display display, boolean flag);

    /**
     * The name the user knows the display's MIDlet by: the task bar shows it while a screen
     * without a title of its own is shown (null: the platform's).
     */
    public abstract void displaySetApplicationName(Display display, String name);

    public abstract void displayControl(Display display, boolean flag);

    public abstract void displayRequestScreenRotation(Display display);

    public abstract void displayableFireCommandAction(Displayable d, Command c);

    public abstract Command displayableGetCommand(Displayable d, int index);

    public abstract int displayableGetCommandCount(Displayable d);

    public abstract void displayableNotifyCommandsChanged(Displayable d);

    public abstract void displayableSetData(Displayable d, Object data);

    public abstract Object displayableGetData(Displayable d);

    public abstract void displayableFireSizeChanged(Displayable d, int w, int h);

    public abstract boolean displayableAddItemCommands(Displayable d, Command[] commands);

    public abstract boolean displayableRemoveItemCommands(Displayable d, Command[] commands);

    public abstract void graphicsReset(Graphics g);

    public abstract void graphicsPush_context(Graphics g);

    public abstract void graphicsPop_context(Graphics g);

    public abstract void graphicsSetHardClip(Graphics g);

    public abstract void graphicsClearHardClip(Graphics g);

    public abstract void graphicsSetScreenGraphicsBehavior(Graphics g, boolean screen);

    /** Points g at image, sized to it. */
    public abstract void graphicsSetDestinationImage(Graphics g, Image image);

    public abstract void itemSetData(Item item, Object data);

    public abstract Object itemGetData(Item item);

    /** Whether the item's layout holds a horizontal alignment of its own (or given by its form). */
    public abstract boolean itemHasExplicitAlignment(Item item);

    public abstract void customItemFirePaint(CustomItem item, Graphics g, int w, int h);

    public abstract void customItemFireShowNotify(CustomItem item);

    public abstract void customItemFireHideNotify(CustomItem item);

    public abstract void customItemFireSizeChanged(CustomItem item, int w, int h);

    public abstract boolean customItemFireTraverse(CustomItem item, int dir, int viewportWidth,
            int viewportHeight, int[] visRect);

    public abstract void customItemFireTraverseOut(CustomItem item);

    /** Type 0 pressed, 1 repeated, 2 released; others nothing. */
    public abstract void customItemFireKey(CustomItem item, int type, int keyCode);

    /** Type 0 pressed, 1 dragged, 2 released; others nothing. */
    public abstract void customItemFirePointer(CustomItem item, int type, int x, int y);

    /** The content sizes, 10 for a size the item failed to tell. */
    public abstract int customItemMinContentWidth(CustomItem item);

    public abstract int customItemMinContentHeight(CustomItem item);

    public abstract int customItemPrefContentWidth(CustomItem item, int height);

    public abstract int customItemPrefContentHeight(CustomItem item, int width);

    /** Keeps the preferred content size (width, height) asked ahead of the item's next build. */
    public abstract void customItemSetAskedSize(CustomItem item, int[] size);

    /** The size asked ahead of this build, taken (null when none was). */
    public abstract int[] customItemTakeAskedSize(CustomItem item);

    /**
     * What a native control is made with, read from the item's own state, never through its
     * public getters: a suite's subclass may override them, and the reads run under the LCDUI
     * lock.
     */
    public abstract int itemLayout(Item item);

    public abstract int dateFieldInputMode(DateField field);

    /** The date field's date, a copy, or null when none is set. */
    public abstract java.util.Date dateFieldDate(DateField field);

    /** interactive (1 or 0), maximum and value. */
    public abstract int[] gaugeState(Gauge gauge);

    public abstract String textFieldString(TextField field);

    public abstract int textFieldConstraints(TextField field);

    public abstract int textFieldMaxSize(TextField field);

    /**
     * The number the field's new editor starts with, itself a change (TextContent.newEditor):
     * asked once per editor made.
     */
    public abstract int textFieldChange(TextField field);

    /** The element texts of a List or ChoiceGroup. */
    public abstract String[] choiceTexts(Choice choice);

    /** The elements' selection of a List or ChoiceGroup. */
    public abstract boolean[] choiceSelected(Choice choice);

    public abstract int listSelectedIndex(List list);

    public abstract Ticker displayableTicker(Displayable d);

    public abstract AlertType alertType(Alert alert);

    public abstract Gauge alertIndicator(Alert alert);

    public abstract String textBoxString(TextBox box);

    public abstract int textBoxConstraints(TextBox box);

    public abstract int textBoxMaxSize(TextBox box);

    /** As textFieldChange, for a text box's new editor. */
    public abstract int textBoxChange(TextBox box);

    /** The size a custom item's native counterpart was last made with, or null. */
    public abstract int[] customItemKeptSize(CustomItem item);

    /** The form's items as they are now. */
    public abstract Item[] formItems(Form form);

    public abstract int formIndexOf(Form form, Item item);

    public abstract int itemGetCommandCount(Item item);

    public abstract Command itemGetCommand(Item item, int index);

    public abstract Command itemGetDefaultCommand(Item item);

    public abstract int stringItemGetEffectiveMode(StringItem item);

    public abstract void formSetFormListener(Form form, FormPeer listener);

    /** The form's item listener of every kind the peer serves; null clears them all. */
    public abstract void formSetItemListeners(Form form, ItemPeer peer);

    public abstract void formFireItemStateChanged(Item item);

    public abstract void alertSetGaugeListener(Alert alert, GaugePeer listener);

    public abstract void listSetListListener(List list, ListPeer listener);

    public abstract void listSetListFocusListener(List list, ListFocusListener listener);

    public abstract void listFireFocusChanged(List list, int index);

    public abstract void listSetSelectedFlagsInternal(List list, boolean[] flags, int start,
            int count);

    public abstract void listSetSelectedIndexInternal(List list, int index, boolean selected);

    /*
     * What the platform shows of a suite's objects, read as they were set: the public getters
     * may be overridden by a suite, and an override that blocks or lies must not hold the
     * platform's threads or put other words on its screens.
     */

    public abstract String commandLabel(Command c);

    public abstract String commandLongLabel(Command c);

    public abstract String displayableTitle(Displayable d);

    public abstract String tickerText(Ticker t);

    public abstract String itemLabel(Item item);

    public abstract String stringItemText(StringItem item);

    public abstract String alertText(Alert alert);

    public abstract int listGetType(List list);

    public abstract Image listGetDisplayImage(List list, int index);

    public abstract Command listGetSelectCommand(List list);

    public abstract void choiceGroupSetSelectedFlagsInternal(ChoiceGroup group, boolean[] flags,
            int start, int count);

    public abstract void choiceGroupSetSelectedIndexInternal(ChoiceGroup group, int index,
            boolean selected);

    public abstract int choiceGroupGetType(ChoiceGroup group);

    public abstract Image choiceGroupGetDisplayImage(ChoiceGroup group, int index);

    public abstract void dateFieldSetDateInternal(DateField field, java.util.Date date);

    public abstract java.util.TimeZone dateFieldGetTimeZone(DateField field);

    public abstract void gaugeSetValueInternal(Gauge gauge, int value);

    public abstract Image imageItemGetDisplayImage(ImageItem item);

    public abstract int imageItemGetEffectiveMode(ImageItem item);

    public abstract int spacerGetMinWidth(Spacer spacer);

    public abstract int spacerGetMinHeight(Spacer spacer);

    public abstract void itemFireCommandAction(Item item, Command c);

    public abstract Form itemGetParent(Item item);

    /** Refreshes the whole screen. */
    public abstract void displayRefresh(Display display);

    public abstract Display displayGetOrCreate(String midletClassName, boolean flag);

    /** The MIDlet's constructor has returned. */
    public abstract void displayEndConstruction(Display display);

    public abstract void displaySwitch(Display from, Display to);

    /** Hides the screen in front before the program is paused for the background. */
    public abstract void displayHideForeground();

    /**
     * Delivers the display's owed show and hide notifications on the calling thread (the
     * MIDlet's worker before pauseApp), unless another thread is delivering them.
     */
    public abstract void displayDeliverNotifications(Display display);

    /** The current context's display (or the default display), or null. */
    public abstract Display currentDisplay();

    /** The display in the foreground, or null. */
    public abstract Display foregroundDisplay();

    /** The current display's peer; NullPointerException when there is none. */
    public abstract NativeUIPeer currentDisplayPeer();

    public abstract Object getLcduiLock();

    /** Runs r on the display's event thread after delay ms, repeating when asked. */
    public abstract TimerHandle postRunnable(Display display, Runnable r, long delayMillis,
            boolean repeat);
}
