package com.vorx.vm;

/** Four code addresses of a captured stack trace (0 past its end) and the next record. */
final class StackTraceRecord {
    private int codeAddress0;
    private int codeAddress1;
    private int codeAddress2;
    private int codeAddress3;
    private StackTraceRecord next;

    private StackTraceRecord() {
    }
}
