package lcdui;

import harness.Check;
import harness.Failure;
import harness.Test;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;

/** Tiled layers with animated tiles, their collisions with sprites, and the layer manager. */
public class TiledLayerTest implements Test {
    /** Three 2 x 2 tiles in a row: red, green, blue. */
    static Image tiles() {
        int[] argb = new int[6 * 2];
        int[] colours = {0xFFF80000, 0xFF00FC00, 0xFF0000F8};
        for (int i = 0; i < argb.length; i++) {
            argb[i] = colours[(i % 6) / 2];
        }
        return Image.createRGBImage(argb, 6, 2, false);
    }

    public void run() {
        animation();
        refusals();
        collisions();
        manager();
    }

    private void animation() {
        TiledLayer layer = new TiledLayer(4, 2, tiles(), 2, 2);
        Check.equal("width", 8, layer.getWidth());
        Check.equal("height", 4, layer.getHeight());
        for (int k = 1; k <= 5; k++) {
            Check.equal("animated tile " + k, -k, layer.createAnimatedTile(k % 4));
        }
        Check.equal("the fifth keeps its tile", 1, layer.getAnimatedTile(-5));
        layer.setCell(0, 0, 1);
        layer.setCell(3, 1, -2);
        layer.fillCells(1, 0, 2, 1, 3);
        layer.setPosition(1, 1);
        Image canvas = Image.createImage(10, 6);
        layer.paint(canvas.getGraphics());
        int[] got = Pixels.of(canvas);
        Check.equal("cell 0,0 shows tile 1", 0xFFF80000, got[1 * 10 + 1]);
        Check.equal("filled cell 2,0 shows tile 3", 0xFF0000F8, got[2 * 10 + 5]);
        Check.equal("animated cell 3,1 shows tile 2", 0xFF00FC00, got[4 * 10 + 8]);
        Check.equal("an empty cell shows nothing", Pixels.WHITE, got[4 * 10 + 2]);
        layer.setAnimatedTile(-2, 1);
        layer.paint(canvas.getGraphics());
        Check.equal("the animated cell follows its tile", 0xFFF80000, Pixels.of(canvas)[4 * 10 + 8]);
        Graphics clipped = canvas.getGraphics();
        clipped.setColor(0xFFFFFF);
        clipped.fillRect(0, 0, 10, 6);
        clipped.setClip(0, 0, 4, 6);
        layer.paint(clipped);
        got = Pixels.of(canvas);
        Check.equal("cells beyond the clip are not drawn", Pixels.WHITE, got[2 * 10 + 5]);
        layer.setStaticTileSet(Image.createImage(2, 2), 2, 2);
        Check.equal("fewer static tiles clear the cells", 0, layer.getCell(0, 0));
    }

    private void refusals() {
        final TiledLayer layer = new TiledLayer(3, 3, tiles(), 2, 2);
        layer.createAnimatedTile(0);
        Object[][] cases = {
            {"java.lang.IndexOutOfBoundsException", new Failure() {
                public void run() { layer.createAnimatedTile(4); } }},
            {"java.lang.IndexOutOfBoundsException", new Failure() {
                public void run() { layer.setCell(0, 0, -2); } }},
            {"java.lang.IndexOutOfBoundsException", new Failure() {
                public void run() { layer.setCell(3, 0, 1); } }},
            {"java.lang.IndexOutOfBoundsException", new Failure() {
                public void run() { layer.getAnimatedTile(0); } }},
            {"java.lang.IndexOutOfBoundsException", new Failure() {
                public void run() { layer.setAnimatedTile(Integer.MIN_VALUE, 1); } }},
            {"java.lang.IndexOutOfBoundsException", new Failure() {
                public void run() { layer.fillCells(1, 1, 3, 1, 1); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { layer.fillCells(0, 0, -1, 1, 1); } }},
            {"java.lang.NullPointerException", new Failure() {
                public void run() { new TiledLayer(2, 2, null, 2, 2); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { new TiledLayer(2, 2, tiles(), 4, 2); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { new TiledLayer(0, 2, tiles(), 2, 2); } }},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal("tiled layer refusal " + i, cases[i][0], ((Failure) cases[i][1]).thrown());
        }
    }

    private void collisions() {
        TiledLayer layer = new TiledLayer(4, 4, tiles(), 2, 2);
        layer.setCell(2, 2, 1);
        int[] dot = new int[16];
        dot[0] = 0xFF000000;
        Sprite sprite = new Sprite(Image.createRGBImage(dot, 4, 4, true));
        sprite.setPosition(0, 0);
        Check.that(!sprite.collidesWith(layer, false), "over empty cells");
        sprite.setPosition(1, 1);
        Check.that(sprite.collidesWith(layer, false), "its rectangle reaches cell 2,2");
        Check.that(!sprite.collidesWith(layer, true), "but its one solid pixel does not");
        sprite.setPosition(4, 5);
        Check.that(sprite.collidesWith(layer, true), "until the solid pixel lies on the tile");
        layer.setVisible(false);
        Check.that(!sprite.collidesWith(layer, false), "an invisible layer never collides");
    }

    private void manager() {
        final LayerManager m = new LayerManager();
        Image red = Image.createRGBImage(new int[] {0xFFF80000}, 1, 1, false);
        Image blue = Image.createRGBImage(new int[] {0xFF0000F8}, 1, 1, false);
        Sprite a = new Sprite(red), b = new Sprite(blue), c = new Sprite(red);
        m.append(a);
        m.append(b);
        m.insert(c, 0);
        m.append(a);
        Check.equal("size", 3, m.getSize());
        Check.that(m.getLayerAt(0) == c && m.getLayerAt(1) == b && m.getLayerAt(2) == a,
                "append moves a managed layer to the end");
        final Sprite managed = a;
        Check.equal("insert of a managed layer at count", "java.lang.IndexOutOfBoundsException",
                new Failure() {
                    public void run() {
                        m.insert(managed, 3);
                    }
                }.thrown());
        m.remove(c);
        m.remove(c);
        Check.equal("remove", 2, m.getSize());
        for (int i = 0; i < 5; i++) {
            m.append(new Sprite(red));
        }
        Check.equal("the array grows", 7, m.getSize());
        for (int i = 6; i >= 2; i--) {
            m.remove(m.getLayerAt(i));
        }
        // b (index 0) over a, both at 2, 2; the view window starts at 1, 1 and is drawn at 5, 5.
        a.setPosition(2, 2);
        b.setPosition(2, 2);
        m.setViewWindow(1, 1, 4, 4);
        Image canvas = Image.createImage(12, 12);
        Graphics g = canvas.getGraphics();
        g.setClip(1, 1, 10, 10);
        m.paint(g, 5, 5);
        int[] got = Pixels.of(canvas);
        Check.equal("index 0 is on top, placed by the view window", 0xFF0000F8, got[6 * 12 + 6]);
        Check.equal("the clip comes back", 10, g.getClipWidth());
        Check.equal("and the translation", 0, g.getTranslateX());
        b.setVisible(false);
        m.paint(g, 5, 5);
        Check.equal("an invisible layer is not painted", 0xFFF80000, Pixels.of(canvas)[6 * 12 + 6]);
    }
}
