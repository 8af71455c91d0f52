package com.vorx.vm;

/**
 * One queued event or request of the NativeEventDispatcher: the sub-code x, a copy of the
 * argument object y and, for a request, the reply slot the requester waits on.
 */
public final class NativeEventItem {
    private final int x;
    private final Object y;
    private final boolean hasReply;
    final NativeEventRegistration registration;
    int replySlot = -1;

    NativeEventItem(int x, Object y, NativeEventRegistration registration, boolean hasReply) {
        this.x = x;
        this.y = y;
        this.hasReply = hasReply;
        this.registration = registration;
    }

    public int key() {
        return registration.key;
    }

    public int x() {
        return x;
    }

    public Object y() {
        return y;
    }

    boolean hasReply() {
        return hasReply;
    }

    /** Answers the requester with value. */
    public void reply(int value) {
        NativeEventDispatcher.replyValue(replySlot, value);
    }

    /** Makes the requester throw a copy of throwable. */
    public void replyThrowable(Throwable throwable) {
        NativeEventDispatcher.replyThrowable(replySlot, throwable);
    }
}
