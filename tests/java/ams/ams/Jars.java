package ams;

import java.io.ByteArrayOutputStream;

/** Small stored (uncompressed) ZIP archives for the tests. */
final class Jars {
    private Jars() {
    }

    /** An archive with one stored entry holding text. */
    static byte[] withEntry(String name, String text) {
        byte[] data = text.getBytes();
        byte[] nameBytes = name.getBytes();
        int crc = crc32(data);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        int[] local = {0x04034b50, 4, 10, 2, 0, 2, 0, 2, 0, 2, 0, 2, crc, 4, data.length, 4,
            data.length, 4, nameBytes.length, 2, 0, 2};
        put(out, local);
        out.write(nameBytes, 0, nameBytes.length);
        out.write(data, 0, data.length);
        int directoryAt = out.size();
        int[] central = {0x02014b50, 4, 20, 2, 10, 2, 0, 2, 0, 2, 0, 2, 0, 2, crc, 4,
            data.length, 4, data.length, 4, nameBytes.length, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 4,
            0, 4};
        put(out, central);
        out.write(nameBytes, 0, nameBytes.length);
        int directorySize = out.size() - directoryAt;
        int[] end = {0x06054b50, 4, 0, 2, 0, 2, 1, 2, 1, 2, directorySize, 4, directoryAt, 4,
            0, 2};
        put(out, end);
        return out.toByteArray();
    }

    /** Pairs of value and byte count, little-endian. */
    private static void put(ByteArrayOutputStream out, int[] fields) {
        for (int i = 0; i < fields.length; i += 2) {
            for (int b = 0; b < fields[i + 1]; b++) {
                out.write(fields[i] >>> (8 * b));
            }
        }
    }

    private static int crc32(byte[] data) {
        int crc = 0xffffffff;
        for (int i = 0; i < data.length; i++) {
            crc ^= data[i] & 0xff;
            for (int k = 0; k < 8; k++) {
                crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
            }
        }
        return ~crc;
    }
}
