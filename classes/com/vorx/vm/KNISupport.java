package com.vorx.vm;

/**
 * The loop of a native call that may finish later, on another OS thread:
 *
 * <pre>
 * while (KNISupport.asyncNativeCall()) {
 *     result = someNative(...);
 * }
 * </pre>
 *
 * The native runs at least once. When it starts an operation that cannot finish at once it
 * asks to wait and returns; the next asyncNativeCall then blocks the calling thread (other
 * threads run) until the operation completes, and the native runs again to collect the
 * result. A native that returns without asking to wait ends the loop with its last result.
 */
public final class KNISupport {
    private KNISupport() {
    }

    public static native boolean asyncNativeCall();
}
