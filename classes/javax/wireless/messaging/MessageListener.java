package javax.wireless.messaging;

/** Told when a message arrives at a message connection. */
public interface MessageListener {
    void notifyIncomingMessage(MessageConnection conn);
}
