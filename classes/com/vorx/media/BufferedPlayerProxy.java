package com.vorx.media;

/** A proxy whose native player receives the whole media at once. */
public abstract class BufferedPlayerProxy extends NativePlayerProxy {
    protected BufferedPlayerProxy(int code) {
        super(code);
    }
}
