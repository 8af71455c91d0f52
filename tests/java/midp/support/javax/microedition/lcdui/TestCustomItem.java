package javax.microedition.lcdui;

/**
 * A custom item for tests: it logs its callbacks (synchronised, as they come on the event
 * thread), paints the colour it reads under its white start, answers traversals as told,
 * and can throw from its paint and its minimum width.
 */
public class TestCustomItem extends CustomItem {
    private final StringBuffer log = new StringBuffer();
    public boolean throwing;
    public boolean traverseAnswer;
    public int prefWidth = 80;
    public int prefHeight = 30;
    /** Run by the next size question once, as if another thread took the screen meanwhile. */
    public Runnable duringSizeQuestion;

    public TestCustomItem(String label) {
        super(label);
    }

    public synchronized String take() {
        String text = log.toString();
        log.setLength(0);
        return text;
    }

    private synchronized void add(String line) {
        log.append(line).append('\n');
    }

    public int modes() {
        return getInteractionModes();
    }

    public void askRepaint() {
        repaint();
    }

    public void askInvalidate() {
        invalidate();
    }

    protected int getMinContentWidth() {
        if (throwing) {
            throw new RuntimeException("no width");
        }
        return 10;
    }

    protected int getMinContentHeight() {
        return 10;
    }

    protected int getPrefContentWidth(int height) {
        return prefWidth;
    }

    protected int getPrefContentHeight(int width) {
        Runnable meanwhile = duringSizeQuestion;
        duringSizeQuestion = null;
        if (meanwhile != null) {
            meanwhile.run();
        }
        return prefHeight;
    }

    protected void paint(Graphics g, int w, int h) {
        add("paint " + w + "x" + h + " colour " + Integer.toHexString(g.getColor()));
        if (throwing) {
            throw new RuntimeException("boom");
        }
        g.setColor(0x0000FF);
        g.fillRect(0, 0, w / 2, h);
    }

    protected boolean traverse(int dir, int viewportWidth, int viewportHeight, int[] visRect) {
        add("traverse " + dir + " " + viewportWidth + "x" + viewportHeight + " " + visRect[2]
                + "x" + visRect[3]);
        return traverseAnswer;
    }

    protected void traverseOut() {
        add("traverseOut");
    }

    protected void showNotify() {
        add("showNotify");
    }

    protected void hideNotify() {
        add("hideNotify");
    }

    protected void sizeChanged(int w, int h) {
        add("size " + w + "x" + h);
    }

    protected void keyPressed(int keyCode) {
        add("pressed " + keyCode);
    }

    protected void keyRepeated(int keyCode) {
        add("repeated " + keyCode);
    }

    protected void keyReleased(int keyCode) {
        add("released " + keyCode);
    }

    protected void pointerPressed(int x, int y) {
        add("pointerPressed " + x + " " + y);
    }

    protected void pointerDragged(int x, int y) {
        add("pointerDragged " + x + " " + y);
    }

    protected void pointerReleased(int x, int y) {
        add("pointerReleased " + x + " " + y);
    }
}
