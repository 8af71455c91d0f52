package com.vorx.midp.lcdui;

/** Makes the native peer of each new display. */
public interface PeerFactory {
    NativeUIPeer create(String midletClassName, boolean flag);
}
