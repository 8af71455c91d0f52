package com.vorx.media;

/** Forwards the events of a tone handler's inner WAV proxy to the tone handler. */
final class MediaCallback implements MediaHandlerListener {
    private final MediaHandler outer;

    MediaCallback(MediaHandler outer) {
        this.outer = outer;
    }

    public void handlerEvent(MediaHandler handler, int code, Object data) {
        outer.deliverEvent(code, data);
    }
}
