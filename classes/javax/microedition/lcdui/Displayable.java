package javax.microedition.lcdui;

import com.vorx.ams.session.AppErrorListeners;
import com.vorx.midp.lcdui.DisplayablePeer;
import com.vorx.util.ObjectList;

/**
 * The base of every screen and canvas: title, ticker, commands and their listener, and the
 * notifications it sends to its native screen (the subclass's peer) under the LCDUI lock.
 */
public abstract class Displayable {
    Display shownOn;
    final ObjectList commands;
    CommandListener commandListener;
    Ticker ticker;
    String title;
    /** The peer's tie to the native screen. */
    Object data;
    boolean sizeChangePending;
    int pendingWidth;
    int pendingHeight;

    Displayable(String title) {
        commands = new ObjectList(10, 0);
        this.title = title;
    }

    public void addCommand(Command cmd) {
        if (cmd == null) {
            throw new NullPointerException();
        }
        synchronized (Display.LCDUILock) {
            if (commands.indexOfIdentity(cmd, 0) < 0) {
                commands.addElement(cmd);
                DisplayablePeer peer = getDisplayableListener();
                if (peer != null) {
                    peer.updateCommands(this, cmd);
                }
            }
        }
    }

    public void removeCommand(Command cmd) {
        synchronized (Display.LCDUILock) {
            removeCommandImpl(cmd);
        }
    }

    void removeCommandImpl(Command cmd) {
        int index = cmd == null ? -1 : commands.indexOfIdentity(cmd, 0);
        if (index >= 0) {
            commands.removeElementAt(index);
            DisplayablePeer peer = getDisplayableListener();
            if (peer != null) {
                peer.commandRemoved(this, cmd);
            }
        }
    }

    void notifyCommandsChanged() {
        synchronized (Display.LCDUILock) {
            DisplayablePeer peer = getDisplayableListener();
            if (peer != null) {
                peer.notifyCommandsChanged(this);
            }
        }
    }

    int getCommandCount() {
        return commands.size();
    }

    Command getCommand(int i) {
        return (Command) commands.elementAt(i);
    }

    public void setCommandListener(CommandListener l) {
        synchronized (Display.LCDUILock) {
            setCommandListenerImpl(l);
        }
    }

    void setCommandListenerImpl(CommandListener l) {
        commandListener = l;
        DisplayablePeer peer = getDisplayableListener();
        if (peer != null) {
            peer.setCommandListener(this, l);
        }
    }

    public boolean isShown() {
        synchronized (Display.LCDUILock) {
            return shownOn != null;
        }
    }

    /** Records where the displayable is shown (null: hidden) and tells the peer. */
    void setShown(Display display, Item item) {
        DisplayablePeer peer = getDisplayableListener();
        if (display == null && peer != null) {
            peer.setShownDone(null, this);
        }
        shownOn = display;
        if (display != null && peer != null) {
            peer.setShown(display, this, item);
        }
    }

    /**
     * Called as the displayable comes to the screen, outside every lock: delivers a size
     * change held back.
     */
    void show() {
        deliverSize(this, false);
    }

    void hide() {
    }

    public int getWidth() {
        return Display.currentUiPeer().getWidth(this);
    }

    public int getHeight() {
        return Display.currentUiPeer().getHeight(this);
    }

    public void setTicker(Ticker ticker) {
        synchronized (Display.LCDUILock) {
            this.ticker = ticker;
            DisplayablePeer peer = getDisplayableListener();
            if (peer != null) {
                peer.setTicker(this, ticker, ticker == null ? null : ticker.text);
            }
        }
    }

    public Ticker getTicker() {
        return ticker;
    }

    public void setTitle(String s) {
        synchronized (Display.LCDUILock) {
            title = s;
            DisplayablePeer peer = getDisplayableListener();
            if (peer != null) {
                peer.setTitle(this, s);
            }
        }
    }

    public String getTitle() {
        return title;
    }

    protected void sizeChanged(int w, int h) {
    }

    /** Delivers a command to the listener, outside any lock; its exceptions go no further. */
    void fireCommandAction(Command c) {
        CommandListener l = commandListener;
        if (l != null) {
            try {
                l.commandAction(c, this);
            } catch (Throwable t) {
                AppErrorListeners.notifyCallbackError(t, l, this);
            }
        }
    }

    /** The subclass's peer, or null while none is set. */
    DisplayablePeer getDisplayableListener() {
        return null;
    }

    void setData(Object data) {
        this.data = data;
    }

    /**
     * A new size: kept, and delivered by the display's event thread while shown, else at the
     * next show. The peer tells it with the LCDUI lock held, under which the suite's
     * sizeChanged must not run; sizes told before it ran collapse into the last.
     */
    void fireSizeChanged(int w, int h) {
        Display display;
        synchronized (Display.LCDUILock) {
            pendingWidth = w;
            pendingHeight = h;
            sizeChangePending = true;
            display = shownOn;
        }
        if (display != null) {
            display.requestCallSerially(new SizeChangeDelivery(this));
        }
    }

    /**
     * Delivers d's kept size, if any; with whileShown only while d is shown. Static: the
     * displayable's virtual operations are the declared ones.
     */
    static void deliverSize(Displayable d, boolean whileShown) {
        int w;
        int h;
        synchronized (Display.LCDUILock) {
            if (!d.sizeChangePending || (whileShown && d.shownOn == null)) {
                return;
            }
            d.sizeChangePending = false;
            w = d.pendingWidth;
            h = d.pendingHeight;
        }
        try {
            d.sizeChanged(w, h);
        } catch (Throwable t) {
            AppErrorListeners.notifyCallbackError(t, d, d);
        }
    }

    /** Adds each command not yet present to d; answers whether any was added. */
    static boolean addItemCommands(Displayable d, Command[] cmds) {
        for (int i = 0; i < cmds.length; i++) {
            if (cmds[i] == null) {
                throw new NullPointerException();
            }
        }
        synchronized (Display.LCDUILock) {
            boolean added = false;
            for (int i = 0; i < cmds.length; i++) {
                if (d.commands.indexOfIdentity(cmds[i], 0) < 0) {
                    d.commands.addElement(cmds[i]);
                    added = true;
                }
            }
            return added;
        }
    }

    /** Removes each command from d; answers whether any was removed. */
    static boolean removeItemCommands(Displayable d, Command[] cmds) {
        synchronized (Display.LCDUILock) {
            boolean removed = false;
            for (int i = 0; i < cmds.length; i++) {
                int index = d.commands.indexOfIdentity(cmds[i], 0);
                if (index >= 0) {
                    d.commands.removeElementAt(index);
                    removed = true;
                }
            }
            return removed;
        }
    }
}
