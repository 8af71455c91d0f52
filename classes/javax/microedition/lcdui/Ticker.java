package javax.microedition.lcdui;

/** A line of text that runs across the top of a screen. */
public class Ticker {
    private String text;

    public Ticker(String str) {
        setString(str);
    }

    public void setString(String str) {
        if (str == null) {
            throw new NullPointerException();
        }
        synchronized (Display.LCDUILock) {
            text = str;
        }
    }

    public String getString() {
        return text;
    }
}
