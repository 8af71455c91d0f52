package com.vorx.media;

/** Receives a media handler's events (the player). */
public interface MediaHandlerListener {
    void handlerEvent(MediaHandler handler, int code, Object data);
}
