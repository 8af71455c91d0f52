package lcdui;

import harness.Check;
import harness.Failure;
import harness.Test;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** Fonts made and shared, their widths, and where text puts its ink. */
public class TextTest implements Test {
    public void run() {
        fonts();
        widths();
        ink();
    }

    private void fonts() {
        Font small = Font.getFont(Font.FACE_PROPORTIONAL, Font.STYLE_BOLD | Font.STYLE_ITALIC,
                Font.SIZE_SMALL);
        Check.that(small == Font.getFont(Font.FACE_PROPORTIONAL,
                Font.STYLE_ITALIC | Font.STYLE_BOLD, Font.SIZE_SMALL), "one font per key");
        Check.that(Font.getFont(0, 0, 0) != Font.getDefaultFont(),
                "the default font is an object of its own");
        Check.that(Font.getFont(Font.FONT_INPUT_TEXT) == Font.getDefaultFont(), "input text font");
        Check.equal("face", Font.FACE_PROPORTIONAL, small.getFace());
        Check.equal("style", 3, small.getStyle());
        Check.equal("size", Font.SIZE_SMALL, small.getSize());
        Check.that(small.isBold() && small.isItalic() && !small.isUnderlined() && !small.isPlain(),
                "style bits");
        Check.that(small.getHeight() > small.getBaselinePosition() && small.getBaselinePosition() > 0,
                "height below the baseline");
        Check.that(Font.getFont(0, 0, Font.SIZE_LARGE).getHeight() > small.getHeight(),
                "large is taller than small");
        int[][] refused = {{0, 0, 4}, {1, 0, 0}, {0, 8, 0}, {32, -1, 16}};
        for (int i = 0; i < refused.length; i++) {
            final int[] r = refused[i];
            Check.equal("getFont(" + r[0] + ", " + r[1] + ", " + r[2] + ")",
                    "java.lang.IllegalArgumentException", new Failure() {
                        public void run() {
                            Font.getFont(r[0], r[1], r[2]);
                        }
                    }.thrown());
        }
        Check.equal("getFont(2)", "java.lang.IllegalArgumentException", new Failure() {
            public void run() {
                Font.getFont(2);
            }
        }.thrown());
    }

    private void widths() {
        final Font f = Font.getDefaultFont();
        Check.equal("empty string", 0, f.stringWidth(""));
        Check.equal("substring", f.stringWidth("ell"), f.substringWidth("Hello", 1, 3));
        char[] chars = {'x', 'H', 'e', 'l', 'y'};
        Check.equal("chars", f.stringWidth("Hel"), f.charsWidth(chars, 1, 3));
        Check.equal("one char", f.stringWidth("W"), f.charWidth('W'));
        Check.that(f.charWidth('W') > f.charWidth('i'), "proportional widths differ");
        Font mono = Font.getFont(Font.FACE_MONOSPACE, 0, 0);
        Check.equal("monospace widths are equal", mono.charWidth('W'), mono.charWidth('i'));
        Check.equal("and add up", 5 * mono.charWidth('m'), mono.stringWidth("iWm.,"));
        // Beyond the BMP: a surrogate pair is one character. U+20000 is in no font: one box,
        // as wide as a lone half; a range that cuts a pair keeps a lone half, one box.
        int box = f.charWidth('\uD83D');
        Check.equal("a lone low half", box, f.charWidth('\uDE00'));
        Check.equal("a pair no font has", box, f.stringWidth("\uD840\uDC00"));
        Check.equal("a pair drawn by the font", f.stringWidth("\uD83D\uDE00"),
                f.substringWidth("a\uD83D\uDE00b", 1, 2));
        Check.equal("a pair and its neighbours", f.charWidth('a') + f.stringWidth("\uD83D\uDE00")
                + f.charWidth('b'), f.stringWidth("a\uD83D\uDE00b"));
        Check.equal("a cut pair", f.charWidth('a') + box, f.substringWidth("a\uD83D\uDE00b", 0, 2));
        Check.equal("a cut pair's other half", box + f.charWidth('b'),
                f.charsWidth("a\uD83D\uDE00b".toCharArray(), 2, 2));
        Object[][] refused = {
            {"java.lang.StringIndexOutOfBoundsException", new Failure() {
                public void run() { f.substringWidth("abc", 2, 2); } }},
            {"java.lang.StringIndexOutOfBoundsException", new Failure() {
                public void run() { f.substringWidth("abc", -1, 1); } }},
            {"java.lang.ArrayIndexOutOfBoundsException", new Failure() {
                public void run() { f.charsWidth(new char[2], 1, 2); } }},
            {"java.lang.NullPointerException", new Failure() {
                public void run() { f.stringWidth(null); } }},
        };
        for (int i = 0; i < refused.length; i++) {
            Check.equal("width refusal " + i, refused[i][0], ((Failure) refused[i][1]).thrown());
        }
    }

