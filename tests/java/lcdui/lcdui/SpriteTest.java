package lcdui;

import harness.Check;
import harness.Failure;
import harness.Test;
import java.util.Random;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.Sprite;

/** Sprites: frames, the reference pixel under every transform, collisions. */
public class SpriteTest implements Test {
    public void run() {
        referencePixel();
        frames();
        rectangleCollisions();
        pixelCollisions();
        refusals();
    }

    /** Where frame point (px, py) lands in a transformed w x h frame, by the transforms' definition. */
    static int[] landing(int px, int py, int w, int h, int t) {
        int dw = t >= 4 ? h : w, dh = t >= 4 ? w : h;
        for (int j = 0; j < dh; j++) {
            for (int i = 0; i < dw; i++) {
                int u, v;
                switch (t) {
                    case 0: u = i; v = j; break;
                    case 1: u = i; v = h - 1 - j; break;
                    case 2: u = w - 1 - i; v = j; break;
                    case 3: u = w - 1 - i; v = h - 1 - j; break;
                    case 4: u = j; v = i; break;
                    case 5: u = j; v = h - 1 - i; break;
                    case 6: u = w - 1 - j; v = i; break;
                    default: u = w - 1 - j; v = h - 1 - i; break;
                }
                if (u == px && v == py) {
                    return new int[] {i, j};
                }
            }
        }
        return null;
    }

    private void referencePixel() {
        int[] argb = new int[10 * 20];
        for (int i = 0; i < argb.length; i++) {
            argb[i] = 0xFF0000F8;
        }
        argb[5 * 10 + 3] = 0xFFF80000;
        Image frame = Image.createRGBImage(argb, 10, 20, false);
        Sprite sprite = new Sprite(frame);
        sprite.defineReferencePixel(3, 5);
        sprite.setRefPixelPosition(50, 60);
        int[] order = {5, 0, 7, 2, 4, 1, 6, 3, 0};
        for (int k = 0; k < order.length; k++) {
            int t = order[k];
            sprite.setTransform(t);
            int[] at = landing(3, 5, 10, 20, t);
            String what = "transform " + t;
            Check.equal(what + " keeps the reference pixel x", 50, sprite.getRefPixelX());
            Check.equal(what + " and y", 60, sprite.getRefPixelY());
            Check.equal(what + " x", 50 - at[0], sprite.getX());
            Check.equal(what + " y", 60 - at[1], sprite.getY());
            Check.equal(what + " width", t >= 4 ? 20 : 10, sprite.getWidth());
            Check.equal(what + " height", t >= 4 ? 10 : 20, sprite.getHeight());
            Image canvas = Image.createImage(100, 100);
            sprite.paint(canvas.getGraphics());
            int[] pixel = new int[1];
            canvas.getRGB(pixel, 0, 1, 50, 60, 1, 1);
            Check.equal(what + " paints the reference pixel where it is", 0xFFF80000, pixel[0]);
        }
        Sprite copy = new Sprite(sprite);
        Check.equal("a copy keeps the reference pixel", 50, copy.getRefPixelX());
        Check.equal("and the transform's size", sprite.getWidth(), copy.getWidth());
    }

