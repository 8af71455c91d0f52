package com.vorx.vm;

/**
 * A receiver of native events, registered with the NativeEventDispatcher for an event key.
 * Both methods run on the dispatcher's thread; what they throw is dropped, or, for a
 * request, thrown in the requester.
 */
public interface NativeEventListener {
    /** A delivered event: its key, its sub-code x and its argument object y. */
    void event(int key, int x, Object y);

    /** A request that a class thread waits on: answer it with item.reply or item.replyThrowable. */
    void request(NativeEventItem item);
}
