package ends;

/**
 * The UTF-16 units of each argument, of the property ends.text and of the property whose key
 * ends in a four-byte character, in hex, and whether a key cut at U+0000 is one; then main
 * returns.
 */
public final class Units {
    private Units() {
    }

    private static String units(String text) {
        if (text == null) {
            return "null";
        }
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            out.append(i == 0 ? "" : " ").append(Integer.toHexString(text.charAt(i)));
        }
        return out.toString();
    }

    public static void main(String[] args) {
        for (int i = 0; i < args.length; i++) {
            System.out.println("argument " + i + ": " + units(args[i]));
        }
        System.out.println("property: " + units(System.getProperty("ends.text")));
        System.out.println("keyed property: " + units(System.getProperty("ends.\uD83D\uDE00")));
        System.out.println("zero in the key: " + units(System.getProperty("ends.text\u0000")));
    }
}
