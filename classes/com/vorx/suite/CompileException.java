package com.vorx.suite;

/**
 * Why a suite was not compiled or loaded: reason 0, the suite was not compiled (its JAR holds
 * no class file, or the compile was cancelled); 2, the compiled-code store does not exist
 * (or cannot be used); 3, the store was written by another build of the runtime or for
 * another caller.
 */
public class CompileException extends Throwable {
    public int reason;

    public CompileException(int reason) {
        this.reason = reason;
    }
}
