package arithmetic;

/**
 * Equality of floating-point results without the library: the same value with the same
 * sign for zeros, or NaN for both (the NaN forms are checked elsewhere, against the
 * runtime's own tables).
 */
final class Same {
    private Same() {
    }

    static boolean floats(float expected, float actual) {
        return expected == actual ? expected != 0 || 1 / expected == 1 / actual
                : expected != expected && actual != actual;
    }

    static boolean doubles(double expected, double actual) {
        return expected == actual ? expected != 0 || 1 / expected == 1 / actual
                : expected != expected && actual != actual;
    }
}
