package com.vorx.util;

/** Told how far a long operation has come; answering false asks it to stop. */
public interface ProgressListener {
    /** percent: 0 to 100. */
    boolean progress(int percent);
}
