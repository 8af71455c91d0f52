package com.vorx.media;

import javax.microedition.media.TimeBase;

/** The system clock in microseconds. */
public final class SystemTimeBase implements TimeBase {
    public long getTime() {
        return System.currentTimeMillis() * 1000;
    }
}
