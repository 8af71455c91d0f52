package javax.microedition.lcdui;

import com.vorx.ams.session.AppErrorListeners;
import com.vorx.midp.lcdui.ChoiceGroupPeer;
import com.vorx.midp.lcdui.DateFieldPeer;
import com.vorx.midp.lcdui.DisplayablePeer;
import com.vorx.midp.lcdui.FormPeer;
import com.vorx.midp.lcdui.GaugePeer;
import com.vorx.midp.lcdui.ImageItemPeer;
import com.vorx.midp.lcdui.ItemPeer;
import com.vorx.midp.lcdui.SpacerPeer;
import com.vorx.midp.lcdui.StringItemPeer;
import com.vorx.midp.lcdui.TextFieldPeer;
import com.vorx.util.ObjectList;

/**
 * A screen of items in a column. Every change of the item list is told to the native
 * screen before (the items going lose their native counterparts) and after (the new item
 * gets one and takes its place), checks first. While the form is shown the peer sets its
 * listeners: the form's own and one per item kind, through which its items reach their
 * native controls. An item without an explicit horizontal alignment inherits one once,
 * when it is placed or its layout set: the alignment of the item before it, else left.
 * Item state changes reach the application's listener later, on the event thread.
 */
public class Form extends Screen {
    final ObjectList items;
    ItemStateListener itemStateListener;
    FormPeer formListener;
    ChoiceGroupPeer choiceGroupListener;
    DateFieldPeer dateFieldListener;
    GaugePeer gaugeListener;
    ImageItemPeer imageItemListener;
    StringItemPeer stringItemListener;
    TextFieldPeer textFieldListener;
    SpacerPeer spacerListener;
    ItemPeer customItemListener;

    public Form(String title) {
        super(title);
        items = new ObjectList(10, 0);
    }

    /** Refuses a null or owned element before any is appended. */
    public Form(String title, Item[] initial) {
        this(title);
        if (initial != null) {
            for (int i = 0; i < initial.length; i++) {
                if (initial[i] == null) {
                    throw new NullPointerException();
                }
                initial[i].checkSetParent(this);
            }
            for (int i = 0; i < initial.length; i++) {
                append(initial[i]);
            }
        }
    }

    public int append(Image img) {
        if (img == null) {
            throw new NullPointerException();
        }
        return append(new ImageItem(null, img, Item.LAYOUT_DEFAULT, null));
    }

    public int append(String str) {
        if (str == null) {
            throw new NullPointerException();
        }
        return append(new StringItem(null, str));
    }

    public int append(Item item) {
        synchronized (Display.LCDUILock) {
            if (item == null) {
                throw new NullPointerException();
            }
            item.checkSetParent(this);
            int index = items.size();
            FormPeer peer = formListener;
            if (peer != null) {
                peer.updateFormItems(this, item, index, 0);
            }
            item.setParent(this);
            items.addElement(item);
            if (peer != null) {
                peer.layoutFormItems(this, item, index, 0);
            }
            assignAlignment(item, index, item.getCurrentLayout());
            return index;
        }
    }

    public void delete(int itemNum) {
        synchronized (Display.LCDUILock) {
            Item item = get(itemNum);
            FormPeer peer = formListener;
            if (peer != null) {
                peer.updateFormItems(this, null, itemNum, 1);
            }
            item.setParent(null);
            items.removeElementAt(itemNum);
            if (peer != null) {
                peer.layoutFormItems(this, null, itemNum, 1);
            }
        }
    }

    public void deleteAll() {
        synchronized (Display.LCDUILock) {
            int n = items.size();
            if (n == 0) {
                return;
            }
            FormPeer peer = formListener;
            if (peer != null) {
                peer.updateFormItems(this, null, 0, n);
            }
            for (int i = 0; i < n; i++) {
                ((Item) items.elementAt(i)).setParent(null);
            }
            items.removeAllElements();
            if (peer != null) {
                peer.layoutFormItems(this, null, 0, n);
            }
        }
    }

    public Item get(int itemNum) {
        synchronized (Display.LCDUILock) {
            return (Item) items.elementAt(itemNum);
        }
    }

    public void insert(int itemNum, Item item) {
        synchronized (Display.LCDUILock) {
            if (itemNum < 0 || itemNum > items.size()) {
                throw new IndexOutOfBoundsException();
            }
            if (item == null) {
                throw new NullPointerException();
            }
            item.checkSetParent(this);
            FormPeer peer = formListener;
            if (peer != null) {
                peer.updateFormItems(this, item, itemNum, 0);
            }
            item.setParent(this);
            items.insertElementAt(item, itemNum);
            if (peer != null) {
                peer.layoutFormItems(this, item, itemNum, 0);
            }
            assignAlignment(item, itemNum, item.getCurrentLayout());
        }
    }

    public void set(int itemNum, Item item) {
        synchronized (Display.LCDUILock) {
            Item old = get(itemNum);
            if (item == null) {
                throw new NullPointerException();
            }
            item.checkSetParent(this);
            FormPeer peer = formListener;
            if (peer != null) {
                peer.updateFormItems(this, item, itemNum, 1);
            }
            item.setParent(this);
            old.setParent(null);
            items.setElementAt(item, itemNum);
            if (peer != null) {
                peer.layoutFormItems(this, item, itemNum, 1);
            }
            assignAlignment(item, itemNum, item.getCurrentLayout());
        }
    }

