/** Parses a byte buffer of comma-separated signed decimals, as a level or data file is read. */
final class ByteParser {
    static int run(int repeats) {
        byte[] data = new byte[20000];
        int length = 0, seed = 7;
        while (length < data.length - 12) {
            seed = seed * 1103515245 + 12345;
            int value = (seed >> 8) % 100000;
            if (value < 0) {
                data[length++] = '-';
                value = -value;
            }
            int start = length;
            do {
                data[length++] = (byte) ('0' + value % 10);
                value /= 10;
            } while (value != 0);
            for (int i = start, j = length - 1; i < j; i++, j--) {
                byte t = data[i];
                data[i] = data[j];
                data[j] = t;
            }
            data[length++] = (byte) ((seed & 0x300) == 0 ? '\n' : ',');
        }
        int checksum = 0;
        for (int r = 0; r < repeats; r++) {
            int value = 0, lines = 0;
            boolean negative = false;
            for (int i = 0; i < length; i++) {
                int c = data[i];
                if (c >= '0' && c <= '9') {
                    value = value * 10 + (c - '0');
                } else if (c == '-') {
                    negative = true;
                } else {
                    checksum += negative ? -value : value;
                    if (c == '\n') {
                        lines++;
                    }
                    value = 0;
                    negative = false;
                }
            }
            checksum ^= lines;
        }
        return checksum;
    }
}
