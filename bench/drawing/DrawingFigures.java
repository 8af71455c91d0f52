import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * Lines and strings drawn through Graphics into a 240 x 320 mutable image, as a game draws
 * them: prints "lines ms checksum" and "strings ms checksum" for the same work that
 * drawing_c.cpp does through the graphics core directly.
 */
public class DrawingFigures {
    static final int FRAMES = 200;
    static final int LINES = 200;
    static final int STRINGS = 16;

    public static void main(String[] args) {
        Image image = Image.createImage(240, 320);
        Graphics g = image.getGraphics();
        g.setFont(Font.getDefaultFont());
        long start = System.currentTimeMillis();
        for (int f = 0; f < FRAMES; f++) {
            g.setColor(f * 0x010203);
            for (int i = 0; i < LINES; i++) {
                int x = (i * 37 + f) % 240;
                int y = (i * 53 + f) % 320;
                g.drawLine(x, y, (x + i * 7) % 240, (y + i * 11) % 320);
            }
        }
        report("lines", start, image);
        String text = "The quick brown fox!";
        g.setColor(0xFFFFFF);
        g.drawString(text, 2, 0, Graphics.TOP | Graphics.LEFT); // the glyphs made once, untimed
        start = System.currentTimeMillis();
        for (int f = 0; f < FRAMES; f++) {
            g.setColor(f * 0x010203);
            for (int y = 0; y < STRINGS; y++) {
                g.drawString(text, 2, y * 19, Graphics.TOP | Graphics.LEFT);
            }
        }
        report("strings", start, image);
    }

    static void report(String name, long start, Image image) {
        long time = System.currentTimeMillis() - start;
        int[] row = new int[240];
        int sum = 0;
        for (int y = 0; y < 320; y += 7) {
            image.getRGB(row, 0, 240, 0, y, 240, 1);
            for (int x = 0; x < 240; x++) {
                sum = sum * 31 + row[x];
            }
        }
        System.out.println(name + " " + time + " ms " + sum);
    }
}
