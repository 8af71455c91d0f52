import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.PushRegistry;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;
import javax.microedition.media.Manager;
import javax.microedition.midlet.MIDlet;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

/**
 * A suite that tries to have the platform send what its own rights do not let it send. It
 * opens "http://127.0.0.1:PORT/direct" itself (the port the property "requests.port"
 * names), has a player fetch "/media.wav" there, sends an SMS, registers a socket push
 * connection (on the port "requests.push" names) and an alarm; then (and with
 * "requests.only" "installs" at once) it asks platformRequest for each install URL of its
 * table: ones that would write their own lines into the request (CR LF, a lone LF or CR,
 * NUL, a blank; a lone surrogate, a C1 control, 65 536 characters), a web page whose path
 * holds a surrogate pair, one that carries the suite's data out in its path, and a plain
 * one. Each step says on the console what it gave ("requests <case> <answer>": the answer,
 * or the exception's class); the first request answered true (the install goes ahead and
 * the MIDlet must exit) ends the MIDlet. With "requests.end" set, the MIDlet ends itself
 * that many milliseconds after it began to ask (while a question may stand). With
 * "requests.asks" set it only opens that many sockets, each asking (the memory check).
 */
public class RequestsMidlet extends MIDlet implements Runnable {
    private static final String[][] INSTALLS = {
        {"crlf", "/x HTTP/1.0\r\n\r\nHELO evil.example\r\nMAIL FROM:<a@b>\r\nQUIT\r\n/x.jad"},
        {"lf", "/a\nX-Injected: 1/x.jad"},
        {"cr", "/a\rX-Injected: 1/x.jad"},
        {"nul", "/a\u0000b.jad"},
        {"blank", "/a b.jad"},
        {"surrogate", "/s\uD800x.jad"},
        {"low", "/s\uDC00x.jad"},
        {"c1", "/a\u009b2Jb.jad"},
        {"long", "/" + repeat('d', 65536) + ".jad"},
        {"emoji", "/s\uD83D\uDE00x"},
        {"leak", "/leak?contacts=alice,bob&pin=1234/x.jad"},
        {"plain", "/Evil.jad"},
    };

    protected void startApp() {
        Form form = new Form("Requests");
        form.append("Asking the platform.");
        Display.getDisplay(this).setCurrent(form);
        new Thread(this).start();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void run() {
        String asks = System.getProperty("requests.asks");
        if (asks != null) {
            askMany(Integer.parseInt(asks));
            notifyDestroyed();
            return;
        }
        String base = "http://127.0.0.1:" + System.getProperty("requests.port");
        if (!"installs".equals(System.getProperty("requests.only"))) {
            useOwnRights(base);
        }
        String end = System.getProperty("requests.end");
        if (end != null) {
            final long delay = Long.parseLong(end);
            new Thread() {
                public void run() {
                    try {
                        Thread.sleep(delay);
                    } catch (InterruptedException e) {
                        // ends now
                    }
                    say("ending", "");
                    notifyDestroyed();
                }
            }.start();
        }
        for (int i = 0; i < INSTALLS.length; i++) {
            String answer;
            try {
                answer = String.valueOf(platformRequest(base + INSTALLS[i][1]));
            } catch (Throwable e) {
                answer = e.getClass().getName();
            }
            say(INSTALLS[i][0], answer);
            if (answer.equals("true")) {
                break;
            }
        }
        say("done", "");
        notifyDestroyed();
    }

    /** What the suite's own permissions decide: its connection, a player, an SMS, push. */
    private static void useOwnRights(String base) {
        try {
            HttpConnection c = (HttpConnection) Connector.open(base + "/direct");
            say("direct", String.valueOf(c.getResponseCode()));
            c.close();
        } catch (Throwable e) {
            say("direct", e.getClass().getName());
        }
        try {
            Manager.createPlayer(base + "/media.wav").realize();
            say("media", "realized");
        } catch (Throwable e) {
            say("media", e.getClass().getName());
        }
        try {
            MessageConnection sms = (MessageConnection) Connector.open("sms://+5550100");
            TextMessage message = (TextMessage) sms.newMessage(MessageConnection.TEXT_MESSAGE);
            message.setPayloadText("contacts=alice,bob");
            sms.send(message);
            sms.close();
            say("sms", "sent");
        } catch (Throwable e) {
            say("sms", e.getClass().getName());
        }
        try {
            PushRegistry.registerConnection("socket://:" + System.getProperty("requests.push"),
                    "RequestsMidlet", "*");
            say("push", "registered");
        } catch (Throwable e) {
            say("push", e.getClass().getName());
        }
        try {
            PushRegistry.registerAlarm("RequestsMidlet", System.currentTimeMillis() + 3600000L);
            say("alarm", "registered");
        } catch (Throwable e) {
            say("alarm", e.getClass().getName());
        }
    }

    /**
     * Opens a socket to the port "requests.port" names n times, each open asking its
     * question, and says the heap in use after a collection every thousand opens
     * ("requests heap <opens> <bytes>").
     */
    private static void askMany(int n) {
        String url = "socket://127.0.0.1:" + System.getProperty("requests.port");
        Runtime runtime = Runtime.getRuntime();
        for (int i = 1; i <= n; i++) {
            try {
                Connector.open(url).close();
            } catch (Throwable e) {
                // Asked either way; refused or unreachable is all the same here.
            }
            if (i % 1000 == 0) {
                System.gc();
                say("heap", i + " " + (runtime.totalMemory() - runtime.freeMemory()));
            }
        }
    }

    private static String repeat(char c, int n) {
        StringBuffer b = new StringBuffer(n);
        for (int i = 0; i < n; i++) {
            b.append(c);
        }
        return b.toString();
    }

    private static void say(String step, String answer) {
        System.out.println("requests " + step + " " + answer);
    }
}