    private void frames() {
        // Six 2 x 2 frames cut row by row from a 6 x 4 image, each its own colour.
        int[] argb = new int[24];
        for (int y = 0; y < 4; y++) {
            for (int x = 0; x < 6; x++) {
                argb[y * 6 + x] = 0xFF000000 | ((y / 2) * 3 + x / 2) * 32 << 16;
            }
        }
        final Sprite s = new Sprite(Image.createRGBImage(argb, 6, 4, false), 2, 2);
        Check.equal("raw frames", 6, s.getRawFrameCount());
        for (int f = 0; f < 6; f++) {
            s.setFrame(f);
            Image canvas = Image.createImage(2, 2);
            s.paint(canvas.getGraphics());
            Check.equal("frame " + f + " colour", 0xFF000000 | (f * 32) << 16, Pixels.of(canvas)[3]);
        }
        s.setFrameSequence(new int[] {4, 1, 5});
        Check.equal("custom sequence length", 3, s.getFrameSequenceLength());
        s.nextFrame();
        s.nextFrame();
        s.nextFrame();
        Check.equal("three steps through three frames", 0, s.getFrame());
        s.prevFrame();
        Check.equal("prevFrame from 0", 2, s.getFrame());
        s.setFrameSequence(null);
        Check.equal("null restores the default sequence", 6, s.getFrameSequenceLength());
        Object[][] refusals = {
            {"java.lang.IndexOutOfBoundsException", new Failure() {
                public void run() { s.setFrame(6); } }},
            {"java.lang.ArrayIndexOutOfBoundsException", new Failure() {
                public void run() { s.setFrameSequence(new int[] {0, 6}); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { s.setFrameSequence(new int[0]); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { new Sprite(Image.createImage(6, 4), 4, 2); } }},
            {"java.lang.NullPointerException", new Failure() {
                public void run() { new Sprite((Image) null, 2, 2); } }},
        };
        for (int i = 0; i < refusals.length; i++) {
            Check.equal("frame refusal " + i, refusals[i][0], ((Failure) refusals[i][1]).thrown());
        }
        s.setImage(Image.createImage(4, 2), 2, 2);
        Check.equal("fewer frames: the default sequence of the new ones", 2,
                s.getFrameSequenceLength());
    }

    private void rectangleCollisions() {
        Image block = Image.createImage(10, 10);
        Sprite a = new Sprite(block), b = new Sprite(block);
        a.setPosition(0, 0);
        b.setPosition(10, 0);
        Check.that(!a.collidesWith(b, false), "touching edges do not collide");
        b.setPosition(9, 9);
        Check.that(a.collidesWith(b, false), "one pixel of overlap collides");
        b.defineCollisionRectangle(2, 2, 5, 5);
        Check.that(!a.collidesWith(b, false), "a collision rectangle moved away");
        b.setVisible(false);
        b.defineCollisionRectangle(0, 0, 10, 10);
        Check.that(!a.collidesWith(b, false), "an invisible sprite never collides");
        Check.that(a.collidesWith(block, 5, 5, false), "with an image");
        Check.that(!a.collidesWith(block, 10, 5, false), "not with one beside it");
    }

    /** The alpha grid of a sprite in painter coordinates, made through Image.createImage. */
    private static int[] painted(Image frames, int fw, int fh, int frame, int t) {
        int across = frames.getWidth() / fw;
        return Pixels.of(Image.createImage(frames, frame % across * fw, frame / across * fh, fw, fh, t));
    }

    private void pixelCollisions() {
        Random random = new Random(7);
        int mismatches = 0, asymmetric = 0, hits = 0;
        for (int round = 0; round < 150; round++) {
            int fw = 2 + random.nextInt(6), fh = 2 + random.nextInt(6);
            Image[] images = new Image[2];
            Sprite[] sprites = new Sprite[2];
            int[][] grids = new int[2][];
            for (int k = 0; k < 2; k++) {
                int[] argb = new int[fw * 2 * fh];
                for (int i = 0; i < argb.length; i++) {
                    argb[i] = random.nextInt(3) == 0 ? 0x40FFFFFF : 0x00FFFFFF;
                }
                images[k] = Image.createRGBImage(argb, fw * 2, fh, true);
                sprites[k] = new Sprite(images[k], fw, fh);
                int t = random.nextInt(8), frame = random.nextInt(2);
                sprites[k].setFrame(frame);
                sprites[k].setTransform(t);
                sprites[k].setPosition(random.nextInt(8), random.nextInt(8));
                grids[k] = painted(images[k], fw, fh, frame, t);
            }
            boolean expected = false;
            for (int y = 0; y < 20 && !expected; y++) {
                for (int x = 0; x < 20 && !expected; x++) {
                    boolean both = true;
                    for (int k = 0; k < 2; k++) {
                        Sprite s = sprites[k];
                        int lx = x - s.getX(), ly = y - s.getY();
                        both &= lx >= 0 && ly >= 0 && lx < s.getWidth() && ly < s.getHeight()
                                && (grids[k][ly * s.getWidth() + lx] >>> 24) != 0;
                    }
                    expected = both;
                }
            }
            boolean ab = sprites[0].collidesWith(sprites[1], true);
            boolean ba = sprites[1].collidesWith(sprites[0], true);
            if (ab != expected) {
                mismatches++;
            }
            if (ab != ba) {
                asymmetric++;
            }
            if (expected) {
                hits++;
            }
            boolean withImage = sprites[0].collidesWith(
                    Image.createImage(images[1], (sprites[1].getFrame() % 2) * fw, 0, fw, fh, 0),
                    sprites[0].getX(), sprites[0].getY(), true);
            if (sprites[0].getWidth() == fw && withImage != collidesUntransformed(grids[0],
                    painted(images[1], fw, fh, sprites[1].getFrame(), 0), fw, fh)) {
                mismatches++;
            }
        }
        Check.equal("pixel collisions against the painted alphas", 0, mismatches);
        Check.equal("pixel collisions that are not symmetric", 0, asymmetric);
        Check.that(hits > 10 && hits < 140, "the rounds mix hits and misses: " + hits);
    }

    /** Whether two grids of the same w x h size share a position where both alphas are nonzero. */
    private static boolean collidesUntransformed(int[] a, int[] b, int w, int h) {
        for (int i = 0; i < w * h; i++) {
            if ((a[i] >>> 24) != 0 && (b[i] >>> 24) != 0) {
                return true;
            }
        }
        return false;
    }

    private void refusals() {
        final Sprite s = new Sprite(Image.createImage(4, 4));
        Object[][] cases = {
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { s.setTransform(8); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { s.defineCollisionRectangle(0, 0, -1, 2); } }},
            {"java.lang.NullPointerException", new Failure() {
                public void run() { s.paint(null); } }},
            {"java.lang.NullPointerException", new Failure() {
                public void run() { new Sprite((Sprite) null); } }},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal("sprite refusal " + i, cases[i][0], ((Failure) cases[i][1]).thrown());
        }
    }
}
