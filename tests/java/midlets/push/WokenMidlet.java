import javax.microedition.io.PushRegistry;
import javax.microedition.midlet.MIDlet;

/** Started by a push: says which of its suite's connections have input waiting, and ends. */
public class WokenMidlet extends MIDlet {
    protected void startApp() {
        String[] waiting = PushRegistry.listConnections(true);
        StringBuffer text = new StringBuffer("woken");
        for (int i = 0; i < waiting.length; i++) {
            text.append(' ').append(waiting[i]);
        }
        System.out.println(text.toString());
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
