package com.vorx.crypto;

/**
 * A message digest: the base buffers bytes into blocks and counts them; a subclass
 * compresses one block, finishes, resets and copies.
 */
public abstract class MessageDigest {
    /** 0x80 and 63 zero bytes: the start of every MD5 and SHA-1 padding. */
    static final byte[] PADDING = new byte[64];

    static {
        PADDING[0] = (byte) 0x80;
    }

    String algorithm;
    final int digestLength;
    final int blockLength;
    private final byte[] one = new byte[1];
    final byte[] buffer;
    long count;

    MessageDigest(int digestLength, int blockLength) {
        this.digestLength = digestLength;
        this.blockLength = blockLength;
        this.buffer = new byte[blockLength];
    }

    /** Compresses blockLength bytes of block from offset into the state. */
    protected abstract void transform(byte[] block, int offset);

    /** Finishes, writes the digest at offset, resets; answers the bytes written. */
    public abstract int digestInto(byte[] out, int offset);

    /** Back to the initial state with nothing counted. */
    public abstract void reset();

    /** An independent object of the same kind in the same state. */
    public abstract MessageDigest copy();

    public static MessageDigest getInstance(String name) throws CryptoException {
        String upper = Asn1Object.oidName(name).toUpperCase();
        MessageDigest digest;
        if (upper.equals("SHA") || upper.equals("SHA1") || upper.equals("SHA-1")) {
            digest = new Sha1Digest();
        } else if (upper.equals("MD5")) {
            digest = new Md5Digest();
        } else if (upper.equals("MD2")) {
            digest = new Md2Digest();
        } else {
            throw new CryptoException("MessageDigest algorithm " + upper + " not available!",
                                      CryptoException.NOT_AVAILABLE);
        }
        digest.algorithm = upper;
        return digest;
    }

    public final String getAlgorithm() {
        return algorithm;
    }

    public final int getDigestLength() {
        return digestLength;
    }

    public final int getBlockLength() {
        return blockLength;
    }

    public final void updateByte(byte b) {
        one[0] = b;
        updateRange(one, 0, 1);
        one[0] = 0;
    }

    public final void update(byte[] data) {
        updateRange(data, 0, data.length);
    }

    /** Whole blocks are compressed straight from the caller's array. */
    public final void updateRange(byte[] data, int offset, int length) {
        int fill = (int) count & (blockLength - 1);
        count += length;
        if (fill != 0) {
            int missing = blockLength - fill;
            if (missing > length) {
                System.arraycopy(data, offset, buffer, fill, length);
                return;
            }
            System.arraycopy(data, offset, buffer, fill, missing);
            transform(buffer, 0);
            offset += missing;
            length -= missing;
        }
        while (length >= blockLength) {
            transform(data, offset);
            offset += blockLength;
            length -= blockLength;
        }
        System.arraycopy(data, offset, buffer, 0, length);
    }

    public final byte[] digest() {
        byte[] out = new byte[digestLength];
        digestInto(out, 0);
        return out;
    }

    public final byte[] digestBytes(byte[] data) {
        update(data);
        return digest();
    }

    /** The MD5 and SHA-1 padding: 0x80, zeros to 56 mod 64, then the 8 length bytes. */
    final void padWithLength(byte[] lengthBytes) {
        int n = (int) (count & 63);
        updateRange(PADDING, 0, n < 56 ? 56 - n : 120 - n);
        updateRange(lengthBytes, 0, 8);
    }

    /** The copy's base state: buffer and count. */
    final void copyBaseTo(MessageDigest other) {
        System.arraycopy(buffer, 0, other.buffer, 0, blockLength);
        other.count = count;
    }
}
