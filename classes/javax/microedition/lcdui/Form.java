package javax.microedition.lcdui;

import com.vorx.midp.lcdui.DisplayablePeer;
import com.vorx.midp.lcdui.FormPeer;

/**
 * A screen of items in a column. Every change of the item list is told to the native
 * screen before (its items lose their native counterparts) and after (the new item gets
 * one and takes its place).
 */
public class Form extends Screen {
    private Item[] items;
    private int count;
    private FormPeer formListener;

    public Form(String title) {
        super(title);
        items = new Item[4];
    }

    public Form(String title, Item[] initial) {
        this(title);
        if (initial != null) {
            for (int i = 0; i < initial.length; i++) {
                if (initial[i] == null) {
                    throw new NullPointerException();
                }
                if (initial[i].owner != null) {
                    throw new IllegalStateException();
                }
            }
            for (int i = 0; i < initial.length; i++) {
                append(initial[i]);
            }
        }
    }

    public int append(Item item) {
        synchronized (Display.LCDUILock) {
            take(item);
            int index = count;
            change(item, index, 0);
            return index;
        }
    }

    public int append(String str) {
        if (str == null) {
            throw new NullPointerException();
        }
        return append(new StringItem(null, str));
    }

    public void insert(int itemNum, Item item) {
        synchronized (Display.LCDUILock) {
            if (itemNum < 0 || itemNum > count) {
                throw new IndexOutOfBoundsException();
            }
            take(item);
            change(item, itemNum, 0);
        }
    }

    public void set(int itemNum, Item item) {
        synchronized (Display.LCDUILock) {
            check(itemNum);
            take(item);
            change(item, itemNum, 1);
        }
    }

    public void delete(int itemNum) {
        synchronized (Display.LCDUILock) {
            check(itemNum);
            change(null, itemNum, 1);
        }
    }

    public void deleteAll() {
        synchronized (Display.LCDUILock) {
            if (count != 0) {
                change(null, 0, count);
            }
        }
    }

    public Item get(int itemNum) {
        synchronized (Display.LCDUILock) {
            check(itemNum);
            return items[itemNum];
        }
    }

    public int size() {
        return count;
    }

    /**
     * Shown or hidden: the custom items that have native counterparts hear that they are
     * shown or hidden with the form.
     */
    void setShown(Display display, Item item) {
        super.setShown(display, item);
        for (int i = 0; i < count; i++) {
            if (items[i] instanceof CustomItem && items[i].data != null) {
                CustomItem custom = (CustomItem) items[i];
                if (display == null) {
                    custom.fireHideNotify();
                } else {
                    custom.fireShowNotify();
                }
            }
        }
    }

    /** The item's place in the form, or -1. */
    int indexOf(Item item) {
        for (int i = 0; i < count; i++) {
            if (items[i] == item) {
                return i;
            }
        }
        return -1;
    }

    private void check(int itemNum) {
        if (itemNum < 0 || itemNum >= count) {
            throw new IndexOutOfBoundsException();
        }
    }

    private void take(Item item) {
        if (item == null) {
            throw new NullPointerException();
        }
        if (item.owner != null) {
            throw new IllegalStateException();
        }
    }

    /** Replaces removed items at index by item (or nothing), telling the native screen. */
    private void change(Item item, int index, int removed) {
        FormPeer peer = formListener;
        if (peer != null) {
            peer.updateFormItems(this, item, index, removed);
        }
        for (int i = index; i < index + removed; i++) {
            items[i].owner = null;
            items[i].setItemListener(null);
        }
        int added = item == null ? 0 : 1;
        int size = count - removed + added;
        if (size > items.length) {
            Item[] larger = new Item[Math.max(size, items.length * 2)];
            System.arraycopy(items, 0, larger, 0, count);
            items = larger;
        }
        System.arraycopy(items, index + removed, items, index + added, count - index - removed);
        for (int i = size; i < count; i++) {
            items[i] = null;
        }
        if (item != null) {
            items[index] = item;
            item.owner = this;
        }
        count = size;
        if (peer != null) {
            peer.layoutFormItems(this, item, index, removed);
        }
    }

    void setFormListener(FormPeer listener) {
        synchronized (Display.LCDUILock) {
            formListener = listener;
        }
    }

    DisplayablePeer getDisplayableListener() {
        return formListener;
    }
}
