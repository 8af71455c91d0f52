package com.vorx.midp;

/** The toolkit the application manager makes at start-up. */
public class DevSimMidpToolkit extends DeviceToolkit {
    public DevSimMidpToolkit() {
    }
}
