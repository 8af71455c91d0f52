/**
 * Runs each benchmark kernel once as a warm-up, then forty times under the clock, and prints
 * one line "<kernel> <milliseconds> ms <checksum>". kernels.c does the same work in C and
 * prints the same checksums.
 */
public class Kernels {
    private static final String[] NAMES = {
        "sieve", "loops", "logic", "calls", "float", "strings", "alloc", "numbers",
        "hash", "indexof", "append", "inttext", "dtoa", "filter",
        "vertex", "parse", "table", "wrap", "tiles", "particles"
    };

    public static void main(String[] args) {
        for (int k = 0; k < NAMES.length; k++) {
            if (args.length > 0 && !contains(args, NAMES[k])) {
                continue;
            }
            run(k, 1);
            long start = System.currentTimeMillis();
            int checksum = run(k, 40);
            long took = System.currentTimeMillis() - start;
            System.out.println(NAMES[k] + " " + took + " ms " + checksum);
        }
    }

    private static boolean contains(String[] names, String name) {
        for (int i = 0; i < names.length; i++) {
            if (names[i].equals(name)) {
                return true;
            }
        }
        return false;
    }

    private static int run(int kernel, int repeats) {
        switch (kernel) {
        case 0: return Sieve.run(repeats);
        case 1: return Loops.run(repeats);
        case 2: return Logic.run(repeats);
        case 3: return Calls.run(repeats);
        case 4: return FloatMath.run(repeats);
        case 5: return Strings.run(repeats);
        case 6: return Allocation.run(repeats);
        case 7: return Numbers.run(repeats);
        case 8: return StringHashing.run(repeats);
        case 9: return StringSearching.run(repeats);
        case 10: return StringAppending.run(repeats);
        case 11: return IntegerTexts.run(repeats);
        case 12: return DoubleTexts.run(repeats);
        case 13: return ImageFilter.run(repeats);
        case 14: return VertexTransform.run(repeats);
        case 15: return ByteParser.run(repeats);
        case 16: return TableLookups.run(repeats);
        case 17: return WordWrap.run(repeats);
        case 18: return TileMap.run(repeats);
        default: return Particles.run(repeats);
        }
    }
}
