package javax.wireless.messaging;

import java.util.Date;

/** A message of a message connection: its address and, once sent or received, its time. */
public interface Message {
    String getAddress();

    void setAddress(String addr);

    Date getTimestamp();
}
