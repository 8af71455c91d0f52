package com.vorx.midp;

/** The device's kind of toolkit; it adds nothing to the toolkit. */
public abstract class DeviceToolkit extends MIDPToolkit {
    protected DeviceToolkit() {
    }
}
