package com.vorx.media;

/** The listener of a Manager.playTone handler: at the end it lets go of the handler's data. */
final class PlayerStateHelper implements MediaHandlerListener {
    public void handlerEvent(MediaHandler handler, int code, Object data) {
        if (code == MediaHandler.EVENT_END_OF_MEDIA) {
            try {
                handler.unprefetch();
            } catch (PlayerException e) {
                // the tone is over either way
            }
            handler.releaseData();
        }
    }
}
