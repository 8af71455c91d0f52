package hostcopy;

import java.util.Random;

/**
 * The platform's integer formatting and parsing and its character rules against the JDK's
 * on random operands, where the two are defined alike ('+' signs and characters outside
 * Latin-1 stay out; the JDK also treats U+00AA, U+00B5, U+00BA and U+00FF differently).
 */
public final class WrapperDiff {
    private static int failures;

    private static void same(String what, String ours, String jdk) {
        if (!ours.equals(jdk) && failures++ < 20) {
            System.out.println("FAIL " + what + ": platform " + ours + ", JDK " + jdk);
        }
    }

    private static String parseInt(String s, int radix, boolean platform) {
        try {
            return String.valueOf(platform ? hostcopy.Integer.parseInt(s, radix)
                    : java.lang.Integer.parseInt(s, radix));
        } catch (NumberFormatException e) {
            return "NumberFormatException";
        }
    }

    private static String parseLong(String s, int radix, boolean platform) {
        try {
            return String.valueOf(platform ? hostcopy.Long.parseLong(s, radix)
                    : java.lang.Long.parseLong(s, radix));
        } catch (NumberFormatException e) {
            return "NumberFormatException";
        }
    }

    public static void main(String[] args) {
        Random random = new Random(1);
        for (int n = 0; n < 200000; n++) {
            int i = n < 100 ? n - 50 : random.nextInt() >> random.nextInt(32);
            long l = random.nextLong() >> random.nextInt(64);
            int radix = 2 + random.nextInt(35);
            same("toString " + i + " " + radix, hostcopy.Integer.toString(i, radix),
                    java.lang.Integer.toString(i, radix));
            same("toHexString " + i, hostcopy.Integer.toHexString(i), java.lang.Integer.toHexString(i));
            same("toOctalString " + i, hostcopy.Integer.toOctalString(i),
                    java.lang.Integer.toOctalString(i));
            same("toBinaryString " + i, hostcopy.Integer.toBinaryString(i),
                    java.lang.Integer.toBinaryString(i));
            same("Long.toString " + l + " " + radix, hostcopy.Long.toString(l, radix),
                    java.lang.Long.toString(l, radix));
            String text = java.lang.Integer.toString(i, radix);
            same("parseInt " + text, parseInt(text, radix, true), parseInt(text, radix, false));
            String longText = java.lang.Long.toString(l, radix);
            same("parseLong " + longText, parseLong(longText, radix, true),
                    parseLong(longText, radix, false));
            String longer = longText + (char) ('0' + random.nextInt(10));
            same("parseLong " + longer, parseLong(longer, radix, true), parseLong(longer, radix, false));
            same("parseInt " + longer, parseInt(longer, radix, true), parseInt(longer, radix, false));
            same("Long.hashCode " + l, String.valueOf(new hostcopy.Long(l).hashCode()),
                    String.valueOf(java.lang.Long.valueOf(l).hashCode()));
            char c = (char) random.nextInt(128);
            same("digit " + (int) c + " " + radix, String.valueOf(hostcopy.Character.digit(c, radix)),
                    String.valueOf(java.lang.Character.digit(c, radix)));
        }
        for (int c = 0; c < 256; c++) {
            char ch = (char) c;
            same("toLowerCase " + c, String.valueOf((int) hostcopy.Character.toLowerCase(ch)),
                    String.valueOf((int) java.lang.Character.toLowerCase(ch)));
            if (c == 0xaa || c == 0xb5 || c == 0xba || c == 0xff) {
                continue;
            }
            same("toUpperCase " + c, String.valueOf((int) hostcopy.Character.toUpperCase(ch)),
                    String.valueOf((int) java.lang.Character.toUpperCase(ch)));
            same("isUpperCase " + c, String.valueOf(hostcopy.Character.isUpperCase(ch)),
                    String.valueOf(java.lang.Character.isUpperCase(ch)));
            same("isLowerCase " + c, String.valueOf(hostcopy.Character.isLowerCase(ch)),
                    String.valueOf(java.lang.Character.isLowerCase(ch)));
        }
        System.out.println("WrapperDiff: " + failures + " differences");
        if (failures != 0) {
            System.exit(1);
        }
    }
}
