package com.vorx.net;

import java.io.IOException;
import java.io.InterruptedIOException;
import javax.microedition.io.ConnectionNotFoundException;

/** The negative codes of the socket natives and the exceptions they stand for. */
public final class NativeErrors {
    public static final int ILLEGAL_ARGUMENT = -256;
    public static final int NULL_POINTER = -257;
    public static final int INDEX_OUT_OF_BOUNDS = -258;
    public static final int IO_ERROR = -259;
    public static final int INTERRUPTED = -260;
    public static final int CONNECTION_NOT_FOUND = -261;

    private NativeErrors() {
    }

    /** Throws the exception of a code of the table; any other value comes back unchanged. */
    public static int check(int code) throws IOException {
        switch (code) {
            case ILLEGAL_ARGUMENT:
                throw new IllegalArgumentException();
            case NULL_POINTER:
                throw new NullPointerException();
            case INDEX_OUT_OF_BOUNDS:
                throw new IndexOutOfBoundsException();
            case IO_ERROR:
                throw new IOException();
            case INTERRUPTED:
                throw new InterruptedIOException();
            case CONNECTION_NOT_FOUND:
                throw new ConnectionNotFoundException();
            default:
                return code;
        }
    }
}
