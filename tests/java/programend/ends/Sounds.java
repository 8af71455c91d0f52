package ends;

/** Media made in memory. */
final class Sounds {
    private Sounds() {
    }

    /** A WAV file of the samples of a square wave, 8 bits, mono, 8000 Hz. */
    static byte[] wav(int samples) {
        byte[] b = new byte[44 + samples];
        put(b, 0, "RIFF");
        int32(b, 4, 36 + samples);
        put(b, 8, "WAVEfmt ");
        int32(b, 16, 16);
        b[20] = 1;
        b[22] = 1;
        int32(b, 24, 8000);
        int32(b, 28, 8000);
        b[32] = 1;
        b[34] = 8;
        put(b, 36, "data");
        int32(b, 40, samples);
        for (int i = 0; i < samples; i++) {
            b[44 + i] = (byte) ((i / 10) % 2 == 0 ? 0x60 : 0xa0);
        }
        return b;
    }

    /** A MIDI file of one note, a quarter of a second. */
    static byte[] midi() {
        return new byte[] {
            'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
            'M', 'T', 'r', 'k', 0, 0, 0, 12,
            0, (byte) 0x90, 60, 100,
            48, (byte) 0x80, 60, 0,
            0, (byte) 0xff, 0x2f, 0,
        };
    }

    private static void put(byte[] b, int at, String text) {
        for (int i = 0; i < text.length(); i++) {
            b[at + i] = (byte) text.charAt(i);
        }
    }

    private static void int32(byte[] b, int at, int value) {
        for (int i = 0; i < 4; i++) {
            b[at + i] = (byte) (value >> (8 * i));
        }
    }
}
