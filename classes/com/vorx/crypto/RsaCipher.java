package com.vorx.crypto;

import java.util.Vector;

/**
 * RSA with the PKCS#1 v1.5 block formats: type 2 (random padding) to encrypt with a public
 * key, type 1 (0xFF padding) to sign with a private key, and their checks the other way.
 */
public final class RsaCipher extends Cipher {
    private static final int RAW = 1;
    private static final int PKCS1 = 2;
    private static final int MIN_MODULUS_BYTES = 41;
    private static final int MIN_PADDING = 8;

    private CryptoBag key;
    private int blockType;
    private SecureRandom random;
    private int rsaPadding = PKCS1;
    private Vector chunks;
    private int total;

    RsaCipher() {
        super(0);
    }

    public void init(int opmode, CryptoBag key, CryptoBag parameters, SecureRandom random)
            throws CryptoException {
        this.opmode = opmode;
        this.random = random;
        int type = key == null ? 0 : key.getType();
        if (type == CryptoBag.RSA_PUBLIC) {
            blockType = opmode == ENCRYPT_MODE ? 2 : 1;
        } else if (type == CryptoBag.RSA_PRIVATE) {
            blockType = opmode == ENCRYPT_MODE ? 1 : 2;
        } else {
            throw new CryptoException("Key must be an RSA key!", CryptoException.BAD_LENGTH);
        }
        this.key = key;
        if (rsaPadding == PKCS1 && modulusLength() < MIN_MODULUS_BYTES) {
            throw new CryptoException("PKCS#1 requires a modulus of at least 328 bits!",
                                      CryptoException.BAD_LENGTH);
        }
    }

    /** Collects the range; the work is done by doFinal. */
    public int update(byte[] input, int offset, int length, byte[] output, int outputOffset) {
        if (key == null) {
            throw new IllegalStateException();
        }
        if (input == null || offset < 0 || length < 0 || length > input.length - offset
            || output == null || outputOffset < 0) {
            throw new IllegalArgumentException();
        }
        if (chunks == null) {
            chunks = new Vector(10);
        }
        byte[] chunk = new byte[length];
        System.arraycopy(input, offset, chunk, 0, length);
        chunks.addElement(chunk);
        total += length;
        return 0;
    }

    public int doFinal(byte[] input, int offset, int length, byte[] output, int outputOffset)
            throws CryptoException {
        update(input, offset, length, output, outputOffset);
        byte[] all = new byte[total];
        int at = 0;
        for (int i = 0; i < chunks.size(); i++) {
            byte[] chunk = (byte[]) chunks.elementAt(i);
            System.arraycopy(chunk, 0, all, at, chunk.length);
            at += chunk.length;
        }
        byte[] result = process(all);
        copyOut(result, result.length, output, outputOffset);
        return result.length;
    }

    /** Processes exactly the given array; collected input is not included. */
    public byte[] doFinal(byte[] input) throws CryptoException {
        if (key == null) {
            throw new IllegalStateException();
        }
        return process(input);
    }

    public String setMode(String text) throws CryptoException {
        if (text == null) {
            return "ECB";
        }
        if (!text.equals("ECB") && !text.equals("NONE")) {
            throw new CryptoException("Mode must be ECB!", CryptoException.NOT_AVAILABLE);
        }
        return text;
    }

    public String setPadding(String text) throws CryptoException {
        if (text == null || text.equals("PKCS1PADDING")) {
            rsaPadding = PKCS1;
            return "PKCS1PADDING";
        }
        if (text.equals("NOPADDING")) {
            rsaPadding = RAW;
            return text;
        }
        throw new CryptoException("Unsupported padding: " + text, CryptoException.BAD_PADDING);
    }

    private int modulusLength() {
        return (key.getBigInt(CryptoBag.RSA_N).bitLength() + 7) / 8;
    }

    private byte[] process(byte[] data) throws CryptoException {
        if (rsaPadding == RAW) {
            return raw(data);
        }
        return opmode == ENCRYPT_MODE ? pad(data) : unpad(data);
    }

