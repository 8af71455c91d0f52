package crypto;

import com.vorx.crypto.BigInt;
import harness.Check;

/**
 * Big integers: every operation over ten thousand random operand sets against the host
 * JDK's BigInteger (Reference), then the edge cases and every window size of modPow.
 */
public class BigIntTest extends QuietTest {
    void check() {
        randomCases();
        edges();
        windows();
    }

    private static void expect(String op, int i, String table, byte[] result) {
        if (table.charAt(i) != Stream.check(result)) {
            Check.fail(op + " of case " + i);
        }
    }

    private void randomCases() {
        Stream s = new Stream(Reference.SEED);
        for (int i = 0; i < Reference.BIGINT_CASES; i++) {
            BigInt a = new BigInt(1, s.operand());
            BigInt b = new BigInt(1, s.operand());
            BigInt m = new BigInt(1, s.modulus()).setBit(0);
            BigInt e = new BigInt(1, s.exponent());
            int radix = s.radix();
            BigInt sum = a.add(b);
            expect("add", i, Reference.ADD, sum.toByteArray(false));
            if (!sum.subtract(b).equals(a) || sum.subtract(a).compareTo(b) != 0) {
                Check.fail("subtract of case " + i);
            }
            expect("multiply", i, Reference.MULTIPLY, a.multiply(b).toByteArray(false));
            if (b.bitLength() == 0) {
                Check.that(a.bitLength() == 0 || divisionByZero(a, b), "divide by zero " + i);
            } else {
                BigInt[] qr = a.divideAndRemainder(b);
                expect("quotient", i, Reference.QUOTIENT, qr[0].toByteArray(false));
                expect("remainder", i, Reference.REMAINDER, qr[1].toByteArray(false));
            }
            expect("modPow", i, Reference.MOD_POW, a.modPow(e, m).toByteArray(false));
            expect("toString", i, Reference.TO_STRING, Hex.ascii(a.toString(radix)));
        }
    }

    private static boolean divisionByZero(final BigInt a, final BigInt b) {
        return new Failure() {
            void run() {
                a.divideAndRemainder(b);
            }
        }.thrown().equals("java.lang.ArithmeticException: Divide: division by zero!");
    }

