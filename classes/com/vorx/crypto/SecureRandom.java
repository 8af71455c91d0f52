package com.vorx.crypto;

import com.vorx.crypto.utils.SysUtil;

/** A SHA-1 hash chain over a secret state and a counter. */
public class SecureRandom {
    /** The shared default generator, made on first use. */
    private static SecureRandom shared;

    private final MessageDigest digest;
    private byte[] state;
    private final byte[] counter = new byte[8];
    private int available;
    private final byte[] output;

    public SecureRandom() {
        try {
            digest = MessageDigest.getInstance("SHA");
        } catch (CryptoException e) {
            throw new RuntimeException(e.toString());
        }
        output = new byte[digest.getDigestLength()];
    }

    public static synchronized SecureRandom getDefault() {
        if (shared == null) {
            shared = new SecureRandom();
        }
        return shared;
    }

    /** Replaces the state; the counter starts again from zero. */
    public synchronized void setState(byte[] seed) {
        state = seed;
        CryptoUtil.zero(counter);
    }

    /** Mixes the bytes into the state; another instance's seed also reaches the default. */
    public void setSeed(byte[] seed) {
        synchronized (this) {
            if (state == null) {
                state = new byte[0];
            }
            digest.update(state);
            digest.update(seed);
            digest.update(CryptoUtil.incrementCounter(counter));
            state = digest.digest();
            available = 0;
            SecureRandom defaultInstance = getDefault();
            if (this != defaultInstance) {
                defaultInstance.setSeed(seed);
            }
        }
    }

    public synchronized byte[] nextBytes(byte[] bytes) {
        for (int i = 0; i < bytes.length; i++) {
            bytes[i] = nextByte();
        }
        return bytes;
    }

    public int nextInt() {
        byte[] b = nextBytes(new byte[4]);
        return (b[0] << 24) | ((b[1] & 0xFF) << 16) | ((b[2] & 0xFF) << 8) | (b[3] & 0xFF);
    }

    private byte nextByte() {
        if (state == null) {
            seedItself();
        }
        if (available == 0) {
            digest.update(state);
            digest.update(CryptoUtil.incrementCounter(counter));
            digest.digestInto(output, 0);
            available = output.length;
        }
        return output[output.length - available--];
    }

    /** The default generator starts from the platform's entropy; others from the default. */
    private void seedItself() {
        byte[] seed = new byte[20];
        if (this == getDefault()) {
            SysUtil util = SysUtil.instance();
            if (util == null) {
                throw new RuntimeException("SecureRandom seed generator not initialized");
            }
            util.fillSeed(seed, null);
        } else {
            getDefault().nextBytes(seed);
        }
        setState(seed);
    }
}
