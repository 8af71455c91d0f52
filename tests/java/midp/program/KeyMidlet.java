import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.midlet.MIDlet;

/** A MIDlet that prints each life-cycle call and each command it receives. */
public class KeyMidlet extends MIDlet implements CommandListener {
    private final Alert screen = new Alert("keys");
    private final Command exit = new Command("Exit", Command.EXIT, 1);

    public KeyMidlet() {
        screen.addCommand(exit);
        screen.setCommandListener(this);
    }

    protected void startApp() {
        System.out.println("startApp");
        Display.getDisplay(this).setCurrent(screen);
    }

    protected void pauseApp() {
        System.out.println("pauseApp");
    }

    protected void destroyApp(boolean unconditional) {
        System.out.println("destroyApp " + unconditional);
    }

    public void commandAction(Command c, Displayable d) {
        System.out.println("command " + c.getLabel() + " on " + d.getTitle());
        if (c == exit) {
            notifyDestroyed();
        }
    }
}
