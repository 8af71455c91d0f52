package com.vorx.media;

import com.vorx.vm.NativeEventDispatcher;
import com.vorx.vm.NativeEventItem;
import com.vorx.vm.NativeEventListener;
import com.vorx.vm.UpcallEvents;

/** Routes native media events (event 301, sub-code the player's handle) to their handlers. */
final class MediaEventReceiver implements NativeEventListener {
    static final int EVENT = UpcallEvents.MEDIA_EVENT;

    private boolean registered;

    /**
     * Registers for event 301 when the first native player exists: the registration starts
     * the dispatcher's thread, which a class side without players must not carry.
     */
    synchronized void register() {
        if (!registered) {
            registered = true;
            NativeEventDispatcher.getInstance().register(EVENT, this);
        }
    }

    public void event(int key, int handle, Object data) {
        MediaHandler handler = NativePlayers.get(handle);
        if (handler == null) {
            return;
        }
        if (data instanceof int[]) {
            int[] values = (int[]) data;
            if (values.length >= 2) {
                handler.deliverEvent(values[0], new Integer(values[1]));
            }
        } else if (data instanceof Object[]) {
            handler.deliverEvent(11, data);
        }
    }

    public void request(NativeEventItem item) {
    }
}
