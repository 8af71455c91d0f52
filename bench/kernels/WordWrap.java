/**
 * A game's text box: a paragraph broken into lines of a given pixel width with per-character
 * widths, words found with indexOf, lines built in a StringBuffer and read back with charAt.
 */
final class WordWrap {
    private static final String TEXT =
        "The harbour was quiet when the last ferry came in. Nobody on the quay looked up; "
        + "the gulls had long since given up on the fishing boats, and the only light left "
        + "burning was the one above the chandler's door. Mara tied her rope twice, counted "
        + "the crates, and found one more than the ledger said. It was small, wrapped in oil "
        + "cloth and heavier than it had any right to be. Inside lay a brass compass whose "
        + "needle pointed not north but straight at the lighthouse on the far side of the "
        + "bay, and it kept pointing there however she turned it in her cold hands.";

    static int run(int repeats) {
        int[] widths = new int[128];
        for (int c = 0; c < widths.length; c++) {
            widths[c] = 3 + (c * 7) % 5;
        }
        int space = widths[' '];
        int checksum = 0;
        StringBuffer line = new StringBuffer();
        for (int r = 0; r < repeats; r++) {
            for (int width = 60; width < 200; width += 2) {
                int n = TEXT.length();
                int lineWidth = 0;
                int lines = 0;
                for (int start = 0; start < n;) {
                    int end = TEXT.indexOf(' ', start);
                    if (end < 0) {
                        end = n;
                    }
                    int w = 0;
                    for (int i = start; i < end; i++) {
                        w += widths[TEXT.charAt(i)];
                    }
                    if (lineWidth > 0 && lineWidth + space + w > width) {
                        checksum += hash(line.toString());
                        lines++;
                        line.setLength(0);
                        lineWidth = 0;
                    }
                    if (lineWidth > 0) {
                        line.append(' ');
                        lineWidth += space;
                    }
                    for (int i = start; i < end; i++) {
                        line.append(TEXT.charAt(i));
                    }
                    lineWidth += w;
                    start = end + 1;
                }
                checksum += hash(line.toString()) + lines;
                line.setLength(0);
            }
        }
        return checksum;
    }

    private static int hash(String s) {
        int h = s.length();
        for (int i = 0; i < s.length(); i++) {
            h = 31 * h + s.charAt(i);
        }
        return h;
    }
}
