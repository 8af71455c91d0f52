package com.vorx.net;

import java.io.IOException;
import java.io.InterruptedIOException;
import javax.microedition.io.ConnectionNotFoundException;

/** The exceptions the negative answers of the socket natives (SocketErrors) stand for. */
public final class NativeErrors {
    private NativeErrors() {
    }

    /** Throws the exception of a code of the table; any other value comes back unchanged. */
    public static int check(int code) throws IOException {
        switch (code) {
            case SocketErrors.ILLEGAL_ARGUMENT:
                throw new IllegalArgumentException();
            case SocketErrors.NULL_POINTER:
                throw new NullPointerException();
            case SocketErrors.INDEX_OUT_OF_BOUNDS:
                throw new IndexOutOfBoundsException();
            case SocketErrors.IO_ERROR:
                throw new IOException();
            case SocketErrors.INTERRUPTED:
                throw new InterruptedIOException();
            case SocketErrors.CONNECTION_NOT_FOUND:
                throw new ConnectionNotFoundException();
            case SocketErrors.CONNECT_TIMED_OUT:
                throw new InterruptedIOException("connect timed out");
            default:
                return code;
        }
    }
}
