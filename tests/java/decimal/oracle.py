#!/usr/bin/env python3
"""Writes the decimal-text oracle that tests/java/programs/DecimalTexts.java checks.

    oracle.py <java> <output file>

Each line is a kind letter, the value's bits in hexadecimal and a text:
  D <16 hex> <text>   Double.toString of the double must be the text
  F <8 hex> <text>    Float.toString of the float must be the text
  d <16 hex> <text>   Double.parseDouble of the text must give the bits
  f <8 hex> <text>    Float.parseFloat of the text must give the bits

The texts of values come from models that share nothing with the runtime: Python's repr
(the shortest digits that read back, the closest of them) for doubles, and an exact search
over Fractions for floats and for powers of two; both keep at least two significant digits,
the second being the closest one, and print the plain form between 10^-3 and 10^7. The bits
of parsed texts come from OpenJDK's parseDouble and parseFloat (ParseOracle.java), run on
texts of the grammar both runtimes accept. Values and texts come from a fixed seed.
"""
import math
import os
import random
import struct
import subprocess
import sys
from fractions import Fraction

DOUBLE = (52, 11, 1075)  # fraction bits, exponent bits, bias + fraction bits
FLOAT = (23, 8, 150)


def fields(bits, kind):
    frac_bits, exp_bits, _ = kind
    sign = bits >> (frac_bits + exp_bits)
    exponent = (bits >> frac_bits) & ((1 << exp_bits) - 1)
    fraction = bits & ((1 << frac_bits) - 1)
    return sign, exponent, fraction


def formatted(negative, digits, p):
    """The text of 0.digits x 10^p: plain for -2 <= p <= 7, else with an exponent."""
    digits = digits.rstrip("0") or "0"
    if -2 <= p <= 7:
        if p <= 0:
            digits = "0" * (1 - p) + digits
            p = 1
        digits = digits.ljust(p + 1, "0")
        fraction = digits[p:].rstrip("0") or "0"
        text = digits[:p] + "." + fraction
    else:
        text = digits[0] + "." + (digits[1:] or "0") + "E" + str(p - 1)
    return ("-" if negative else "") + text


def exact_digits(bits, kind):
    """The shortest digits (two at least) inside the value's rounding interval, the closest
    of them, ties to an even last digit; and their decimal position p.

    Exact integer arithmetic: every quantity is a numerator over one common denominator,
    4 * 2^-e for the binary scale times 10^(n-p) when the digit unit is below one."""
    frac_bits, _, bias = kind
    _, exponent, fraction = fields(bits, kind)
    if exponent == 0:
        significand, e = fraction, 1 - bias
    else:
        significand, e = fraction + (1 << frac_bits), exponent - bias
    # x = significand * 2^e; over the denominator scale = 4 * 2^max(0, -e)
    scale = 4 << max(0, -e)
    x = (significand << 2) << max(0, e)
    half = 2 << max(0, e)
    high_margin = half
    low_margin = half if (fraction != 0 or exponent == 0) else half // 2
    inclusive = significand % 2 == 0

    def at_least_power(p):  # x >= 10^p
        return x >= 10 ** p * scale if p >= 0 else x * 10 ** -p >= scale

    p = int(math.floor(math.log10(x) - math.log10(scale))) + 1
    while at_least_power(p):
        p += 1
    while not at_least_power(p - 1):
        p -= 1
    n = 2
    while True:
        extra = 10 ** max(0, n - p)  # the denominator's decimal part
        unit = 10 ** max(0, p - n) * scale
        xs, low_m, high_m = x * extra, low_margin * extra, high_margin * extra
        low = xs // unit
        below = xs - low * unit
        above = (low + 1) * unit - xs
        low_ok = below < low_m or (below == low_m and inclusive)
        high_ok = above < high_m or (above == high_m and inclusive)
        if low_ok or high_ok:
            if low_ok and high_ok:
                pick = low + 1 if above < below or (above == below and low % 2 == 1) else low
            else:
                pick = low if low_ok else low + 1
            text = str(pick)
            return text, p - n + len(text)
        n += 1


