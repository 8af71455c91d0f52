package com.vorx.net.http;

import java.io.IOException;

/**
 * A response head the engine refuses: out of form (status line, header lines) or beyond its
 * limits (a line, the head's bytes or lines, conflicting lengths). The connection itself
 * worked; the server's answer is at fault.
 */
public class MalformedResponseException extends IOException {
    public MalformedResponseException(String message) {
        super(message);
    }
}
