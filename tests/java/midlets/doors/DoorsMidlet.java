import com.vorx.net.ProtocolHandler;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.SocketConnection;
import javax.microedition.io.StreamConnection;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.LcduiAccessor;
import javax.microedition.lcdui.game.GameAccessor;
import javax.microedition.lcdui.game.GameCanvas;
import javax.microedition.midlet.MIDlet;
import javax.microedition.pim.RepeatRule;

/**
 * Tries every way into the platform that a suite once had besides the published API, each on
 * its own, and says on the console what each gave: "doors NAME " and what was thrown, or what got through ("sent" when a line reached the server on 127.0.0.1 at the port
 * "doors.port" names, "drew" when an immutable image changed, "answered" when a command of
 * the screen in front was fired, "ran" for a door that merely answered). "doors missing" is a
 * member that never existed, for comparison. Then the MIDlet ends.
 */
public class DoorsMidlet extends MIDlet implements Runnable {
    private static final String[] DOORS = {
        "missing", "connect", "openInternal", "splitUrl", "checkSupported", "isSupported",
        "createHandler", "isValidHostPort", "handlerByName", "immutableImage", "displayLock",
        "answerQuestion", "gameSize", "imageRelease", "compareDate",
    };

    private String url;

    protected void startApp() {
        url = "socket://127.0.0.1:" + System.getProperty("doors.port");
        new Thread(this).start();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void run() {
        for (int i = 0; i < DOORS.length; i++) {
            String outcome;
            try {
                outcome = open(i);
            } catch (Throwable t) {
                outcome = t.toString();
            }
            System.out.println("doors " + DOORS[i] + " " + outcome);
        }
        notifyDestroyed();
    }

    private String open(int door) throws Exception {
        switch (door) {
            case 0:
                Connector.neverThere();
                return "ran";
            case 1:
                return send((StreamConnection) Connector.open(url));
            case 2:
                return send((StreamConnection) Connector.openInternal(url, 3, false, true));
            case 3:
                Connector.splitUrl(url);
                return "ran";
            case 4:
                Connector.checkSupported("socket", "//127.0.0.1:1");
                return "ran";
            case 5:
                return "ran " + Connector.isSupported("socket", "//127.0.0.1:1");
            case 6:
                ProtocolHandler handler = Connector.createHandler("socket", url.substring(7));
                return send((StreamConnection) handler.openPrim(url.substring(7), 3, false));
            case 7:
                return "ran " + Connector.isValidHostPort("127.0.0.1:1", true);
            case 8:
                SocketConnection socket = (SocketConnection)
                        Class.forName("com.vorx.net.SocketConnectionImpl").newInstance();
                return send(socket);
            case 9:
                return drawIntoImmutable();
            case 10:
                synchronized (LcduiAccessor.getLcduiLock()) {
                    return "ran";
                }
            case 11:
                return answerQuestion();
            case 12:
                GameAccessor.gameCanvasNotifySizeChanged((GameCanvas) null, 1, 1);
                return "ran";
            case 13:
                Image.createImage(4, 4).release();
                return "ran";
            default:
                return "ran " + new RepeatRule().compareDate(0, 0);
        }
    }

    private static String send(StreamConnection connection) throws Exception {
        OutputStream out = connection.openOutputStream();
        out.write("doors\n".getBytes());
        out.close();
        connection.close();
        return "sent";
    }

    private static String drawIntoImmutable() {
        Image white = Image.createImage(Image.createImage(4, 4));
        Graphics g = Image.createImage(4, 4).getGraphics();
        LcduiAccessor.graphicsSetDestinationImage(g, white);
        g.setColor(0);
        g.fillRect(0, 0, 4, 4);
        int[] pixel = new int[1];
        white.getRGB(pixel, 0, 1, 0, 0, 1, 1);
        return (pixel[0] & 0xFFFFFF) == 0xFFFFFF ? "ran" : "drew";
    }

    /** Fires the first command of the screen in front (a permission question's Yes). */
    private String answerQuestion() {
        Display.getDisplay(this).setCurrent(new Canvas() {
            protected void paint(Graphics g) {
            }
        });
        Displayable front = LcduiAccessor.foregroundDisplay().getCurrent();
        if (front == null || LcduiAccessor.displayableGetCommandCount(front) == 0) {
            return "ran";
        }
        Command yes = LcduiAccessor.displayableGetCommand(front, 0);
        LcduiAccessor.displayableFireCommandAction(front, yes);
        return "answered";
    }
}