def double_text(bits):
    sign, exponent, fraction = fields(bits, DOUBLE)
    if exponent == 0x7FF:
        return "NaN" if fraction else ("-" if sign else "") + "Infinity"
    if exponent == 0 and fraction == 0:
        return "-0.0" if sign else "0.0"
    if fraction == 0:
        return formatted(sign, *exact_digits(bits, DOUBLE))
    value = abs(struct.unpack("<d", struct.pack("<Q", bits))[0])
    mantissa, _, exp = repr(value).partition("e")
    whole, _, decimals = mantissa.partition(".")
    digits = (whole + decimals).lstrip("0")
    p = int(exp or 0) - len(decimals) + len(digits)
    digits = digits.rstrip("0")
    if len(digits) == 1:
        return formatted(sign, *exact_digits(bits, DOUBLE))
    return formatted(sign, digits, p)


def float_text(bits):
    sign, exponent, fraction = fields(bits, FLOAT)
    if exponent == 0xFF:
        return "NaN" if fraction else ("-" if sign else "") + "Infinity"
    if exponent == 0 and fraction == 0:
        return "-0.0" if sign else "0.0"
    return formatted(sign, *exact_digits(bits, FLOAT))


def double_bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def float_bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def double_values(rng):
    values = [0, 1 << 63, 0x7FF0000000000000, 0xFFF0000000000000, 0x7FF8000000000000,
              0x7FF0000000000001, 0xFFFFFFFFFFFFFFFF, 1, 2, 3, 0x000FFFFFFFFFFFFF,
              0x0010000000000000, 0x7FEFFFFFFFFFFFFF]
    for e in range(1, 0x7FF):  # every power of two and its neighbours
        values += [e << 52, (e << 52) + 1, (e << 52) - 1]
    for k in range(-325, 309):  # every power of ten the type holds, and its neighbours
        b = double_bits(float("1e%d" % k))
        values += [b, b + 1, b - 1]
    for n in range(1, 2001):
        values.append(double_bits(float(n)))
        values.append(double_bits(n / 1000.0))
    for edge in (1e7, 1e-3, 9999999.0, 0.001, 1234567.0, 12345678.0):
        b = double_bits(edge)
        values += [b - 1, b, b + 1]
    while len(values) < 160000:
        values.append(rng.getrandbits(64))
    return [v & 0xFFFFFFFFFFFFFFFF for v in values]


def float_values(rng):
    values = [0, 1 << 31, 0x7F800000, 0xFF800000, 0x7FC00000, 0x7F800001, 1, 2, 3, 0x007FFFFF,
              0x00800000, 0x7F7FFFFF]
    for e in range(1, 0xFF):
        values += [e << 23, (e << 23) + 1, (e << 23) - 1]
    for k in range(-46, 39):
        b = float_bits(float("1e%d" % k))
        values += [b, b + 1, b - 1]
    for n in range(1, 2001):
        values.append(float_bits(float(n)))
        values.append(float_bits(n / 1000.0))
    while len(values) < 60000:
        values.append(rng.getrandbits(32))
    return [v & 0xFFFFFFFF for v in values]


def digit_string(rng, n):
    return "".join(rng.choice("0123456789") for _ in range(n))


