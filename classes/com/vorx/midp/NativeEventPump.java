package com.vorx.midp;

/**
 * The native event pump's posting side: the global queue that native code posts into, and
 * the routines that pack events on the class side and put them into it.
 */
public class NativeEventPump {
    /** The global queue, pinned and registered with the native side while the pump runs. */
    static NativeEventQueue queue;
    /** Queues of media events by player slot (0-15); none installed: all go to the global queue. */
    static NativeEventQueue[] playerQueues;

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
