package com.vorx.media;

/** A failure inside a media handler; the player reports it as MediaException or SecurityException. */
public class PlayerException extends Exception {
    private final boolean security;

    public PlayerException() {
        security = false;
    }

    public PlayerException(String message) {
        super(message);
        security = false;
    }

    public PlayerException(String message, boolean security) {
        super(message);
        this.security = security;
    }

    public boolean isSecurity() {
        return security;
    }
}
