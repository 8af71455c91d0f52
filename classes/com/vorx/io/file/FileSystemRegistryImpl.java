package com.vorx.io.file;

import com.vorx.midp.CallbackLane;
import com.vorx.midp.MIDletMap;
import com.vorx.util.ObjectList;
import com.vorx.vm.NativeEventDispatcher;
import com.vorx.vm.NativeEventItem;
import com.vorx.vm.NativeEventListener;
import com.vorx.vm.UpcallEvents;
import java.util.Enumeration;
import java.util.Vector;
import javax.microedition.io.file.FileSystemListener;

/**
 * The mounted roots that file URLs name, each with its device path, and the listeners told of
 * storage cards coming and going (native event 201). The registry's first use starts the
 * root events and the application manager stops them when it ends; card changes arrive on the
 * dispatcher's thread.
 */
public final class FileSystemRegistryImpl extends RootEvents implements NativeEventListener {
    /** The native event of a root added (sub-code 0) or removed (1). */
    public static final int ROOT_EVENT = UpcallEvents.STORAGE_CARD_EVENT;

    private static final FileSystemRegistryImpl INSTANCE = new FileSystemRegistryImpl();
    /** Whether the root events run: the registry's first use starts them. */
    private static boolean started;

    private final ObjectList listeners = new ObjectList(10, 10);
    /**
     * Each listener's lane (by the listener's index), whose calls run as the task it was
     * registered from: a listener that blocks holds up neither the dispatcher's thread nor
     * another listener.
     */
    private final ObjectList lanes = new ObjectList(10, 10);
    private final Vector roots = new Vector(10);
    private final ObjectList deviceRoots = new ObjectList(10, 10);

    private FileSystemRegistryImpl() {
    }

    /** The registry, with its root events started (its first use starts them). */
    public static FileSystemRegistryImpl getInstance() {
        synchronized (INSTANCE) {
            if (!started) {
                startRootEvents(0);
            }
        }
        return INSTANCE;
    }

    /**
     * Registers for card changes and lists the roots known now; once until stopRootEvents. A
     * start that fails (a full heap at the first use) leaves the events stopped, for the next
     * use to start.
     */
    public static synchronized void startRootEvents(int mode) {
        if (started) {
            return;
        }
        boolean nativeStarted = false;
        try {
            NativeEventDispatcher.getInstance().register(ROOT_EVENT, INSTANCE);
            // The roots listed are in the table before a card change posted after the listing
            // reaches it (the dispatcher's add or remove waits for the table's lock): a card
            // pulled at a first use while a MIDlet runs does not stay listed.
            synchronized (INSTANCE.roots) {
                String joined = startNative();
                if (joined == null) {
                    throw new RuntimeException();
                }
                nativeStarted = true;
                int start = 0;
                while (start < joined.length()) {
                    int nameEnd = joined.indexOf('\0', start);
                    int pathEnd = joined.indexOf('\0', nameEnd + 1);
                    INSTANCE.add(joined.substring(start, nameEnd), joined.substring(nameEnd + 1, pathEnd));
                    start = pathEnd + 1;
                }
            }
            started = true;
        } finally {
            if (!started) {
                NativeEventDispatcher.getInstance().unregister(ROOT_EVENT);
                if (nativeStarted) {
                    stopNative();
                }
                INSTANCE.clear();
            }
        }
    }

    public static synchronized void stopRootEvents() {
        if (!started) {
            return;
        }
        started = false;
        NativeEventDispatcher.getInstance().unregister(ROOT_EVENT);
        if (stopNative() != 0) {
            throw new RuntimeException();
        }
    }

    public boolean addListener(FileSystemListener listener) {
        if (listener == null) {
            throw new NullPointerException();
        }
        synchronized (listeners) {
            if (listeners.indexOfIdentity(listener, 0) >= 0) {
                return false;
            }
            listeners.addElement(listener);
            lanes.addElement(new CallbackLane(MIDletMap.getCurrent()));
            return true;
        }
    }

    public boolean removeListener(FileSystemListener listener) {
        if (listener == null) {
            throw new NullPointerException();
        }
        synchronized (listeners) {
            int index = listeners.indexOfIdentity(listener, 0);
            if (index < 0) {
                return false;
            }
            listeners.removeElementAt(index);
            lanes.removeElementAt(index);
            return true;
        }
    }

    /** The names of the roots, live: roots added or removed later show in it. */
    public Enumeration listRoots() {
        return roots.elements();
    }

    /**
     * The device path of a URL path: the first root (in list order) that the path begins with,
     * followed by the rest of the path; SecurityException when no root matches.
     */
    public String toDevicePath(String urlPath) {
        synchronized (roots) {
            for (int i = 0; i < roots.size(); i++) {
                String name = (String) roots.elementAt(i);
                if (urlPath.startsWith(name)) {
                    return (String) deviceRoots.elementAt(i) + urlPath.substring(name.length());
                }
            }
        }
        throw new SecurityException();
    }

    private void add(String name, String devicePath) {
        synchronized (roots) {
            int index = roots.indexOf(name);
            if (index >= 0) {
                deviceRoots.setElementAt(devicePath, index);
            } else {
                roots.addElement(name);
                deviceRoots.addElement(devicePath);
            }
        }
    }

    private void clear() {
        synchronized (roots) {
            roots.removeAllElements();
            deviceRoots.removeAllElements();
        }
    }

    private void remove(String name) {
        synchronized (roots) {
            int index = roots.indexOf(name);
            if (index >= 0) {
                roots.removeElementAt(index);
                deviceRoots.removeElementAt(index);
            }
        }
    }

    public void event(int key, int subCode, Object data) {
        decode(subCode, data);
    }

    /** A card added: the table follows, then every listener is told. */
    void onRootAdded(String name, String devicePath) {
        add(name, devicePath);
        tell(FileSystemListener.ROOT_ADDED, name);
    }

    /** A card removed: the table follows, then every listener is told. */
    void onRootRemoved(String name, String devicePath) {
        remove(name);
        tell(FileSystemListener.ROOT_REMOVED, name);
    }

    /**
     * Tells every listener on its lane, as the task that registered it: a MIDlet's listener
     * runs with that MIDlet's limits (it may not end the runtime), not the dispatcher's, and
     * off the dispatcher's thread.
     */
    private void tell(final int change, final String name) {
        synchronized (listeners) {
            for (int i = 0; i < listeners.size(); i++) {
                final FileSystemListener listener = (FileSystemListener) listeners.elementAt(i);
                ((CallbackLane) lanes.elementAt(i)).post(new Runnable() {
                    public void run() {
                        listener.rootChanged(change, name);
                    }
                });
            }
        }
    }

    public void request(NativeEventItem item) {
    }

    private static native String startNative();

    private static native int stopNative();
}
