package com.vorx.rms;

import java.io.IOException;

/**
 * Packs the blocks of a record area: every record block after the first free one moves down
 * over the free blocks before it, in file order, with its prev field set anew. The area is
 * read in windows of WINDOW bytes and the moved blocks go out as one contiguous run from the
 * first free block on, in writes of up to WINDOW bytes: O(n) work for n blocks and a few
 * system calls per WINDOW bytes, whatever the records' sizes. The run written trails the
 * blocks read, so no write covers bytes that are still to be read. Every byte from the first
 * free block on is saved for the caller's change as it is read (all of them but the last
 * free blocks' are overwritten), so the writes find their bytes saved and the moved area is
 * not read a second time for the rollback file.
 */
final class Compaction {
    /** 64 KB, less with a small heap: the two windows and the rollback file's copy of one. */
    private static final int WINDOW = windowFor(Runtime.getRuntime().totalMemory());

    private final RecordFile file;
    private final int end;
    /** The data offset of the block that ends at end. */
    private final int last;
    private final byte[] in = new byte[WINDOW];
    /** The data offset of in[0] and how many bytes from there it holds. */
    private int inAt;
    private int inCount;
    private final byte[] out = new byte[WINDOW];
    /** The data offset where out[0] goes and how many bytes it holds. */
    private int outAt;
    private int outCount;

    /** The data offset up to which the bytes read are saved; 0 before the first free block. */
    private int savedTo;

    /** Where the first free block was met (the moved run starts there); 0 when none was. */
    int writeAt;
    /** The data offset of the last record block kept, 0 when none. */
    int lastKept;

    private Compaction(RecordFile file, int end, int last) {
        this.file = file;
        this.end = end;
        this.last = last;
    }

    /**
     * Packs the blocks of [start, end), the first at start, the last at last; the answer tells
     * what moved and where things end. A block that does not end where the next one begins
     * (the next one's previous block is another) is damage: nothing is written for it.
     */
    static Compaction pack(RecordFile file, int start, int end, int last) throws IOException {
        Compaction packing = new Compaction(file, end, last);
        packing.run(start);
        return packing;
    }

    private void run(int start) throws IOException {
        RecordBlock block = new RecordBlock(file);
        // Record blocks met since the last copy to the moved run, [pending, at), lie whole in
        // the window and go out in one copy; 0 when there are none.
        int pending = 0;
        // The block the next one must name as its previous one.
        int before = 0;
        for (int at = start; at < end; at += block.size) {
            if (at + RecordBlock.HEADER_SIZE > inAt + inCount) {
                pending = copyPending(pending, at);
                fill(at, RecordBlock.HEADER_SIZE);
                if (inCount - (at - inAt) < RecordBlock.HEADER_SIZE) {
                    throw new IOException("damaged");
                }
            }
            block.parse(in, at - inAt, at, end);
            if (block.prev != before) {
                throw new IOException("damaged");
            }
            before = at;
            if (block.id == -1) {
                pending = copyPending(pending, at);
                if (writeAt == 0) {
                    writeAt = at;
                    outAt = at;
                    savedTo = at;
                    saveWindow();
                }
            } else if (writeAt == 0) {
                lastKept = at;
            } else {
                RecordFile.writeInt(lastKept, in, at - inAt + 4);
                lastKept = writeAt;
                writeAt += block.size;
                if (at + block.size <= inAt + inCount) {
                    if (pending == 0) {
                        pending = at;
                    }
                } else {
                    pending = copyPending(pending, at);
                    move(at, block.size);
                }
            }
        }
        if (before != last) {
            throw new IOException("damaged");
        }
        copyPending(pending, end);
        flush();
    }

    /** Copies the blocks of [from, to), which lie in the window, to the moved run; answers 0. */
    private int copyPending(int from, int to) throws IOException {
        if (from != 0) {
            int at = from - inAt;
            int count = to - from;
            while (count > 0) {
                int n = WINDOW - outCount < count ? WINDOW - outCount : count;
                System.arraycopy(in, at, out, outCount, n);
                outCount += n;
                at += n;
                count -= n;
                if (outCount == WINDOW) {
                    flush();
                }
            }
        }
        return 0;
    }

    /** Copies the size bytes at from to the end of the moved run. */
    private void move(int from, int size) throws IOException {
        while (size > 0) {
            fill(from, 1);
            int n = inAt + inCount - from;
            if (n > size) {
                n = size;
            }
            if (outCount + n > WINDOW) {
                n = WINDOW - outCount;
            }
            System.arraycopy(in, from - inAt, out, outCount, n);
            outCount += n;
            if (outCount == WINDOW) {
                flush();
            }
            from += n;
            size -= n;
        }
    }

    /**
     * Makes the window hold at least count bytes from at (read anew from at when it does not);
     * bytes past the end of the file read as zeros.
     */
    private void fill(int at, int count) throws IOException {
        if (at >= inAt && at + count <= inAt + inCount) {
            return;
        }
        int wanted = end - at < WINDOW ? end - at : WINDOW;
        int got = file.read(at, in, 0, wanted);
        for (int k = got; k < wanted; k++) {
            in[k] = 0;
        }
        inAt = at;
        inCount = wanted;
        if (savedTo != 0) {
            saveWindow();
        }
    }

    /** Saves the bytes of the window from savedTo on. */
    private void saveWindow() throws IOException {
        int from = savedTo > inAt ? savedTo : inAt;
        if (from < inAt + inCount) {
            file.saveRead(from, in, from - inAt, inAt + inCount - from);
            savedTo = inAt + inCount;
        }
    }

    private void flush() throws IOException {
        if (outCount > 0) {
            file.write(outAt, out, 0, outCount);
            outAt += outCount;
            outCount = 0;
        }
    }

    /** The largest power of two up to a 32nd of the heap, from 4 KB to 64 KB. */
    static int windowFor(long heapBytes) {
        int window = 4096;
        while (window < 65536 && window * 2L * 32 <= heapBytes) {
            window *= 2;
        }
        return window;
    }
}
