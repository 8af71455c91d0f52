package com.vorx.vm;

/**
 * Implemented by classes whose instances hold something outside the heap (a native handle,
 * a surface). The collector calls {@link #release} once, after a collection found the
 * instance unreachable, so that a forgotten resource is given back.
 */
public interface NativeResource {
    /** Gives the native resource back; called by the collector at most once. */
    void release();
}
