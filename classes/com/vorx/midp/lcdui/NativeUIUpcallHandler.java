package com.vorx.midp.lcdui;

import com.vorx.vm.NativeEventDispatcher;
import com.vorx.vm.NativeEventItem;
import com.vorx.vm.NativeEventListener;
import com.vorx.vm.UpcallEvents;
import java.util.Vector;
import javax.microedition.lcdui.Display;

/**
 * Receives the native-form events (event 501) on the dispatcher's thread and hands each to
 * the display of the peer it names (its sub-code: the peer's place in the list of registered
 * peers) as a serial call, so that it is decoded on the display's event thread in order with
 * the display's other calls.
 */
final class NativeUIUpcallHandler implements NativeEventListener {
    static final int EVENT = UpcallEvents.NATIVE_FORMS_EVENT;

    private final Vector peers = new Vector(10, 0);

    /** Registers the handler for the native-form events. */
    void install() {
        NativeEventDispatcher.getInstance().register(EVENT, this);
    }

    /** Enters a peer, in the first free place; answers the place, its event target. */
    synchronized int register(FormWindowPeer peer) {
        int index = peers.indexOf(null);
        if (index >= 0) {
            peers.setElementAt(peer, index);
            return index;
        }
        peers.addElement(peer);
        return peers.size() - 1;
    }

    synchronized FormWindowPeer peerAt(int index) {
        return (FormWindowPeer) peers.elementAt(index);
    }

    public void event(int key, int subCode, Object arguments) {
        try {
            FormWindowPeer peer = peerAt(subCode);
            Display display = peer.displayOf();
            LcduiAccess.lcdui().displayRequestCallSerially(display,
                    new NativeUIEvent(peer, (Object[]) arguments));
        } catch (Throwable t) {
            System.out.println("Dispatching upcall failed " + subCode + " " + arguments);
            t.printStackTrace();
        }
    }

    public void request(NativeEventItem item) {
        item.reply(0);
    }
}
