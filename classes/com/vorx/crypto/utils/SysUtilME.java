package com.vorx.crypto.utils;

import java.util.Random;

/**
 * The seed filler of this platform: the kernel's random bytes. A seed drawn from
 * java.util.Random would follow from the clock and make every key and secret of the
 * generator guessable.
 */
public final class SysUtilME extends SysUtil {
    public void fillSeed(byte[] seed, Random random) {
        if (fillFromKernel(seed) != seed.length) {
            throw new RuntimeException("no random bytes from the kernel");
        }
    }

    private static native int fillFromKernel(byte[] seed);
}
