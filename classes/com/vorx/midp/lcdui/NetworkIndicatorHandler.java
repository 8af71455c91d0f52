package com.vorx.midp.lcdui;

import com.vorx.vm.NativeEventDispatcher;
import com.vorx.vm.NativeEventItem;
import com.vorx.vm.NativeEventListener;
import com.vorx.vm.UpcallEvents;

/**
 * Hands the native network-indicator event (1501) to the foreground display's hook. The
 * hook only checks that its display is there.
 */
public final class NetworkIndicatorHandler implements NativeEventListener {
    public static final int EVENT = UpcallEvents.NETWORK_INDICATOR_EVENT;

    private static NetworkIndicatorHandler installed;
    private static Hook target;

    /** A display's indicator hook. */
    public static final class Hook {
        private final Object display;

        public Hook(Object display) {
            this.display = display;
        }

        void indicate(int number, int state) {
            if (display == null) {
                throw new NullPointerException();
            }
        }
    }

    private NetworkIndicatorHandler() {
    }

    public static synchronized void install() {
        installed = new NetworkIndicatorHandler();
        NativeEventDispatcher.getInstance().register(EVENT, installed);
    }

    public static synchronized void uninstall() {
        NativeEventDispatcher.getInstance().unregister(EVENT);
        installed = null;
    }

    /** The foreground display's hook, or null. */
    public static void setTarget(Object hook) {
        target = (Hook) hook;
    }

    public void event(int key, int x, Object y) {
        Object[] values = (Object[]) y;
        Hook hook = target;
        if (hook != null) {
            hook.indicate(((int[]) values[0])[0], ((int[]) values[1])[0]);
        }
    }

    public void request(NativeEventItem item) {
    }
}
