package com.vorx.ams.install;

/**
 * The "-memInstall" diagnostic: before the real compile of a suite, estimates how small a
 * heap still lets it compile, by holding ever finer amounts of the heap in 16 KB blocks and
 * compiling again (a binary search over the block count). Prints its findings.
 */
final class MemoryMeasurement {
    /** An Object array of this many elements takes 16 KB with its header. */
    private static final int BLOCK_ELEMENTS = 4092;
    private static final int BLOCK_BYTES = 16384;

    /** The compile that is measured; any throwable counts as a failed compile. */
    interface Compile {
        void run() throws Exception;
    }

    /** The chain of held blocks: each holds the one allocated before it in element 0. */
    private Object[] held;

    private MemoryMeasurement() {
    }

    static void measure(Compile compile) {
        new MemoryMeasurement().run(compile);
    }

    private void run(Compile compile) {
        System.out.println("Preparing for memory efficiency measurements. Please wait.");
        System.gc();
        Object[] chain = null;
        try {
            while (true) {
                Object[] block = new Object[BLOCK_ELEMENTS];
                block[0] = chain;
                chain = block;
            }
        } catch (OutOfMemoryError e) {
            // the heap is full
        }
        long total = Runtime.getRuntime().totalMemory();
        long totalBlocks = total / BLOCK_BYTES;
        chain = null;
        System.gc();
        System.out.println(" - Total memory: " + totalBlocks * BLOCK_BYTES + " bytes");
        long free = Runtime.getRuntime().freeMemory();
        System.out.println(" - Free memory: " + free + " bytes");
        System.out.println(" - Memory used by the system: " + (total - free) + " bytes");
        long step = (totalBlocks + 1) / 2;
        long limit = totalBlocks;
        long lastPassed = 0;
        boolean goOn = true;
        while (goOn) {
            System.out.println("Trying to run precompilation with limited heap size of "
                + limit * BLOCK_BYTES + " bytes...");
            boolean passed;
            try {
                compile.run();
                passed = true;
            } catch (Throwable e) {
                passed = false;
            }
            if (passed) {
                System.out.println("Precompilation passed.");
                lastPassed = limit;
                if (step > 0) {
                    System.out.println("  allocating " + step + " blocks (" + step * BLOCK_BYTES
                        + " bytes).");
                    long added = hold(step);
                    if (added < step) {
                        System.out.println("  only " + added + " blocks (" + added * BLOCK_BYTES
                            + " bytes) could be allocated.");
                    }
                    limit -= added;
                }
            } else {
                System.out.println("Precompilation failed.");
                if (step > 0) {
                    System.out.println("  freeing " + step + " blocks (" + step * BLOCK_BYTES
                        + " bytes).");
                    long dropped = drop(step);
                    if (dropped == 0) {
                        System.out.println("Cannot free any blocks. Aborting measurements.");
                        break;
                    }
                    if (dropped < step) {
                        System.out.println("  only " + dropped + " blocks (" + dropped
                            * BLOCK_BYTES + " bytes) could be freed.");
                    }
                    limit += dropped;
                    if (limit > totalBlocks) {
                        goOn = false;
                    }
                }
            }
            if (step < 1) {
                break;
            }
            step = step == 1 ? 0 : (step + 1) / 2;
        }
        if (lastPassed > 0) {
            long bytes = lastPassed * BLOCK_BYTES;
            System.out.println("Estimated limited heap size: " + bytes / 1024 + " Kbytes.");
            System.out.println("Additional memory consumption for compiling: "
                + (free + bytes - total) / 1024 + " Kbytes.");
        } else {
            System.out.println("Limited heap size estimation failed.");
        }
        System.out.println("Memory efficiency measurements done.");
        held = null;
    }

    /** Adds up to n blocks to the held chain; answers how many it could. */
    private long hold(long n) {
        long added = 0;
        try {
            for (; added < n; added++) {
                Object[] block = new Object[BLOCK_ELEMENTS];
                block[0] = held;
                held = block;
            }
        } catch (OutOfMemoryError e) {
            // no more room
        }
        return added;
    }

    /** Drops up to n blocks from the held chain, latest first; answers how many it could. */
    private long drop(long n) {
        long dropped = 0;
        for (; dropped < n && held != null; dropped++) {
            held = (Object[]) held[0];
        }
        return dropped;
    }
}
