package lcdui;

import java.io.ByteArrayOutputStream;

/**
 * Writes small 8-bit RGBA or RGB PNG files with stored (uncompressed) deflate blocks: a
 * writer of its own, so the decoder is checked against bytes it had no part in.
 */
final class PngWriter {
    private static int[] crcTable;

    private PngWriter() {
    }

    /** argb: width * height pixels; withAlpha: colour type 6, else 2. */
    static byte[] write(int[] argb, int width, int height, boolean withAlpha) {
        int pixelBytes = withAlpha ? 4 : 3;
        byte[] raw = new byte[height * (1 + width * pixelBytes)];
        int p = 0;
        for (int y = 0; y < height; y++) {
            raw[p++] = 0;
            for (int x = 0; x < width; x++) {
                int v = argb[y * width + x];
                raw[p++] = (byte) (v >> 16);
                raw[p++] = (byte) (v >> 8);
                raw[p++] = (byte) v;
                if (withAlpha) {
                    raw[p++] = (byte) (v >>> 24);
                }
            }
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] signature = {(byte) 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        out.write(signature, 0, 8);
        byte[] header = new byte[13];
        put32(header, 0, width);
        put32(header, 4, height);
        header[8] = 8;
        header[9] = (byte) (withAlpha ? 6 : 2);
        chunk(out, "IHDR", header);
        chunk(out, "IDAT", zlibStored(raw));
        chunk(out, "IEND", new byte[0]);
        return out.toByteArray();
    }

    private static byte[] zlibStored(byte[] data) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        out.write(0x78);
        out.write(0x01);
        int position = 0;
        do {
            int n = Math.min(65535, data.length - position);
            out.write(position + n == data.length ? 1 : 0);
            out.write(n & 0xFF);
            out.write(n >> 8);
            out.write(~n & 0xFF);
            out.write((~n >> 8) & 0xFF);
            out.write(data, position, n);
            position += n;
        } while (position < data.length);
        int a = 1, b = 0;
        for (int i = 0; i < data.length; i++) {
            a = (a + (data[i] & 0xFF)) % 65521;
            b = (b + a) % 65521;
        }
        byte[] adler = new byte[4];
        put32(adler, 0, (b << 16) | a);
        out.write(adler, 0, 4);
        return out.toByteArray();
    }

    private static void chunk(ByteArrayOutputStream out, String type, byte[] data) {
        byte[] head = new byte[8];
        put32(head, 0, data.length);
        for (int i = 0; i < 4; i++) {
            head[4 + i] = (byte) type.charAt(i);
        }
        out.write(head, 0, 8);
        out.write(data, 0, data.length);
        int crc = crc(crc(0xFFFFFFFF, head, 4, 4), data, 0, data.length) ^ 0xFFFFFFFF;
        byte[] tail = new byte[4];
        put32(tail, 0, crc);
        out.write(tail, 0, 4);
    }

    private static int crc(int crc, byte[] data, int offset, int length) {
        if (crcTable == null) {
            crcTable = new int[256];
            for (int n = 0; n < 256; n++) {
                int c = n;
                for (int k = 0; k < 8; k++) {
                    c = (c & 1) != 0 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
                }
                crcTable[n] = c;
            }
        }
        for (int i = offset; i < offset + length; i++) {
            crc = crcTable[(crc ^ data[i]) & 0xFF] ^ (crc >>> 8);
        }
        return crc;
    }

    private static void put32(byte[] to, int at, int value) {
        to[at] = (byte) (value >> 24);
        to[at + 1] = (byte) (value >> 16);
        to[at + 2] = (byte) (value >> 8);
        to[at + 3] = (byte) value;
    }
}