    /** The pixels of text[offset, offset + length) drawn at 3, 2 on a 60 x 20 image. */
    private static int[] drawn(String text, int offset, int length) {
        Image image = Image.createImage(60, 20);
        image.getGraphics().drawSubstring(text, offset, length, 3, 2, 0);
        return Pixels.of(image);
    }

    private static int differing(int[] a, int[] b) {
        int n = 0;
        for (int i = 0; i < a.length; i++) {
            if (a[i] != b[i]) {
                n++;
            }
        }
        return n;
    }

    /** The ink's bounding box: left, top, right, bottom (inclusive), or null when none. */
    private static int[] inkBox(Image image) {
        int[] p = Pixels.of(image);
        int w = image.getWidth();
        int[] box = null;
        for (int i = 0; i < p.length; i++) {
            if (p[i] != Pixels.WHITE) {
                int x = i % w, y = i / w;
                if (box == null) {
                    box = new int[] {x, y, x, y};
                }
                box[0] = Math.min(box[0], x);
                box[1] = Math.min(box[1], y);
                box[2] = Math.max(box[2], x);
                box[3] = Math.max(box[3], y);
            }
        }
        return box;
    }

    private void ink() {
        Font f = Font.getDefaultFont();
        String text = "Hello, gW";
        int width = f.stringWidth(text);
        // anchor, x, y; then the box the ink must lie in: left, top, right, bottom (exclusive)
        int[][] cases = {
            {Graphics.TOP | Graphics.LEFT, 10, 5, 10, 5, 10 + width, 5 + f.getHeight()},
            {0, 10, 5, 10, 5, 10 + width, 5 + f.getHeight()},
            {Graphics.TOP | Graphics.RIGHT, 110, 5, 110 - width, 5, 110, 5 + f.getHeight()},
            {Graphics.BASELINE | Graphics.HCENTER, 60, 30, 60 - width, 30 - f.getBaselinePosition(),
                60 + width, 30 + f.getHeight() - f.getBaselinePosition()},
            {Graphics.BOTTOM | Graphics.LEFT, 4, 40, 4, 40 - f.getHeight(), 4 + width, 40},
        };
        for (int i = 0; i < cases.length; i++) {
            int[] c = cases[i];
            Image image = Image.createImage(120, 48);
            Graphics g = image.getGraphics();
            g.drawString(text, c[1], c[2], c[0]);
            int[] box = inkBox(image);
            Check.that(box != null, "case " + i + " draws ink");
            if (box != null) {
                Check.that(box[0] >= c[3] && box[1] >= c[4] && box[2] < c[5] && box[3] < c[6],
                        "case " + i + " ink " + box[0] + "," + box[1] + " to " + box[2] + ","
                                + box[3] + " inside " + c[3] + "," + c[4] + " to " + c[5] + ","
                                + c[6]);
            }
        }
        Image image = Image.createImage(120, 48);
        Graphics g = image.getGraphics();
        g.setClip(0, 0, 30, 48);
        g.translate(5, 0);
        g.drawString(text, 10, 5, 0);
        int[] box = inkBox(image);
        Check.that(box != null && box[2] < 30 && box[0] >= 15, "text stays inside the clip");

        Image a = Image.createImage(60, 20), b = Image.createImage(60, 20);
        a.getGraphics().drawSubstring("xyHelloz", 2, 5, 3, 2, 0);
        b.getGraphics().drawChars("Hello".toCharArray(), 0, 5, 3, 2, 0);
        int[] pa = Pixels.of(a), pb = Pixels.of(b);
        int wrong = 0;
        for (int i = 0; i < pa.length; i++) {
            if (pa[i] != pb[i]) {
                wrong++;
            }
        }
        Check.equal("a substring draws as the same chars", 0, wrong);
        // A pair no font has draws one box, the same as a lone half's; a pair the font has
        // draws the same from a substring as on its own.
        Check.equal("one box for a pair", 0, differing(drawn("\uD840\uDC00", 0, 2), drawn("\uDE00", 0, 1)));
        Check.equal("a pair from a substring", 0,
                differing(drawn("a\uD83D\uDE00b", 1, 2), drawn("\uD83D\uDE00", 0, 2)));

        final Graphics target = Image.createImage(10, 10).getGraphics();
        Object[][] refused = {
            {"java.lang.NullPointerException", new Failure() {
                public void run() { target.drawString(null, 0, 0, 0); } }},
            {"java.lang.StringIndexOutOfBoundsException", new Failure() {
                public void run() { target.drawSubstring("abc", 1, 3, 0, 0, 0); } }},
            {"java.lang.ArrayIndexOutOfBoundsException", new Failure() {
                public void run() { target.drawChars(new char[3], 2, 2, 0, 0, 0); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { target.drawChar('a', 0, 0, Graphics.VCENTER | Graphics.LEFT); } }},
        };
        for (int i = 0; i < refused.length; i++) {
            Check.equal("text refusal " + i, refused[i][0], ((Failure) refused[i][1]).thrown());
        }
    }
}
