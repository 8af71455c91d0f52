package javax.wireless.messaging;

/** A message whose payload is text. */
public interface TextMessage extends Message {
    String getPayloadText();

    void setPayloadText(String data);
}
