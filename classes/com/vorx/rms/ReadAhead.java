package com.vorx.rms;

import java.io.IOException;

/**
 * Windows of the record area for reads that go through it in order, several runs of reads at
 * once: an enumeration reads one run, and a sort reads the records of each part it holds in
 * the order of the walk that found their blocks. A read near the last read of a run (within
 * half a window) fills that run's window in the direction the run goes; a read near none
 * starts a run there, in the place of the run started longest ago. Each refill is one read of
 * the file where each record read alone was one: under qemu a system call costs microseconds
 * of the host. Reads that go through the area at random (a sort's tree of merges) do not ask
 * the windows. The windows are good until the next change of the store (drop).
 */
final class ReadAhead {
    /** The runs followed at once. */
    private static final int RUNS = 4;

    private final byte[][] windows = new byte[RUNS][];
    /** Data offsets [from[k], from[k] + count[k]) are in windows[k]; count 0 when none. */
    private final int[] from = new int[RUNS];
    private final int[] count = new int[RUNS];
    /** The data offset run k read last; 0 for a run not started. */
    private final int[] last = new int[RUNS];
    /** The run whose window answered last. */
    private int hit;
    /** The run a new one replaces next. */
    private int oldest;
    /** Whether any window may hold bytes: a change that reads none drops nothing. */
    private boolean filled;

    /** After holds answered true: the window that holds the block, and where it starts there. */
    byte[] window;
    int at;
    /** The bytes of the window from at on. */
    int available;

    /** Forgets what the windows hold: the store changes. */
    void drop() {
        if (filled) {
            filled = false;
            for (int k = 0; k < RUNS; k++) {
                count[k] = 0;
            }
        }
    }

    /**
     * Whether the first head bytes of the block at data offset offset are in a window (then
     * window, at and available tell where): already, or read there now as the run nearest
     * it goes that way; of a run ahead reading backwards, the window ends peek bytes past
     * offset. The record area ends at dataEnd.
     */
    boolean holds(RecordFile file, int dataEnd, int offset, int head, int peek)
            throws IOException {
        int h = hit;
        if (count[h] > 0 && offset >= from[h] && offset + head <= from[h] + count[h]) {
            // Most reads come from the window the last one came from.
            last[h] = offset;
            return found(h, offset);
        }
        for (int k = 0; k < RUNS; k++) {
            if (count[k] > 0 && offset >= from[k] && offset + head <= from[k] + count[k]) {
                last[k] = offset;
                return found(k, offset);
            }
        }
        int run = -1;
        int nearest = BlockScanner.WINDOW / 2 + 1;
        for (int k = 0; k < RUNS; k++) {
            int distance = offset >= last[k] ? offset - last[k] : last[k] - offset;
            if (last[k] != 0 && distance < nearest) {
                run = k;
                nearest = distance;
            }
        }
        if (run < 0) {
            last[oldest] = offset;
            oldest = (oldest + 1) % RUNS;
            return false;
        }
        byte[] bytes = windows[run];
        if (bytes == null) {
            bytes = new byte[BlockScanner.WINDOW];
            windows[run] = bytes;
        }
        int start = offset < last[run] ? offset + peek - bytes.length : offset;
        if (start < 0) {
            start = 0;
        }
        last[run] = offset;
        from[run] = start;
        filled = true;
        count[run] = file.read(start, bytes, 0, Math.min(bytes.length, dataEnd - start));
        return offset + head <= start + count[run] && found(run, offset);
    }

    private boolean found(int k, int offset) {
        hit = k;
        window = windows[k];
        at = offset - from[k];
        available = count[k] - at;
        return true;
    }
}
