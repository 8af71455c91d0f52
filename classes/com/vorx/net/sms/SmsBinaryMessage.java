package com.vorx.net.sms;

import javax.wireless.messaging.BinaryMessage;

/** A binary message: its bytes go as 8-bit data. */
public class SmsBinaryMessage extends SmsMessageBase implements BinaryMessage {
    byte[] data;

    public byte[] getPayloadData() {
        return data;
    }

    public void setPayloadData(byte[] data) {
        this.data = data;
    }

    void initFrom(SmsSegmentAssembly assembly) {
        super.initFrom(assembly);
        data = assembly.data();
    }
}
