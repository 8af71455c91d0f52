package com.vorx.net.sms;

import javax.wireless.messaging.TextMessage;

/** A text message; its text is sent in GSM 7-bit when every character has a code there, else in UCS-2. */
public class SmsTextMessage extends SmsMessageBase implements TextMessage {
    String text;

    public String getPayloadText() {
        return text;
    }

    public void setPayloadText(String text) {
        this.text = text;
    }

    void initFrom(SmsSegmentAssembly assembly) {
        super.initFrom(assembly);
        byte[] data = assembly.data();
        text = assembly.type == SmsCodes.TYPE_UTF_16_LE
                ? SmsConnectionImpl.decodeUtf16Le(data) : SmsConnectionImpl.decodeGsm(data);
    }
}
