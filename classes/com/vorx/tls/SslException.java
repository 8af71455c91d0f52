package com.vorx.tls;

import java.io.IOException;

/** A failure of the TLS protocol, with the alert the peer sent when one ended a handshake. */
public class SslException extends IOException {
    private SslAlert alert;

    public SslException(String message) {
        super(message);
    }

    public SslException(String message, SslAlert alert) {
        super(message);
        this.alert = alert;
    }

    public SslAlert getAlert() {
        return alert;
    }
}
