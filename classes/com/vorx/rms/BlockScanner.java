package com.vorx.rms;

import java.io.IOException;

/**
 * Walks the blocks of a stretch of the record area forwards, block after block by their sizes,
 * reading the file a window at a time: the headers of neighbouring blocks come from one read.
 * Used between changes of the file. A header that cannot be one, a block that runs past the
 * stretch, or one whose size does not end where the next block begins (the next one's
 * previous block is not it, or the stretch's last block is not the one expected) is damage
 * (IOException): a size grown over its neighbour would hide that block and read its bytes.
 */
final class BlockScanner {
    static final int WINDOW = 8192;

    private final RecordFile file;
    private final byte[] window;
    /** The data offset of window[0] and of the first byte past what it holds. */
    private int windowStart;
    private int windowEnd;
    private int at;
    private final int end;
    /** The data offset the next block must name as its previous one; -1 when not known. */
    private int before;
    /** The data offset of the block that must end at end; -1 when not known. */
    private final int last;
    /** The block met last: its data offset, record ID (-1 when free) and size. */
    int offset;
    int id;
    int size;

    /**
     * A walk of [start, end), reading into window (at least 16 bytes; made when null): the
     * block at start names previous as the block before it, the one that ends at end is at
     * last (either -1 when not known).
     */
    BlockScanner(RecordFile file, byte[] window, int start, int end, int previous, int last) {
        this.file = file;
        this.window = window != null ? window : new byte[WINDOW];
        this.at = start;
        this.end = end;
        this.before = previous;
        this.last = last;
    }

    /** A window for the walks of a store: at most WINDOW bytes, less for a small area. */
    static byte[] windowFor(int areaSize) {
        return new byte[Math.min(WINDOW, Math.max(areaSize, RecordBlock.HEADER_SIZE))];
    }

    /** Moves to the next block (its header in block); false at the end of the stretch. */
    boolean next() throws IOException {
        if (at >= end) {
            if (last >= 0 && before >= 0 && before != last) {
                throw new IOException("damaged");
            }
            return false;
        }
        if (at + RecordBlock.HEADER_SIZE > windowEnd || at < windowStart) {
            int count = Math.min(window.length, end - at);
            windowStart = at;
            windowEnd = at + file.read(at, window, 0, count);
            if (at + RecordBlock.HEADER_SIZE > windowEnd) {
                throw new IOException("damaged");
            }
        }
        // Only what a walk needs: the ID, the link back and the size (a lookup that finds the
        // block reads its whole header again and checks it).
        int p = at - windowStart;
        byte[] w = window;
        id = (w[p] << 24) | ((w[p + 1] & 0xff) << 16) | ((w[p + 2] & 0xff) << 8) | (w[p + 3] & 0xff);
        int prev = (w[p + 4] << 24) | ((w[p + 5] & 0xff) << 16) | ((w[p + 6] & 0xff) << 8)
                | (w[p + 7] & 0xff);
        size = (w[p + 8] << 24) | ((w[p + 9] & 0xff) << 16) | ((w[p + 10] & 0xff) << 8)
                | (w[p + 11] & 0xff);
        if (size < RecordBlock.HEADER_SIZE || (size & 15) != 0 || size > end - at
                || (before >= 0 && prev != before)) {
            throw new IOException("damaged");
        }
        offset = at;
        before = at;
        at += size;
        return true;
    }
}