    private void edges() {
        BigInt v256 = new BigInt(1, new byte[] { 0, 0, 1, 0 });
        Check.that(v256.equals(BigInt.valueOf(256)), "00 00 01 00 equals 256");
        Check.equal("bitLength of 256", 9, v256.bitLength());
        Check.equal("bytes of 256", "0100", Hex.text(v256.toByteArray(false)));
        Check.equal("128 with sign byte", "0080", Hex.text(BigInt.valueOf(128).toByteArray(true)));
        Check.equal("127 with sign byte", "7f", Hex.text(BigInt.valueOf(127).toByteArray(true)));
        Check.equal("0 with sign byte", "00", Hex.text(BigInt.ZERO.toByteArray(true)));
        Check.equal("0 without sign byte", "", Hex.text(BigInt.ZERO.toByteArray(false)));
        Check.equal("valueOf(-1)", "18446744073709551615", BigInt.valueOf(-1).toString());
        Check.equal("255 in hex", "ff", BigInt.valueOf(255).toString(16));
        Check.equal("zero", "0", BigInt.ZERO.toString());
        Check.equal("radix 99 means 10", "255", BigInt.valueOf(255).toString(99));
        Check.that(BigInt.valueOf(16) == BigInt.valueOf(16), "0 to 16 are cached");
        Check.that(BigInt.valueOf(5).testBit(2) && !BigInt.valueOf(5).testBit(1)
                   && !BigInt.valueOf(5).testBit(400) && !BigInt.valueOf(5).testBit(-1), "testBit");
        BigInt five = BigInt.valueOf(5);
        Check.that(five.setBit(0) == five, "setting a set bit gives the same object");
        Check.equal("setBit(64)", "18446744073709551621", five.setBit(64).toString());
        Check.that(five.subtract(BigInt.ZERO) == five, "subtracting zero gives the same object");
        Check.equal("intValue", 0x89abcdef, new BigInt(1, Hex.bytes("0123456789abcdef")).intValue());
        Check.equal("longValue", 0x0123456789abcdefL,
                    new BigInt(1, Hex.bytes("ff0123456789abcdef")).longValue());
        BigInt[] qr = BigInt.ZERO.divideAndRemainder(BigInt.ZERO);
        Check.that(qr[0].bitLength() == 0 && qr[1].bitLength() == 0, "0 / 0 gives 0 and 0");
        qr = BigInt.valueOf(3).divideAndRemainder(BigInt.valueOf(7));
        Check.that(qr[0].bitLength() == 0 && qr[1].equals(BigInt.valueOf(3)), "3 / 7");
        Check.equal("4^13 mod 497", "445", BigInt.valueOf(4).modPow(BigInt.valueOf(13),
                                                                     BigInt.valueOf(497)).toString());
        // base, exponent, modulus, BigInteger's answer: x^0 is 1 and everything mod 1 is 0
        int[][] small = { { 0, 0, 7, 1 }, { 5, 0, 7, 1 }, { 0, 3, 7, 0 }, { 5, 3, 1, 0 },
                          { 0, 0, 1, 0 }, { 5, 0, 1, 0 } };
        for (int i = 0; i < small.length; i++) {
            int[] c = small[i];
            Check.equal(c[0] + "^" + c[1] + " mod " + c[2], String.valueOf(c[3]),
                        BigInt.valueOf(c[0]).modPow(BigInt.valueOf(c[1]), BigInt.valueOf(c[2]))
                            .toString());
        }

        String[][] failures = {
            { "java.lang.ArithmeticException: Subtract: negative result!", "subtract" },
            { "java.lang.ArithmeticException: Modulus must be odd", "even" },
            { "java.lang.ArithmeticException: Modulus <= 0!", "zero" },
            { "java.lang.ArithmeticException: Negative bit address", "bit" },
            { "java.lang.NumberFormatException: Invalid signum", "signum0" },
            { "java.lang.NumberFormatException: Invalid signum", "signum2" },
        };
        for (int i = 0; i < failures.length; i++) {
            final String what = failures[i][1];
            Check.equal(what, failures[i][0], new Failure() {
                void run() {
                    if (what.equals("subtract")) {
                        BigInt.valueOf(3).subtract(BigInt.valueOf(5));
                    } else if (what.equals("even")) {
                        BigInt.valueOf(3).modPow(BigInt.valueOf(3), BigInt.valueOf(10));
                    } else if (what.equals("zero")) {
                        BigInt.valueOf(3).modPow(BigInt.valueOf(3), BigInt.ZERO);
                    } else if (what.equals("bit")) {
                        BigInt.ONE.setBit(-1);
                    } else if (what.equals("signum0")) {
                        new BigInt(0, new byte[] { 1 });
                    } else {
                        new BigInt(2, new byte[] { 1 });
                    }
                }
            }.thrown());
        }
    }

    /** modPow against plain square-and-multiply for exponents of every window size. */
    private void windows() {
        Stream s = new Stream(Reference.SEED + 7);
        int[] bits = { 10, 100, 200, 400, 1024 };
        for (int i = 0; i < bits.length; i++) {
            BigInt m = new BigInt(1, s.bytes(128)).setBit(0).setBit(1023);
            BigInt base = new BigInt(1, s.bytes(130));
            BigInt e = new BigInt(1, s.bytes(bits[i] / 8 + 1)).setBit(bits[i] - 1);
            while (e.bitLength() > bits[i]) {
                e = e.divideAndRemainder(BigInt.TWO)[0];
            }
            BigInt plain = BigInt.ONE;
            BigInt b = base.mod(m);
            for (int bit = e.bitLength() - 1; bit >= 0; bit--) {
                plain = plain.multiply(plain).mod(m);
                if (e.testBit(bit)) {
                    plain = plain.multiply(b).mod(m);
                }
            }
            Check.that(base.modPow(e, m).equals(plain), "modPow with a " + bits[i] + "-bit exponent");
        }
    }
}
