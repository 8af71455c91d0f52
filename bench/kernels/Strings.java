/** String building: a StringBuffer filled with numbers and characters, then read back. */
final class Strings {
    static int run(int repeats) {
        int total = 0;
        for (int r = 0; r < repeats; r++) {
            StringBuffer b = new StringBuffer();
            for (int i = 0; i < 2000; i++) {
                b.append(i * 7919).append(',').append('x');
            }
            String s = b.toString();
            total += s.length();
            for (int i = 0; i < s.length(); i += 3) {
                total += s.charAt(i);
            }
        }
        return total;
    }
}
