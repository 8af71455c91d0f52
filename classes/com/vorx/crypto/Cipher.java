package com.vorx.crypto;

/**
 * A cipher: the transformation text (algorithm/mode/padding), direction, mode and padding
 * codes, and the finishing step. RC4 and RSA are the ciphers there are.
 */
public abstract class Cipher {
    public static final int ENCRYPT_MODE = 1;
    public static final int DECRYPT_MODE = 2;
    static final int ECB = 5;
    static final int CBC = 6;
    static final int NO_PADDING = 3;
    static final int PKCS5_PADDING = 4;

    String name;
    final int blockSize;
    int opmode;
    int mode;
    int padding;
    final byte[] buffer;
    int buffered;

    Cipher(int blockSize) {
        this.blockSize = blockSize;
        this.buffer = new byte[blockSize];
    }

    public String toString() {
        return name;
    }

    public final int getBlockSize() {
        return blockSize;
    }

    /** Keys the cipher for a direction; parameters and random as the cipher needs them. */
    public abstract void init(int opmode, CryptoBag key, CryptoBag parameters, SecureRandom random)
        throws CryptoException;

    /** Processes a range into the output; answers the bytes written. */
    public abstract int update(byte[] input, int offset, int length, byte[] output,
                               int outputOffset) throws CryptoException;

    /** Processes a last range and finishes; answers the bytes written. */
    public int doFinal(byte[] input, int offset, int length, byte[] output, int outputOffset)
            throws CryptoException {
        byte[] work = new byte[length + blockSize];
        int n = update(input, offset, length, work, 0);
        if (padding != NO_PADDING) {
            throw new CryptoException("Not implemented", CryptoException.NOT_AVAILABLE);
        }
        if (buffered != 0) {
            throw new CryptoException(
                "Total amount of data must be a multiple of blocksize for NoPadding!",
                CryptoException.NOT_BLOCK_MULTIPLE);
        }
        copyOut(work, n, output, outputOffset);
        if (mode == CBC) {
            resetChaining();
        }
        return n;
    }

    /** Called after a CBC finish. */
    protected void resetChaining() {
    }

    /** Processes the whole array and finishes. */
    public byte[] doFinal(byte[] input) throws CryptoException {
        byte[] out = new byte[input.length + 2 * blockSize];
        int n = doFinal(input, 0, input.length, out, 0);
        byte[] result = new byte[n];
        System.arraycopy(out, 0, result, 0, n);
        return result;
    }

    /** Sets the mode from its text (null is ECB); answers the mode in effect. */
    public String setMode(String text) throws CryptoException {
        if (text == null) {
            text = "ECB";
        }
        if (blockSize == 1) {
            if (!text.equals("ECB")) {
                throw new CryptoException("Stream ciphers must use ECB!",
                                          CryptoException.NOT_AVAILABLE);
            }
            mode = ECB;
        } else if (text.equals("ECB")) {
            mode = ECB;
        } else if (text.equals("CBC")) {
            mode = CBC;
        } else {
            throw new CryptoException("Mode must be either ECB or CBC!",
                                      CryptoException.NOT_AVAILABLE);
        }
        return text;
    }

    /** Sets the padding from its text (null: none for RC4, PKCS#5 otherwise). */
    public String setPadding(String text) throws CryptoException {
        if (text == null) {
            text = name.startsWith("ARCFOUR") || name.startsWith("RC4") ? "NOPADDING"
                                                                        : "PKCS5PADDING";
        }
        if (blockSize == 1) {
            if (!text.equals("NOPADDING")) {
                throw new CryptoException("Stream ciphers must use NoPadding!",
                                          CryptoException.BAD_PADDING);
            }
            padding = NO_PADDING;
        } else if (text.equals("NOPADDING")) {
            padding = NO_PADDING;
        } else if (text.equals("PKCS5PADDING")) {
            padding = PKCS5_PADDING;
        } else {
            throw new CryptoException("Padding must be either NoPadding or PKCS5Padding!",
                                      CryptoException.BAD_PADDING);
        }
        return text;
    }

    public final void init(int opmode, CryptoBag key) throws CryptoException {
        init(opmode, key, null, null);
    }

    /** The cipher of a transformation "algorithm[/mode[/padding]]" or its identifier. */
    public static Cipher getInstance(String transformation) throws CryptoException {
        CharTokenizer parts = new CharTokenizer(Asn1Object.oidName(transformation), '/');
        String algorithm = parts.nextToken().toUpperCase();
        String mode = parts.hasMoreTokens() ? parts.nextToken().toUpperCase() : null;
        String padding = parts.hasMoreTokens() ? parts.nextToken().toUpperCase() : null;
        Cipher cipher;
        if (algorithm.equals("RC4") || algorithm.equals("ARCFOUR")) {
            cipher = new Rc4Cipher();
        } else if (algorithm.equals("RSA")) {
            cipher = new RsaCipher();
        } else {
            throw new CryptoException("Algorithm " + transformation + " not available!",
                                      CryptoException.NOT_AVAILABLE);
        }
        cipher.name = algorithm + "/" + mode + "/" + padding;
        cipher.setMode(mode);
        cipher.setPadding(padding);
        return cipher;
    }

    /** Copies n bytes to the output, refusing what does not fit. */
    static void copyOut(byte[] from, int n, byte[] output, int outputOffset)
            throws CryptoException {
        if (outputOffset < 0 || output.length - outputOffset < n) {
            throw new CryptoException("output buffer to short", CryptoException.BAD_BLOCK);
        }
        System.arraycopy(from, 0, output, outputOffset, n);
    }
}
