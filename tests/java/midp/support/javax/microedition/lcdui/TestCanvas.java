package javax.microedition.lcdui;

/**
 * A canvas for tests: it logs its callbacks, and its paint logs the clip and state it was
 * handed, then draws with whatever it is told to, or throws after changing that state.
 */
public class TestCanvas extends Canvas {
    public final StringBuffer log = new StringBuffer();
    public boolean throwInPaint;
    public int fill = -1;

    public TestCanvas(String title) {
        setTitle(title);
    }

    public String take() {
        String text = log.toString();
        log.setLength(0);
        return text;
    }

    protected void paint(Graphics g) {
        log.append("paint ").append(g.getClipX()).append(' ').append(g.getClipY()).append(' ')
                .append(g.getClipWidth()).append(' ').append(g.getClipHeight())
                .append(isPainting() ? " painting" : "").append(" colour ")
                .append(Integer.toHexString(g.getColor())).append('\n');
        if (fill >= 0) {
            g.setColor(fill);
            g.fillRect(0, 0, getWidth(), getHeight());
        }
        if (throwInPaint) {
            g.translate(5, 5);
            g.setColor(0xFF0000);
            g.setStrokeStyle(Graphics.DOTTED);
            g.clipRect(0, 0, 1, 1);
            throw new RuntimeException("boom");
        }
    }

    protected void keyPressed(int keyCode) {
        log.append("pressed ").append(keyCode).append('\n');
    }

    protected void keyReleased(int keyCode) {
        log.append("released ").append(keyCode).append('\n');
    }

    protected void keyRepeated(int keyCode) {
        log.append("repeated ").append(keyCode).append('\n');
    }

    protected void showNotify() {
        log.append("showNotify\n");
    }

    protected void hideNotify() {
        log.append("hideNotify\n");
    }
}
