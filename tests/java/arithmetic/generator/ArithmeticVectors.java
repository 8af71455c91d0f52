import java.io.FileWriter;
import java.io.IOException;
import java.io.PrintWriter;
import java.util.Random;

/**
 * Writes the operand tables of the arithmetic tests, with the results OpenJDK computes for
 * them, as Java sources: IntVectors, LongVectors, FloatVectors, DoubleVectors and
 * DoubleConversions in package arithmetic. Operands are every pair of a type's edge values followed by random pairs
 * from a fixed seed (random bit patterns for the floating types, so every exponent, the
 * subnormals, infinities and NaNs occur). Runs on the host only.
 *
 *     java ArithmeticVectors <output folder>
 */
public class ArithmeticVectors {
    private static final int RANDOM_PAIRS = 200;

    public static void main(String[] args) throws IOException {
        Random random = new Random(0x5eed);
        ints(args[0], random);
        longs(args[0], random);
        floats(args[0], random);
        doubles(args[0], random);
    }

    private static void ints(String dir, Random random) throws IOException {
        int[] edges = {0, 1, -1, 2, -2, 3, 31, 32, 33, 0x7fffffff, 0x80000000, 0x80000001,
            0xffff, 0x10000, 0x12345678};
        int n = edges.length * edges.length + RANDOM_PAIRS;
        int[] a = new int[n];
        int[] b = new int[n];
        for (int i = 0; i < n; i++) {
            if (i < edges.length * edges.length) {
                a[i] = edges[i / edges.length];
                b[i] = edges[i % edges.length];
            } else {
                a[i] = random.nextInt() >> random.nextInt(32);
                b[i] = random.nextInt() >> random.nextInt(32);
            }
        }
        String[] ops = {"ADD", "SUB", "MUL", "DIV", "REM", "SHL", "SHR", "USHR", "CMP"};
        int[][] r = new int[ops.length][n];
        for (int i = 0; i < n; i++) {
            r[0][i] = a[i] + b[i];
            r[1][i] = a[i] - b[i];
            r[2][i] = a[i] * b[i];
            r[3][i] = b[i] == 0 ? 0 : a[i] / b[i];
            r[4][i] = b[i] == 0 ? 0 : a[i] % b[i];
            r[5][i] = a[i] << b[i];
            r[6][i] = a[i] >> b[i];
            r[7][i] = a[i] >>> b[i];
            r[8][i] = a[i] < b[i] ? -1 : a[i] == b[i] ? 0 : 1;
        }
        PrintWriter out = open(dir, "IntVectors");
        array(out, "int", "A", ints(a));
        array(out, "int", "B", ints(b));
        for (int k = 0; k < ops.length; k++) {
            array(out, "int", ops[k], ints(r[k]));
        }
        close(out);
    }

    private static void longs(String dir, Random random) throws IOException {
        long[] edges = {0L, 1L, -1L, 2L, -3L, 63L, 64L, 0xffffffffL, 0x100000000L,
            0x7fffffffffffffffL, 0x8000000000000000L, 0x8000000000000001L, 0x7fffffffL,
            -0x80000000L, 0x123456789abcdefL};
        int n = edges.length * edges.length + RANDOM_PAIRS;
        long[] a = new long[n];
        long[] b = new long[n];
        for (int i = 0; i < n; i++) {
            if (i < edges.length * edges.length) {
                a[i] = edges[i / edges.length];
                b[i] = edges[i % edges.length];
            } else {
                a[i] = random.nextLong() >> random.nextInt(64);
                b[i] = random.nextLong() >> random.nextInt(64);
            }
        }
        String[] ops = {"ADD", "SUB", "MUL", "DIV", "REM", "SHL", "SHR", "USHR", "AND", "OR",
            "XOR"};
        long[][] r = new long[ops.length][n];
        int[] cmp = new int[n];
        int[] l2i = new int[n];
        for (int i = 0; i < n; i++) {
            r[0][i] = a[i] + b[i];
            r[1][i] = a[i] - b[i];
            r[2][i] = a[i] * b[i];
            r[3][i] = b[i] == 0 ? 0 : a[i] / b[i];
            r[4][i] = b[i] == 0 ? 0 : a[i] % b[i];
            r[5][i] = a[i] << (int) b[i];
            r[6][i] = a[i] >> (int) b[i];
            r[7][i] = a[i] >>> (int) b[i];
            r[8][i] = a[i] & b[i];
            r[9][i] = a[i] | b[i];
            r[10][i] = a[i] ^ b[i];
            cmp[i] = a[i] < b[i] ? -1 : a[i] == b[i] ? 0 : 1;
            l2i[i] = (int) a[i];
        }
        PrintWriter out = open(dir, "LongVectors");
        array(out, "long", "A", longs(a));
        array(out, "long", "B", longs(b));
        for (int k = 0; k < ops.length; k++) {
            array(out, "long", ops[k], longs(r[k]));
        }
        array(out, "int", "CMP", ints(cmp));
        array(out, "int", "TO_INT", ints(l2i));
        close(out);
    }

