package com.vorx.crypto;

/** SHA-1 (FIPS 180-1). */
public final class Sha1Digest extends MessageDigest {
    private final int[] state = new int[5];
    private final int[] schedule = new int[80];
    private final byte[] lengthBytes = new byte[8];

    public Sha1Digest() {
        super(20, 64);
        initState();
    }

    private void initState() {
        state[0] = 0x67452301;
        state[1] = 0xEFCDAB89;
        state[2] = 0x98BADCFE;
        state[3] = 0x10325476;
        state[4] = 0xC3D2E1F0;
    }

    protected void transform(byte[] block, int offset) {
        int[] w = schedule;
        for (int i = 0; i < 16; i++, offset += 4) {
            w[i] = (block[offset] << 24) | ((block[offset + 1] & 0xFF) << 16)
                | ((block[offset + 2] & 0xFF) << 8) | (block[offset + 3] & 0xFF);
        }
        expand(w);
        int a = state[0];
        int b = state[1];
        int c = state[2];
        int d = state[3];
        int e = state[4];
        int i = 0;
        for (; i < 20; i += 5) {
            e += ((a << 5) | (a >>> 27)) + ((b & c) | (~b & d)) + w[i] + 0x5A827999;
            b = (b << 30) | (b >>> 2);
            d += ((e << 5) | (e >>> 27)) + ((a & b) | (~a & c)) + w[i + 1] + 0x5A827999;
            a = (a << 30) | (a >>> 2);
            c += ((d << 5) | (d >>> 27)) + ((e & a) | (~e & b)) + w[i + 2] + 0x5A827999;
            e = (e << 30) | (e >>> 2);
            b += ((c << 5) | (c >>> 27)) + ((d & e) | (~d & a)) + w[i + 3] + 0x5A827999;
            d = (d << 30) | (d >>> 2);
            a += ((b << 5) | (b >>> 27)) + ((c & d) | (~c & e)) + w[i + 4] + 0x5A827999;
            c = (c << 30) | (c >>> 2);
        }
        for (; i < 40; i += 5) {
            e += ((a << 5) | (a >>> 27)) + (b ^ c ^ d) + w[i] + 0x6ED9EBA1;
            b = (b << 30) | (b >>> 2);
            d += ((e << 5) | (e >>> 27)) + (a ^ b ^ c) + w[i + 1] + 0x6ED9EBA1;
            a = (a << 30) | (a >>> 2);
            c += ((d << 5) | (d >>> 27)) + (e ^ a ^ b) + w[i + 2] + 0x6ED9EBA1;
            e = (e << 30) | (e >>> 2);
            b += ((c << 5) | (c >>> 27)) + (d ^ e ^ a) + w[i + 3] + 0x6ED9EBA1;
            d = (d << 30) | (d >>> 2);
            a += ((b << 5) | (b >>> 27)) + (c ^ d ^ e) + w[i + 4] + 0x6ED9EBA1;
            c = (c << 30) | (c >>> 2);
        }
        for (; i < 60; i += 5) {
            e += ((a << 5) | (a >>> 27)) + ((b & c) | (b & d) | (c & d)) + w[i] + 0x8F1BBCDC;
            b = (b << 30) | (b >>> 2);
            d += ((e << 5) | (e >>> 27)) + ((a & b) | (a & c) | (b & c)) + w[i + 1] + 0x8F1BBCDC;
            a = (a << 30) | (a >>> 2);
            c += ((d << 5) | (d >>> 27)) + ((e & a) | (e & b) | (a & b)) + w[i + 2] + 0x8F1BBCDC;
            e = (e << 30) | (e >>> 2);
            b += ((c << 5) | (c >>> 27)) + ((d & e) | (d & a) | (e & a)) + w[i + 3] + 0x8F1BBCDC;
            d = (d << 30) | (d >>> 2);
            a += ((b << 5) | (b >>> 27)) + ((c & d) | (c & e) | (d & e)) + w[i + 4] + 0x8F1BBCDC;
            c = (c << 30) | (c >>> 2);
        }
        for (; i < 80; i += 5) {
            e += ((a << 5) | (a >>> 27)) + (b ^ c ^ d) + w[i] + 0xCA62C1D6;
            b = (b << 30) | (b >>> 2);
            d += ((e << 5) | (e >>> 27)) + (a ^ b ^ c) + w[i + 1] + 0xCA62C1D6;
            a = (a << 30) | (a >>> 2);
            c += ((d << 5) | (d >>> 27)) + (e ^ a ^ b) + w[i + 2] + 0xCA62C1D6;
            e = (e << 30) | (e >>> 2);
            b += ((c << 5) | (c >>> 27)) + (d ^ e ^ a) + w[i + 3] + 0xCA62C1D6;
            d = (d << 30) | (d >>> 2);
            a += ((b << 5) | (b >>> 27)) + (c ^ d ^ e) + w[i + 4] + 0xCA62C1D6;
            c = (c << 30) | (c >>> 2);
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }

    /**
     * Words 16 to 79 of the message schedule from the first 16, as straight-line code over
     * constant indexes: each word is four loads, three XORs, a rotation and a store, with no
     * loop to run. Reading w[79] first makes its bounds check the only one, since the compiler
     * checks no constant index at or below one it checked against the same array.
     */
    private static void expand(int[] w) {
        int x = w[79];
        x = w[13] ^ w[8] ^ w[2] ^ w[0];
        w[16] = (x << 1) | (x >>> 31);
        x = w[14] ^ w[9] ^ w[3] ^ w[1];
        w[17] = (x << 1) | (x >>> 31);
        x = w[15] ^ w[10] ^ w[4] ^ w[2];
        w[18] = (x << 1) | (x >>> 31);
        x = w[16] ^ w[11] ^ w[5] ^ w[3];
        w[19] = (x << 1) | (x >>> 31);
        x = w[17] ^ w[12] ^ w[6] ^ w[4];
        w[20] = (x << 1) | (x >>> 31);
        x = w[18] ^ w[13] ^ w[7] ^ w[5];
        w[21] = (x << 1) | (x >>> 31);
        x = w[19] ^ w[14] ^ w[8] ^ w[6];
        w[22] = (x << 1) | (x >>> 31);
        x = w[20] ^ w[15] ^ w[9] ^ w[7];
        w[23] = (x << 1) | (x >>> 31);
        x = w[21] ^ w[16] ^ w[10] ^ w[8];
        w[24] = (x << 1) | (x >>> 31);
        x = w[22] ^ w[17] ^ w[11] ^ w[9];
        w[25] = (x << 1) | (x >>> 31);
        x = w[23] ^ w[18] ^ w[12] ^ w[10];
        w[26] = (x << 1) | (x >>> 31);
        x = w[24] ^ w[19] ^ w[13] ^ w[11];
        w[27] = (x << 1) | (x >>> 31);
        x = w[25] ^ w[20] ^ w[14] ^ w[12];
        w[28] = (x << 1) | (x >>> 31);
        x = w[26] ^ w[21] ^ w[15] ^ w[13];
        w[29] = (x << 1) | (x >>> 31);
        x = w[27] ^ w[22] ^ w[16] ^ w[14];
        w[30] = (x << 1) | (x >>> 31);
        x = w[28] ^ w[23] ^ w[17] ^ w[15];
        w[31] = (x << 1) | (x >>> 31);
        x = w[29] ^ w[24] ^ w[18] ^ w[16];
        w[32] = (x << 1) | (x >>> 31);
        x = w[30] ^ w[25] ^ w[19] ^ w[17];
        w[33] = (x << 1) | (x >>> 31);
        x = w[31] ^ w[26] ^ w[20] ^ w[18];
        w[34] = (x << 1) | (x >>> 31);
        x = w[32] ^ w[27] ^ w[21] ^ w[19];
        w[35] = (x << 1) | (x >>> 31);
        x = w[33] ^ w[28] ^ w[22] ^ w[20];
        w[36] = (x << 1) | (x >>> 31);
        x = w[34] ^ w[29] ^ w[23] ^ w[21];
        w[37] = (x << 1) | (x >>> 31);
        x = w[35] ^ w[30] ^ w[24] ^ w[22];
        w[38] = (x << 1) | (x >>> 31);
        x = w[36] ^ w[31] ^ w[25] ^ w[23];
        w[39] = (x << 1) | (x >>> 31);
        x = w[37] ^ w[32] ^ w[26] ^ w[24];
        w[40] = (x << 1) | (x >>> 31);
        x = w[38] ^ w[33] ^ w[27] ^ w[25];
        w[41] = (x << 1) | (x >>> 31);
        x = w[39] ^ w[34] ^ w[28] ^ w[26];
        w[42] = (x << 1) | (x >>> 31);
        x = w[40] ^ w[35] ^ w[29] ^ w[27];
        w[43] = (x << 1) | (x >>> 31);
        x = w[41] ^ w[36] ^ w[30] ^ w[28];
        w[44] = (x << 1) | (x >>> 31);
        x = w[42] ^ w[37] ^ w[31] ^ w[29];
        w[45] = (x << 1) | (x >>> 31);
        x = w[43] ^ w[38] ^ w[32] ^ w[30];
        w[46] = (x << 1) | (x >>> 31);
        x = w[44] ^ w[39] ^ w[33] ^ w[31];
        w[47] = (x << 1) | (x >>> 31);
        x = w[45] ^ w[40] ^ w[34] ^ w[32];
        w[48] = (x << 1) | (x >>> 31);
        x = w[46] ^ w[41] ^ w[35] ^ w[33];
        w[49] = (x << 1) | (x >>> 31);
        x = w[47] ^ w[42] ^ w[36] ^ w[34];
        w[50] = (x << 1) | (x >>> 31);
        x = w[48] ^ w[43] ^ w[37] ^ w[35];
        w[51] = (x << 1) | (x >>> 31);
        x = w[49] ^ w[44] ^ w[38] ^ w[36];
        w[52] = (x << 1) | (x >>> 31);
        x = w[50] ^ w[45] ^ w[39] ^ w[37];
        w[53] = (x << 1) | (x >>> 31);
        x = w[51] ^ w[46] ^ w[40] ^ w[38];
        w[54] = (x << 1) | (x >>> 31);
        x = w[52] ^ w[47] ^ w[41] ^ w[39];
        w[55] = (x << 1) | (x >>> 31);
        x = w[53] ^ w[48] ^ w[42] ^ w[40];
        w[56] = (x << 1) | (x >>> 31);
        x = w[54] ^ w[49] ^ w[43] ^ w[41];
        w[57] = (x << 1) | (x >>> 31);
        x = w[55] ^ w[50] ^ w[44] ^ w[42];
        w[58] = (x << 1) | (x >>> 31);
        x = w[56] ^ w[51] ^ w[45] ^ w[43];
        w[59] = (x << 1) | (x >>> 31);
        x = w[57] ^ w[52] ^ w[46] ^ w[44];
        w[60] = (x << 1) | (x >>> 31);
        x = w[58] ^ w[53] ^ w[47] ^ w[45];
        w[61] = (x << 1) | (x >>> 31);
        x = w[59] ^ w[54] ^ w[48] ^ w[46];
        w[62] = (x << 1) | (x >>> 31);
        x = w[60] ^ w[55] ^ w[49] ^ w[47];
        w[63] = (x << 1) | (x >>> 31);
        x = w[61] ^ w[56] ^ w[50] ^ w[48];
        w[64] = (x << 1) | (x >>> 31);
        x = w[62] ^ w[57] ^ w[51] ^ w[49];
        w[65] = (x << 1) | (x >>> 31);
        x = w[63] ^ w[58] ^ w[52] ^ w[50];
        w[66] = (x << 1) | (x >>> 31);
        x = w[64] ^ w[59] ^ w[53] ^ w[51];
        w[67] = (x << 1) | (x >>> 31);
        x = w[65] ^ w[60] ^ w[54] ^ w[52];
        w[68] = (x << 1) | (x >>> 31);
        x = w[66] ^ w[61] ^ w[55] ^ w[53];
        w[69] = (x << 1) | (x >>> 31);
        x = w[67] ^ w[62] ^ w[56] ^ w[54];
        w[70] = (x << 1) | (x >>> 31);
        x = w[68] ^ w[63] ^ w[57] ^ w[55];
        w[71] = (x << 1) | (x >>> 31);
        x = w[69] ^ w[64] ^ w[58] ^ w[56];
        w[72] = (x << 1) | (x >>> 31);
        x = w[70] ^ w[65] ^ w[59] ^ w[57];
        w[73] = (x << 1) | (x >>> 31);
        x = w[71] ^ w[66] ^ w[60] ^ w[58];
        w[74] = (x << 1) | (x >>> 31);
        x = w[72] ^ w[67] ^ w[61] ^ w[59];
        w[75] = (x << 1) | (x >>> 31);
        x = w[73] ^ w[68] ^ w[62] ^ w[60];
        w[76] = (x << 1) | (x >>> 31);
        x = w[74] ^ w[69] ^ w[63] ^ w[61];
        w[77] = (x << 1) | (x >>> 31);
        x = w[75] ^ w[70] ^ w[64] ^ w[62];
        w[78] = (x << 1) | (x >>> 31);
        x = w[76] ^ w[71] ^ w[65] ^ w[63];
        w[79] = (x << 1) | (x >>> 31);
    }

    public int digestInto(byte[] out, int offset) {
        long bits = count << 3;
        for (int i = 0; i < 8; i++) {
            lengthBytes[i] = (byte) (bits >>> (56 - 8 * i));
        }
        padWithLength(lengthBytes);
        CryptoUtil.unpackBigEndian(state, 5, out, offset);
        reset();
        return 20;
    }

    public void reset() {
        count = 0;
        initState();
        CryptoUtil.zero(buffer);
    }

    public MessageDigest copy() {
        Sha1Digest other = new Sha1Digest();
        copyBaseTo(other);
        System.arraycopy(state, 0, other.state, 0, 5);
        return other;
    }
}
