package lcdui;

import com.nokia.mid.ui.DirectGraphics;
import com.nokia.mid.ui.DirectUtils;
import harness.Check;
import harness.Test;
import java.util.Random;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * The drawing natives take coordinates, sizes, offsets, scan lengths and arrays from class
 * code: twenty thousand calls with extreme and random arguments may only end normally or in
 * the exceptions their methods document (any other outcome, a crash included, fails).
 */
public class RandomCallsTest implements Test {
    private static final int[] EDGES = {0, 1, -1, 2, 7, 31, 32, 33, 255, 32767, 32768, 65535,
        65536, Integer.MAX_VALUE, Integer.MIN_VALUE, Integer.MAX_VALUE - 1, Integer.MIN_VALUE + 1,
        -32768, -65536, 1 << 20};

    private Random random = new Random(11);

    private int value() {
        switch (random.nextInt(3)) {
            case 0: return EDGES[random.nextInt(EDGES.length)];
            case 1: return random.nextInt(40) - 10;
            default: return random.nextInt();
        }
    }

    public void run() {
        Image target = Image.createImage(37, 23);
        Graphics g = target.getGraphics();
        DirectGraphics dg = DirectUtils.getDirectGraphics(g);
        Image source = Image.createRGBImage(ImageTest.pattern(9, 7), 9, 7, true);
        int[] ints = new int[64];
        short[] shorts = new short[64];
        byte[] bytes = new byte[16];
        char[] chars = "random text".toCharArray();
        int unexpected = 0, completed = 0;
        for (int call = 0; call < 20000; call++) {
            int kind = random.nextInt(17);
            try {
                if (random.nextInt(4) == 0) {
                    g.translate(value(), value());
                    g.setClip(value(), value(), value(), value());
                }
                if (random.nextInt(8) == 0) {
                    g.translate(-g.getTranslateX(), -g.getTranslateY());
                    g.setClip(0, 0, 37, 23);
                }
                switch (kind) {
                    case 0: g.drawLine(value(), value(), value(), value()); break;
                    case 1: g.fillRect(value(), value(), value(), value()); break;
                    case 2: g.drawRoundRect(value(), value(), value(), value(), value(), value()); break;
                    case 3: g.fillArc(value(), value(), value(), value(), value(), value()); break;
                    case 4: g.fillTriangle(value(), value(), value(), value(), value(), value()); break;
                    case 5: g.drawSubstring("some text", value(), value(), value(), value(), value()); break;
                    case 6: g.drawChars(chars, value(), value(), value(), value(), value()); break;
                    case 7: g.drawRegion(source, value(), value(), value(), value(), value() & 7,
                            value(), value(), value()); break;
                    case 8: g.copyArea(value(), value(), value(), value(), value(), value(), value()); break;
                    case 9: g.drawRGB(ints, value(), value(), value(), value(), value(), value(),
                            random.nextInt(2) == 0); break;
                    case 10: source.getRGB(ints, value(), value(), value(), value(), value(), value()); break;
                    case 11: dg.drawPixels(shorts, random.nextInt(2) == 0, value(), value(), value(),
                            value(), value(), value(), 0, 4444); break;
                    case 12: dg.getPixels(shorts, value(), value(), value(), value(), value(), value(), 565); break;
                    case 13: dg.fillPolygon(ints, value(), ints, value(), value(), 0xFF000000 | value()); break;
                    case 14: dg.drawPixels(bytes, bytes, value(), value(), value(), value(), value(),
                            value(), 0, random.nextInt(2) == 0 ? 1 : -1); break;
                    case 15: Image.createImage(source, value(), value(), value(), value(), value() & 7); break;
                    default: g.drawImage(source, value(), value(), value()); break;
                }
                completed++;
            } catch (IllegalArgumentException e) {
            } catch (IndexOutOfBoundsException e) {
            } catch (OutOfMemoryError e) {
            } catch (Throwable t) {
                if (unexpected++ < 5) {
                    Check.fail("call kind " + kind + " threw " + t.getClass().getName());
                }
            }
        }
        Check.equal("unexpected outcomes", 0, unexpected);
        Check.that(completed > 5000, "calls that ended normally: " + completed);
    }
}