    private static void floats(String dir, Random random) throws IOException {
        float nan = Float.NaN;
        float inf = Float.POSITIVE_INFINITY;
        float[] edges = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 3.0f, nan, inf, -inf,
            Float.MIN_VALUE, -Float.MIN_VALUE, 1.17549435e-38f, Float.MAX_VALUE, 2.1474836e9f,
            16777217.0f, 0.1f};
        int n = edges.length * edges.length + RANDOM_PAIRS;
        float[] a = new float[n];
        float[] b = new float[n];
        for (int i = 0; i < n; i++) {
            if (i < edges.length * edges.length) {
                a[i] = edges[i / edges.length];
                b[i] = edges[i % edges.length];
            } else {
                a[i] = Float.intBitsToFloat(random.nextInt());
                b[i] = i % 2 == 0 ? Float.intBitsToFloat(random.nextInt())
                        : (float) random.nextGaussian() * (1 << random.nextInt(31));
            }
        }
        String[] ops = {"ADD", "SUB", "MUL", "DIV", "REM"};
        float[][] r = new float[ops.length][n];
        int[] cmpl = new int[n];
        int[] toInt = new int[n];
        long[] toLong = new long[n];
        double[] toDouble = new double[n];
        for (int i = 0; i < n; i++) {
            r[0][i] = a[i] + b[i];
            r[1][i] = a[i] - b[i];
            r[2][i] = a[i] * b[i];
            r[3][i] = a[i] / b[i];
            r[4][i] = a[i] % b[i];
            cmpl[i] = a[i] > b[i] ? 1 : a[i] == b[i] ? 0 : -1;
            toInt[i] = (int) a[i];
            toLong[i] = (long) a[i];
            toDouble[i] = a[i];
        }
        PrintWriter out = open(dir, "FloatVectors");
        array(out, "float", "A", floats(a));
        array(out, "float", "B", floats(b));
        for (int k = 0; k < ops.length; k++) {
            array(out, "float", ops[k], floats(r[k]));
        }
        array(out, "int", "CMPL", ints(cmpl));
        array(out, "int", "TO_INT", ints(toInt));
        array(out, "long", "TO_LONG", longs(toLong));
        array(out, "double", "TO_DOUBLE", doubles(toDouble));
        close(out);
    }

    private static void doubles(String dir, Random random) throws IOException {
        double nan = Double.NaN;
        double inf = Double.POSITIVE_INFINITY;
        double[] edges = {0.0, -0.0, 1.0, -1.0, 0.5, 3.0, nan, inf, -inf, Double.MIN_VALUE,
            -Double.MIN_VALUE, 2.2250738585072014e-308, Double.MAX_VALUE, 9.223372036854776e18,
            9007199254740993.0, 0.1};
        int n = edges.length * edges.length + RANDOM_PAIRS;
        double[] a = new double[n];
        double[] b = new double[n];
        for (int i = 0; i < n; i++) {
            if (i < edges.length * edges.length) {
                a[i] = edges[i / edges.length];
                b[i] = edges[i % edges.length];
            } else {
                a[i] = Double.longBitsToDouble(random.nextLong());
                b[i] = i % 2 == 0 ? Double.longBitsToDouble(random.nextLong())
                        : random.nextGaussian() * (1L << random.nextInt(63));
            }
        }
        String[] ops = {"ADD", "SUB", "MUL", "DIV", "REM"};
        double[][] r = new double[ops.length][n];
        int[] cmpg = new int[n];
        int[] toInt = new int[n];
        long[] toLong = new long[n];
        float[] toFloat = new float[n];
        long[] integers = new long[n];
        double[] fromLong = new double[n];
        float[] floatFromLong = new float[n];
        double[] fromInt = new double[n];
        float[] floatFromInt = new float[n];
        for (int i = 0; i < n; i++) {
            r[0][i] = a[i] + b[i];
            r[1][i] = a[i] - b[i];
            r[2][i] = a[i] * b[i];
            r[3][i] = a[i] / b[i];
            r[4][i] = a[i] % b[i];
            cmpg[i] = a[i] < b[i] ? -1 : a[i] == b[i] ? 0 : 1;
            toInt[i] = (int) a[i];
            toLong[i] = (long) a[i];
            toFloat[i] = (float) a[i];
            long bits = Double.doubleToRawLongBits(a[i]) >> (i % 64);
            integers[i] = bits;
            fromLong[i] = bits;
            floatFromLong[i] = bits;
            fromInt[i] = (int) bits;
            floatFromInt[i] = (int) bits;
        }
        PrintWriter out = open(dir, "DoubleVectors");
        array(out, "double", "A", doubles(a));
        array(out, "double", "B", doubles(b));
        for (int k = 0; k < ops.length; k++) {
            array(out, "double", ops[k], doubles(r[k]));
        }
        array(out, "int", "CMPG", ints(cmpg));
        close(out);
        out = open(dir, "DoubleConversions");
        array(out, "int", "TO_INT", ints(toInt));
        array(out, "long", "TO_LONG", longs(toLong));
        array(out, "float", "TO_FLOAT", floats(toFloat));
        array(out, "long", "INTEGERS", longs(integers));
        array(out, "double", "FROM_LONG", doubles(fromLong));
        array(out, "float", "FLOAT_FROM_LONG", floats(floatFromLong));
        array(out, "double", "FROM_INT", doubles(fromInt));
        array(out, "float", "FLOAT_FROM_INT", floats(floatFromInt));
        close(out);
    }

    private static String[] ints(int[] v) {
        String[] s = new String[v.length];
        for (int i = 0; i < v.length; i++) {
            s[i] = "0x" + Integer.toHexString(v[i]);
        }
        return s;
    }

    private static String[] longs(long[] v) {
        String[] s = new String[v.length];
        for (int i = 0; i < v.length; i++) {
            s[i] = "0x" + Long.toHexString(v[i]) + "L";
        }
        return s;
    }

    private static String[] floats(float[] v) {
        String[] s = new String[v.length];
        for (int i = 0; i < v.length; i++) {
            float f = v[i];
            s[i] = f != f ? "N" : f == Float.POSITIVE_INFINITY ? "I" : f == Float.NEGATIVE_INFINITY
                    ? "-I" : f + "f";
        }
        return s;
    }

    private static String[] doubles(double[] v) {
        String[] s = new String[v.length];
        for (int i = 0; i < v.length; i++) {
            double d = v[i];
            s[i] = d != d ? "DN" : d == Double.POSITIVE_INFINITY ? "DI"
                    : d == Double.NEGATIVE_INFINITY ? "-DI" : d + "";
        }
        return s;
    }

    private static PrintWriter open(String dir, String name) throws IOException {
        PrintWriter out = new PrintWriter(new FileWriter(dir + "/" + name + ".java"));
        out.println("// Written by ArithmeticVectors: operands and the results OpenJDK computed.");
        out.println("package arithmetic;");
        out.println();
        out.println("final class " + name + " {");
        out.println("    private static final float N = 0.0f / 0.0f;");
        out.println("    private static final float I = 1.0f / 0.0f;");
        out.println("    private static final double DN = 0.0 / 0.0;");
        out.println("    private static final double DI = 1.0 / 0.0;");
        return out;
    }

    private static void array(PrintWriter out, String type, String name, String[] values) {
        out.print("    static final " + type + "[] " + name + " = {");
        for (int i = 0; i < values.length; i++) {
            out.print(i % 6 == 0 ? "\n        " : " ");
            out.print(values[i] + ",");
        }
        out.println("\n    };");
    }

    private static void close(PrintWriter out) throws IOException {
        out.println("}");
        out.close();
        if (out.checkError()) {
            throw new IOException("cannot write the vectors");
        }
    }
}
