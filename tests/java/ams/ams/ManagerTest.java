package ams;

import com.vorx.ams.AmsCanvas;
import com.vorx.ams.screens.Manager;
import com.vorx.ams.registry.SelectorEntry;
import harness.Check;
import harness.Test;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** The manager's display order of entries and the splash canvas's reduction of pictures. */
public final class ManagerTest implements Test {
    public void run() throws Throwable {
        displayOrder();
        pictureReduction();
    }

    private static SelectorEntry entry(int kind, String name, SelectorEntry parent) {
        SelectorEntry e = new SelectorEntry(kind, name);
        e.parent = parent;
        return e;
    }

    /**
     * A preinstalled folder first, then the other folders by name, then suites by name
     * without regard to case, each followed at once by its MIDlets in their own order, even
     * when a MIDlet's own name would sort elsewhere.
     */
    private void displayOrder() {
        SelectorEntry root = new SelectorEntry(SelectorEntry.FOLDER, "root");
        SelectorEntry games = entry(SelectorEntry.FOLDER, "games", root);
        SelectorEntry tools = entry(SelectorEntry.FOLDER, "Tools", root);
        SelectorEntry operator = entry(SelectorEntry.FOLDER, "zz operator", root);
        operator.preinstalled = true;
        SelectorEntry chess = entry(SelectorEntry.SUITE, "chess", root);
        SelectorEntry board = entry(SelectorEntry.SUITE, "Board", root);
        SelectorEntry zebra = entry(SelectorEntry.MIDLET, "Zebra", board);
        SelectorEntry apple = entry(SelectorEntry.MIDLET, "apple", board);
        SelectorEntry[] rows = {chess, zebra, tools, board, apple, games, operator};
        Manager.sortEntries(rows);
        SelectorEntry[] expected = {operator, games, tools, board, apple, zebra, chess};
        for (int i = 0; i < expected.length; i++) {
            Check.equal("row " + i, expected[i].name, rows[i].name);
        }
        Check.equal("typed name cleaned", "a b  c",
                com.vorx.ams.screens.EntryOperations.cleanName("\t a\tb\r\nc \n"));
    }

    /**
     * A picture taller than the screen is reduced to its height, aspect kept, by nearest
     * neighbour: column x takes source column x * w / new width, row y source row
     * y * h / new height. One no taller stays the same object.
     */
    private void pictureReduction() {
        Image picture = Image.createImage(8, 40);
        Graphics g = picture.getGraphics();
        for (int y = 0; y < 40; y++) {
            for (int x = 0; x < 8; x++) {
                g.setColor((x * 16) << 16 | (y * 6));
                g.fillRect(x, y, 1, 1);
            }
        }
        Check.that(AmsCanvas.scaleToHeight(picture, 40) == picture, "no reduction at the height");
        Image reduced = AmsCanvas.scaleToHeight(picture, 10);
        Check.equal("width", 2, reduced.getWidth());
        Check.equal("height", 10, reduced.getHeight());
        int[] got = new int[20];
        reduced.getRGB(got, 0, 2, 0, 0, 2, 10);
        int[] source = new int[8 * 40];
        picture.getRGB(source, 0, 8, 0, 0, 8, 40);
        for (int y = 0; y < 10; y++) {
            for (int x = 0; x < 2; x++) {
                Check.equal("pixel " + x + "," + y, source[(y * 4) * 8 + x * 4],
                        got[y * 2 + x]);
            }
        }
    }
}