    /**
     * x^e mod n with a public key; the CRT private operation with a private one. An input
     * of n or more is refused: reduced, s + n would pass for the signature s.
     */
    private byte[] raw(byte[] data) throws CryptoException {
        BigInt x = new BigInt(1, data);
        if (x.compareTo(key.getBigInt(CryptoBag.RSA_N)) >= 0) {
            throw new CryptoException("RSA input out of range: not less than the modulus!",
                                      CryptoException.BAD_LENGTH);
        }
        BigInt result;
        if (key.getType() == CryptoBag.RSA_PUBLIC) {
            result = x.modPow(key.getBigInt(CryptoBag.RSA_E), key.getBigInt(CryptoBag.RSA_N));
        } else {
            BigInt p = key.getBigInt(CryptoBag.RSA_P);
            BigInt q = key.getBigInt(CryptoBag.RSA_Q);
            BigInt m1 = x.mod(p).modPow(key.getBigInt(CryptoBag.RSA_DP), p);
            BigInt m2 = x.mod(q).modPow(key.getBigInt(CryptoBag.RSA_DQ), q);
            BigInt diff = m1.compareTo(m2) < 0 ? m1.add(p).subtract(m2) : m1.subtract(m2);
            BigInt h = diff.multiply(key.getBigInt(CryptoBag.RSA_QINV)).mod(p);
            result = h.multiply(q).add(m2);
        }
        return result.toByteArray(false);
    }

    private byte[] pad(byte[] data) throws CryptoException {
        int k = modulusLength();
        int ps = k - 3 - data.length;
        if (ps < MIN_PADDING) {
            throw new CryptoException(
                "PKCS#1 requires data at least 11 bytes shorter than the modulus!",
                CryptoException.BAD_LENGTH);
        }
        byte[] block = new byte[k];
        block[1] = (byte) blockType;
        if (blockType == 2) {
            if (random == null) {
                random = SecureRandom.getDefault();
            }
            for (int i = 0; i < ps; i++) {
                int b;
                do {
                    b = random.nextInt() & 0xFF;
                } while (b == 0);
                block[2 + i] = (byte) b;
            }
        } else {
            for (int i = 0; i < ps; i++) {
                block[2 + i] = (byte) 0xFF;
            }
        }
        System.arraycopy(data, 0, block, 3 + ps, data.length);
        byte[] result = raw(block);
        if (result.length == k) {
            return result;
        }
        byte[] padded = new byte[k];
        System.arraycopy(result, 0, padded, k - result.length, result.length);
        return padded;
    }

    private byte[] unpad(byte[] data) throws CryptoException {
        int k = modulusLength();
        if (data.length != k) {
            throw new CryptoException("Invalid PKCS#1 padding: length of encrypted message does "
                                      + "not match modulus length!", CryptoException.BAD_PADDING);
        }
        byte[] b = raw(data);
        if (b.length == k) {
            throw new CryptoException("Invalid PKCS#1 padding: no leading zero!",
                                      CryptoException.BAD_PADDING);
        }
        if (b.length == 0 || b[0] != blockType) {
            throw new CryptoException("PKCS#1 padding type does not match specified type!",
                                      CryptoException.BAD_PADDING);
        }
        int zero = 1;
        while (zero < b.length && b[zero] != 0) {
            if (blockType == 1 && b[zero] != (byte) 0xFF) {
                throw new CryptoException("Invalid block type 1 padding byte " + (b[zero] & 0xFF)
                                          + "!", CryptoException.BAD_PADDING);
            }
            zero++;
        }
        if (zero == b.length) {
            throw new CryptoException("Encryption block has wrong format!",
                                      CryptoException.BAD_BLOCK);
        }
        if (zero - 1 < MIN_PADDING) {
            throw new CryptoException("Padding string must be at least 8 octets long!",
                                      CryptoException.BAD_PADDING);
        }
        byte[] result = new byte[b.length - zero - 1];
        System.arraycopy(b, zero + 1, result, 0, result.length);
        return result;
    }
}
