package com.vorx.suite;

/**
 * The compiled code found no room (the code arena is full): unlike a plain
 * OutOfMemoryError, another attempt at the compile cannot help.
 */
public class CompilerOutOfMemoryError extends OutOfMemoryError {
    public CompilerOutOfMemoryError() {
    }
}
