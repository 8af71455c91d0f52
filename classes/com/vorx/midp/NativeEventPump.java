package com.vorx.midp;

import com.vorx.ams.session.Scheduler;

/**
 * The native event pump: the global queue that native code posts into, the routines that
 * pack events on the class side and put them into it, and the one thread that drains it.
 * The thread handles rotation, media and the end key's release itself and forwards every
 * other event to the event thread of the display in the foreground (none: it is dropped).
 */
public class NativeEventPump implements Runnable {
    /** The native id of the end key. */
    private static final int END_KEY_ID = 107;

    /** The global queue, pinned and registered with the native side while the pump runs. */
    static NativeEventQueue queue;
    /** Queues of media events by player slot (0-15); none installed: all go to the global queue. */
    static NativeEventQueue[] playerQueues;

    private NativeEventQueue forwardQueue;
    private final int endKeyCode;

    public NativeEventPump(MIDPToolkitBase toolkit) {
        queue = NativeEventQueue.create();
        forwardQueue = null;
        endKeyCode = DeviceKeys.keyCodeForKey(END_KEY_ID);
        queue.cacheDataPointer();
    }

    /** Starts the pump's thread, then lets native code post into the global queue. */
    public void start() {
        new Thread(this).start();
        NativeEventQueue.registerWithNative(queue);
    }

    /** Ends native posting, then asks the pump's thread to end. */
    public synchronized void stop() {
        NativeEventQueue.unregisterFromNative();
        NativeEventQueue[] players = playerQueues;
        if (players != null) {
            for (int i = 0; i < players.length; i++) {
                if (players[i] == queue) {
                    players[i] = null;
                }
            }
        }
        queue.putDirect(PackedEvent.STOP);
    }

    /** The queue that receives the events the pump does not consume (null: none). */
    public synchronized void setForwardQueue(NativeEventQueue q) {
        forwardQueue = q;
    }

    public void run() {
        NativeEventQueue q = queue;
        for (;;) {
            int e = q.take();
            if (e == PackedEvent.NO_EVENT) {
                q.waitForEvent(0);
                continue;
            }
            if (e == PackedEvent.STOP) {
                return;
            }
            if (filterEvent(e)) {
                continue;
            }
            NativeEventQueue target = forwardQueue;
            if (target != null) {
                target.putDirect(e);
            }
        }
    }

    /** Answers true when the pump consumed e itself. */
    private boolean filterEvent(int e) {
        switch (e & PackedEvent.TYPE_MASK) {
        case PackedEvent.KEY_RELEASED:
            if ((e >> PackedEvent.PAYLOAD_SHIFT) == endKeyCode) {
                Scheduler.handleEndKey();
                return true;
            }
            return false;
        case PackedEvent.MEDIA:
            return true;
        case PackedEvent.SYSTEM:
            int rotation = e >>> PackedEvent.SYSTEM_QUALIFIER_SHIFT;
            if ((e & 0xFFF) == PackedEvent.ROTATION_0 && rotation <= 3) {
                Scheduler.setRotation(rotation);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    /** Posts the rotation event for index 0..3 (0, 90, 180, 270 degrees). */
    public static void postRotation(int index) {
        postEvent(PackedEvent.ROTATION_0 | (index << PackedEvent.SYSTEM_QUALIFIER_SHIFT));
    }

    public static void postKeyPressed(int code) {
        postEvent(((code & PackedEvent.PAYLOAD_MASK) << PackedEvent.PAYLOAD_SHIFT) | PackedEvent.KEY_PRESSED);
    }

    public static void postKeyReleased(int code) {
        postEvent(((code & PackedEvent.PAYLOAD_MASK) << PackedEvent.PAYLOAD_SHIFT) | PackedEvent.KEY_RELEASED);
    }

    public static void postPointerDragged(int x, int y) {
        postEvent(pointerWord(x, y));
    }

    public static void postPointerPressed(int subCode, int x, int y) {
        postEvent(pointerWord(x, y) | ((subCode & PackedEvent.POINTER_SUB_CODE_MASK) << PackedEvent.POINTER_SUB_CODE_SHIFT)
                | PackedEvent.POINTER_PRESSED);
    }

    public static void postPointerReleased(int subCode, int x, int y) {
        postEvent(pointerWord(x, y) | ((subCode & PackedEvent.POINTER_SUB_CODE_MASK) << PackedEvent.POINTER_SUB_CODE_SHIFT)
                | PackedEvent.POINTER_RELEASED);
    }

    public static void postMediaEvent(int slot, int code, int value) {
        postEvent(((slot & PackedEvent.MEDIA_FIELD_MASK) << PackedEvent.MEDIA_SLOT_SHIFT)
                | ((code & PackedEvent.MEDIA_FIELD_MASK) << PackedEvent.MEDIA_CODE_SHIFT)
                | ((value & PackedEvent.MEDIA_VALUE_MASK) << PackedEvent.PAYLOAD_SHIFT) | PackedEvent.MEDIA);
    }

    /** Types 10 to 15 only; other types are dropped. */
    public static void postGenericEvent(int type, int payload) {
        if (type < PackedEvent.GENERIC_FIRST || type > PackedEvent.GENERIC_LAST) return;
        postEvent(type | ((payload & PackedEvent.PAYLOAD_MASK) << PackedEvent.PAYLOAD_SHIFT));
    }

    /** Puts the word into the global queue, or a media event into its player's queue when installed. */
    public static void postEvent(int word) {
        NativeEventQueue q = queue;
        NativeEventQueue[] players = playerQueues;
        if ((word & PackedEvent.TYPE_MASK) == PackedEvent.MEDIA && players != null) {
            q = players[word >>> PackedEvent.MEDIA_SLOT_SHIFT];
        }
        NativeEventQueue.put(q, word);
    }

    /** Puts the word into the global queue, whatever its type. */
    public static void postEventMain(int word) {
        NativeEventQueue.put(queue, word);
    }

    private static int pointerWord(int x, int y) {
        return ((x & PackedEvent.POINTER_COORDINATE_MASK) << PackedEvent.POINTER_X_SHIFT)
                | ((y & PackedEvent.POINTER_COORDINATE_MASK) << PackedEvent.POINTER_Y_SHIFT);
    }
}