    /** The item's place in the form (by identity), or -1. */
    int indexOf(Item item) {
        return items.indexOfIdentity(item, 0);
    }

    public int size() {
        synchronized (Display.LCDUILock) {
            return items.size();
        }
    }

    public void setItemStateListener(ItemStateListener iListener) {
        synchronized (Display.LCDUILock) {
            itemStateListener = iListener;
            if (formListener != null) {
                formListener.setItemStateListener(this, iListener);
            }
        }
    }

    /**
     * Queues the listener's call for the item on the event thread of the display the form is
     * shown on (else the current display's).
     */
    void scheduleItemStateChanged(Item item) {
        Display display = shownOn != null ? shownOn : Display.currentDisplay();
        if (display != null) {
            display.callSerially(new ItemStateChangeRunnable(item, this));
        }
    }

    /** Calls the application's listener (read now), outside the lock; its exceptions go no further. */
    void fireItemStateChangedFromRunnable(Item item) {
        ItemStateListener l = itemStateListener;
        if (l != null) {
            try {
                l.itemStateChanged(item);
            } catch (Throwable t) {
                AppErrorListeners.notifyCallbackError(t, l, item);
            }
        }
    }

    void setFormListener(FormPeer listener) {
        synchronized (Display.LCDUILock) {
            formListener = listener;
        }
    }

    ChoiceGroupPeer getChoiceGroupListener() {
        return choiceGroupListener;
    }

    void setChoiceGroupListener(ChoiceGroupPeer listener) {
        synchronized (Display.LCDUILock) {
            choiceGroupListener = listener;
        }
    }

    DateFieldPeer getDateFieldListener() {
        return dateFieldListener;
    }

    void setDateFieldListener(DateFieldPeer listener) {
        synchronized (Display.LCDUILock) {
            dateFieldListener = listener;
        }
    }

    GaugePeer getGaugeListener() {
        return gaugeListener;
    }

    void setGaugeListener(GaugePeer listener) {
        synchronized (Display.LCDUILock) {
            gaugeListener = listener;
        }
    }

    ImageItemPeer getImageItemListener() {
        return imageItemListener;
    }

    void setImageItemListener(ImageItemPeer listener) {
        synchronized (Display.LCDUILock) {
            imageItemListener = listener;
        }
    }

    StringItemPeer getStringItemListener() {
        return stringItemListener;
    }

    void setStringItemListener(StringItemPeer listener) {
        synchronized (Display.LCDUILock) {
            stringItemListener = listener;
        }
    }

    TextFieldPeer getTextFieldListener() {
        return textFieldListener;
    }

    void setTextFieldListener(TextFieldPeer listener) {
        synchronized (Display.LCDUILock) {
            textFieldListener = listener;
        }
    }

    SpacerPeer getSpacerListener() {
        return spacerListener;
    }

    void setSpacerListener(SpacerPeer listener) {
        synchronized (Display.LCDUILock) {
            spacerListener = listener;
        }
    }

    ItemPeer getCustomItemListener() {
        return customItemListener;
    }

    void setCustomItemListener(ItemPeer listener) {
        synchronized (Display.LCDUILock) {
            customItemListener = listener;
        }
    }

    /** An item's layout changed: it takes its alignment again at its place. */
    void updateItemAlignments(Item item, int oldCurrentLayout, boolean aligned) {
        assignAlignment(item, indexOf(item), oldCurrentLayout);
    }

    /**
     * Gives the item its explicit alignment, else the one of the item before it (left for
     * the first), and keeps it in the item's layout from then on; the peer hears of a new
     * current layout.
     */
    private void assignAlignment(Item item, int index, int oldCurrentLayout) {
        int a = item.getExplicitAlignment();
        if (a == 0) {
            a = index > 0 ? ((Item) items.elementAt(index - 1)).alignment : Item.LAYOUT_LEFT;
        }
        item.alignment = a;
        int current = item.layout | a;
        item.layout = current;
        if (current != oldCurrentLayout) {
            ItemPeer peer = item.getItemListener();
            if (peer != null) {
                peer.setItemLayout(item, current);
            }
        }
    }

    /**
     * Shown or hidden: the custom items that have native counterparts hear that they are
     * shown with the form, and every custom item shown hears that it is hidden with it (its
     * native counterpart may be gone by then). Their notifications are the suite's code and
     * run with the form's, outside the lock; the items are taken under it.
     */
    void show() {
        super.show();
        notifyCustomItems(true);
    }

    void hide() {
        super.hide();
        notifyCustomItems(false);
    }

    private void notifyCustomItems(boolean shown) {
        CustomItem[] custom;
        synchronized (Display.LCDUILock) {
            custom = new CustomItem[items.size()];
            int n = 0;
            for (int i = 0; i < items.size(); i++) {
                Item each = (Item) items.elementAt(i);
                if (each instanceof CustomItem && (!shown || each.peerData != null)) {
                    custom[n++] = (CustomItem) each;
                }
            }
        }
        for (int i = 0; i < custom.length && custom[i] != null; i++) {
            if (shown) {
                custom[i].fireShowNotify();
            } else {
                custom[i].fireHideNotify();
            }
        }
    }

    DisplayablePeer getDisplayableListener() {
        return formListener;
    }
}
