package javax.microedition.lcdui;

import com.vorx.ams.AppErrorListeners;

/** The base of the items a form holds; a display focuses an item through its owner. */
public abstract class Item {
    Screen owner;
    ItemCommandListener commandListener;

    Item() {
    }

    Screen getParent() {
        return owner;
    }

    public void setItemCommandListener(ItemCommandListener l) {
        synchronized (Display.LCDUILock) {
            commandListener = l;
        }
    }

    /** Delivers an item command to the listener, outside any lock; its exceptions go no further. */
    void fireCommandAction(Command c) {
        ItemCommandListener l = commandListener;
        if (l != null) {
            try {
                l.commandAction(c, this);
            } catch (Throwable t) {
                AppErrorListeners.notifyCallbackError(t, l, this);
            }
        }
    }
}
