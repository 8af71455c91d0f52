package com.vorx.net.sms;

import java.util.Date;
import javax.wireless.messaging.Message;

/**
 * What text and binary messages share: the "sms://" address, and the number and port read
 * from it. On a message to be sent they are the destination; on a received message the
 * sender's number and source port.
 */
public class SmsMessageBase implements Message {
    String address;
    String number;
    int port = -1;
    Date timestamp;

    public String getAddress() {
        return address;
    }

    /** Stores the text; number and port are read from it again when the message is sent. */
    public void setAddress(String address) {
        this.address = address;
        number = null;
        port = -1;
    }

    public Date getTimestamp() {
        return timestamp;
    }

    /** Reads number and port from the address text (see parseAddressText). */
    void parseAddress() {
        parseAddressText(address);
    }

    /**
     * "sms://" (in any case), then a number, a number and ":port", or ":port" alone. A null
     * address gives no number and port -1.
     */
    void parseAddressText(String text) {
        number = null;
        port = -1;
        if (text == null) {
            return;
        }
        if (text.length() < 6 || !text.substring(0, 6).equalsIgnoreCase("sms://")) {
            throw new IllegalArgumentException();
        }
        int colon = text.indexOf(':', 6);
        if (colon < 0) {
            number = SmsConnectionImpl.checkNumber(text.substring(6));
            return;
        }
        if (colon == text.length() - 1) {
            throw new IllegalArgumentException("Invalid argument: " + text);
        }
        String portText = text.substring(colon + 1);
        int value = Integer.parseInt(portText);
        if (value < 0 || value > 65535) {
            throw new IllegalArgumentException("Illegal port: " + portText);
        }
        if (colon > 6) {
            number = SmsConnectionImpl.checkNumber(text.substring(6, colon));
        }
        port = value;
    }

    /** "sms://number[:port]", or null without a number. */
    String buildAddress() {
        if (number == null) {
            return null;
        }
        return port == -1 ? "sms://" + number : "sms://" + number + ":" + port;
    }

    /** Sender, source port and time of a received message. */
    void initFrom(SmsMessageBase received) {
        number = received.number;
        port = received.port;
        timestamp = received.timestamp;
        address = buildAddress();
    }
}
