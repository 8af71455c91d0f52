package com.vorx.vm;

/** The error the kernel preallocates and throws when a thread's stack cannot hold a frame. */
public class StackOverflowMemoryError extends OutOfMemoryError {
    public StackOverflowMemoryError() {
    }
}