def parse_texts(rng, kind, count):
    """Texts of the grammar both runtimes accept: sign '-', digits with one optional point,
    an optional exponent, an optional suffix, blanks around."""
    texts = ["0", "-0", "1.5f", " 2.5 ", ".5", "5.", "1e309", "1e-400", "-1e-400",
             "2.4703282292062328e-324", "2.4703282292062327e-324", "1.7976931348623157e308",
             "1.7976931348623158e308", "1.7976931348623159e308", "4.9e-324", "1.4e-45",
             "7.0e-46", "7.1e-46", "3.4028235e38", "3.4028236e38", "1.17549435E-38",
             "0.000000000000000000000000000000000000000000001", "100000000000000000000000",
             "9007199254740993", "9007199254740992.5", "16777217", "16777217.000000001",
             "1.00000005960464477539062500", "1.000000059604644775390625000001", "1E0", "1e+5",
             "00000000001.0000000000", "0.0e99999999999", "1e-2147483649", "1e2147483648"]
    step = 1 << 52 if kind == "d" else 1 << 23
    while len(texts) < count:
        shape = rng.randrange(5)
        if shape == 0:  # random digits and exponent
            n = rng.randint(1, 40)
            digits = digit_string(rng, n)
            point = rng.randint(0, n)
            text = digits[:point] + "." + digits[point:] if rng.random() < 0.7 else digits
            limit = 330 if kind == "d" else 50
            text += rng.choice("eE") + str(rng.randint(-limit, limit)) if rng.random() < 0.8 else ""
        elif shape == 1:  # the exact decimal of a midpoint between two values, or next to it
            if kind == "d":
                b = rng.getrandbits(63) % 0x7FF0000000000000
                lo = struct.unpack("<d", struct.pack("<Q", b))[0]
                mid = (Fraction(lo) + Fraction(struct.unpack("<d", struct.pack("<Q", b + 1))[0])) / 2
            else:
                b = rng.getrandbits(31) % 0x7F800000
                lo = struct.unpack("<f", struct.pack("<I", b))[0]
                mid = (Fraction(lo) + Fraction(struct.unpack("<f", struct.pack("<I", b + 1))[0])) / 2
            text = exact_decimal(mid)
            tweak = rng.randrange(3)
            if tweak == 1:
                text += "000000000000001"
            elif tweak == 2:
                text = trim_last(text)
        elif shape == 2:  # short decimals of every magnitude
            text = "%d.%de%d" % (rng.randint(0, 99999), rng.randint(0, 999),
                                 rng.randint(-330, 310) if kind == "d" else rng.randint(-50, 40))
        elif shape == 3:  # the shortest text of a random value
            if kind == "d":
                text = repr(struct.unpack("<d", struct.pack("<Q", rng.getrandbits(63) % 0x7FF0000000000000))[0])
            else:
                text = float_text(rng.getrandbits(31) % 0x7F800000)
        else:  # subnormal and overflow ranges
            if kind == "d":
                text = "%s%se%d" % (digit_string(rng, 1), "." + digit_string(rng, rng.randint(1, 25)),
                                    rng.choice([-324, -323, -320, -310, -308, 308, 309]))
            else:
                text = "%s%se%d" % (digit_string(rng, 1), "." + digit_string(rng, rng.randint(1, 15)),
                                    rng.choice([-46, -45, -44, -40, -38, 38, 39]))
        if rng.random() < 0.3:
            text = "-" + text
        if rng.random() < 0.05:
            text += rng.choice("dDfF")
        texts.append(text)
    return texts


def exact_decimal(fraction):
    """The exact decimal text of a dyadic fraction (its denominator a power of two, 2^k):
    the fraction part r / 2^k is r * 5^k / 10^k."""
    whole = fraction.numerator // fraction.denominator
    rest = fraction.numerator - whole * fraction.denominator
    k = fraction.denominator.bit_length() - 1
    digits = str(rest * 5 ** k).rjust(k, "0").rstrip("0") if rest else ""
    return str(whole) + "." + (digits or "0")


def trim_last(text):
    return text[:-1] if len(text) > 3 and text[-2] != "." else text


def main():
    java, output = sys.argv[1], sys.argv[2]
    rng = random.Random(0x0DEC1A1)
    lines = []
    for bits in double_values(rng):
        lines.append("D %016x %s" % (bits, double_text(bits)))
    for bits in float_values(rng):
        lines.append("F %08x %s" % (bits, float_text(bits)))
    queries = ["d " + t for t in parse_texts(rng, "d", 30000)]
    queries += ["f " + t for t in parse_texts(rng, "f", 25000)]
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ParseOracle.java")
    answers = subprocess.run([java, source], input="\n".join(queries) + "\n", text=True,
                             capture_output=True, check=True).stdout.split("\n")
    for query, bits in zip(queries, answers):
        lines.append("%s %s %s" % (query[0], bits, query[2:]))
    with open(output + ".tmp", "w", encoding="latin-1") as out:
        out.write("\n".join(lines) + "\n")
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()
