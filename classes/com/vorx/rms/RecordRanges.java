package com.vorx.rms;

/**
 * Which stretch of the record area holds which record IDs: the area from the data start to
 * the data end cut into at most MAX stretches of consecutive blocks, each with the lowest and
 * highest ID of the records in it. A record missing from the RecordIndex is looked for only in
 * the stretches whose bounds hold its ID; as records are mostly added at the end with rising
 * IDs, that is one stretch, whatever the store's size. The bounds are kept wide enough as the
 * engine changes blocks (never narrowed: a freed record leaves them as they are), so they
 * always hold every record's ID. Built by a walk of the whole area (built() false until then,
 * and again after anything the engine does not follow block by block, such as a rollback).
 */
final class RecordRanges {
    /** Stretches at most (16 bytes each); the arrays start small and double up to it. */
    private static final int MAX = 4096;

    private int[] starts = new int[16];
    private int[] lows = new int[16];
    private int[] highs = new int[16];
    /**
     * The one size of every block of a stretch, 0 when they differ (or may: a split or a cut
     * inside it). Blocks never join, so only a split changes where a stretch's blocks begin.
     */
    private int[] sizes = new int[16];
    private int count;
    /** Where the last stretch ends: the data end, when built. */
    private int end;
    /** Blocks a stretch takes before the next one begins; doubled when MAX are taken. */
    private int perStretch;
    /** perStretch is 1 << stretchShift. */
    private int stretchShift;
    /** Blocks in the last stretch. */
    private int inLast;
    private boolean built;
    /** The stretch guess answered last: the next ID asked for mostly lies in it too. */
    private int lastGuess;

    boolean built() {
        return built;
    }

    /** Begins a building walk of an area starting at dataStart. */
    void begin(int dataStart) {
        built = true;
        count = 0;
        end = dataStart;
        perStretch = 16;
        stretchShift = 4;
    }

    /** Forgets everything; the next search needs a walk of the area first. */
    void drop() {
        built = false;
    }

    /** A block of size bytes (id above 0 for a record) written or met at the area's end. */
    void append(int offset, int size, int id) {
        if (!built) {
            return;
        }
        if (offset != end) {
            built = false;
            return;
        }
        if (count == 0 || inLast >= perStretch) {
            if (count == MAX) {
                halve();
            } else if (count == starts.length) {
                grow();
            }
            starts[count] = offset;
            lows[count] = Integer.MAX_VALUE;
            highs[count] = 0;
            sizes[count] = size;
            count++;
            inLast = 0;
        }
        if (sizes[count - 1] != size) {
            sizes[count - 1] = 0;
        }
        inLast++;
        end = offset + size;
        if (id > 0) {
            widen(count - 1, id);
        }
    }

    /** Record id now lives in the block at offset, inside the area. */
    void include(int offset, int id) {
        if (!built) {
            return;
        }
        widen(lastAtMost(starts, offset), id);
    }

    /** The block at offset, inside the area, was split in two. */
    void split(int offset) {
        if (built) {
            sizes[lastAtMost(starts, offset)] = 0;
        }
    }

    /** The area now ends at newEnd (its last blocks went, or the last one was made shorter). */
    void cut(int newEnd) {
        if (!built) {
            return;
        }
        while (count > 0 && starts[count - 1] >= newEnd) {
            count--;
        }
        if (count > 0) {
            sizes[count - 1] = 0;
        }
        end = newEnd;
        inLast = perStretch;
    }

    /**
     * The stretch that holds id when IDs rise with the offset, as they mostly do (the one
     * answered last, the one the ID itself gives when each stretch holds perStretch IDs in
     * turn, else a binary search by the lowest IDs); whether it truly may hold id is holds'
     * to say.
     */
    int guess(int id) {
        int k = lastGuess;
        if (k < count && lows[k] <= id && (k + 1 == count || lows[k + 1] > id)) {
            return k;
        }
        // In a store filled by additions each stretch holds perStretch IDs in turn: the
        // stretch that puts id there is tried before the search (a replacement at random
        // paid the search's ten steps).
        k = (id - lows[0]) >> stretchShift;
        if (k < 0 || k >= count || lows[k] > id || (k + 1 < count && lows[k + 1] <= id)) {
            k = lastAtMost(lows, id);
        }
        lastGuess = k;
        return k;
    }

    /** Whether stretch may hold id. */
    boolean holds(int stretch, int id) {
        return stretch < count && lows[stretch] <= id && id <= highs[stretch];
    }

    /**
     * Where the block of id lies if its stretch holds blocks of one size with the IDs rising
     * one by one from its lowest, as a store filled by additions does: the start of a block of
     * the stretch whose header must still be read to tell whether it is the record's; 0 when
     * the stretch does not say.
     */
    int predict(int id) {
        if (!built || count == 0) {
            return 0;
        }
        // guess, holds and end written out: a deletion run asks once a deletion.
        int stretch = lastGuess;
        int n = count;
        if (stretch >= n || lows[stretch] > id || (stretch + 1 < n && lows[stretch + 1] <= id)) {
            stretch = guess(id);
        }
        int size = sizes[stretch];
        int low = lows[stretch];
        if (size == 0 || low > id || id > highs[stretch]) {
            return 0;
        }
        int start = starts[stretch];
        int stop = stretch + 1 < n ? starts[stretch + 1] : end;
        int k = id - low;
        // k < (stop - start) / size, multiplied: the device has no divide instruction, and
        // the call for one cost every deletion and replacement about 20 instructions.
        return (long) (k + 1) * size <= stop - start ? start + k * size : 0;
    }

    int count() {
        return count;
    }

    int start(int stretch) {
        return starts[stretch];
    }

    int end(int stretch) {
        return stretch + 1 < count ? starts[stretch + 1] : end;
    }

    private void widen(int stretch, int id) {
        if (id < lows[stretch]) {
            lows[stretch] = id;
        }
        if (id > highs[stretch]) {
            highs[stretch] = id;
        }
    }

    private void grow() {
        starts = copy(starts);
        lows = copy(lows);
        highs = copy(highs);
        sizes = copy(sizes);
    }

    private static int[] copy(int[] values) {
        int[] longer = new int[values.length * 2];
        System.arraycopy(values, 0, longer, 0, values.length);
        return longer;
    }

    /** Joins the stretches pairwise: half as many, each twice as long. */
    private void halve() {
        for (int s = 0; s < MAX / 2; s++) {
            starts[s] = starts[2 * s];
            lows[s] = Math.min(lows[2 * s], lows[2 * s + 1]);
            highs[s] = Math.max(highs[2 * s], highs[2 * s + 1]);
            sizes[s] = sizes[2 * s] == sizes[2 * s + 1] ? sizes[2 * s] : 0;
        }
        count = MAX / 2;
        perStretch *= 2;
        stretchShift++;
    }

    /** The last of values[0..count-1] (ascending) that is at most key; 0 when none is. */
    private int lastAtMost(int[] values, int key) {
        int low = 0;
        int high = count - 1;
        while (low < high) {
            int middle = (low + high + 1) >>> 1;
            if (values[middle] <= key) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        return low;
    }
}
