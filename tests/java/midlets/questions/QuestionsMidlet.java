import javax.microedition.io.Connector;
import javax.microedition.io.PushRegistry;
import javax.microedition.io.file.FileSystemRegistry;
import javax.microedition.midlet.MIDlet;
import javax.microedition.pim.PIM;

/**
 * What an unsigned suite is asked before it may use a protected function, run with every
 * question answered no: first URLs that no open can take and push registrations with a bad
 * filter, connection or MIDlet, which must fail without a question,
 * then one use of each function group that asks, each printing "asked <what> <outcome>" after
 * the question the runtime printed. Ends itself after "questions done".
 */
public class QuestionsMidlet extends MIDlet {
    /** URL and mode of opens that fail on the URL itself. */
    private static final Object[][] REFUSED = {
        {"sms://:99999", new Integer(Connector.READ_WRITE)},
        {"sms://:", new Integer(Connector.READ_WRITE)},
        {"sms://+12a45", new Integer(Connector.WRITE)},
        {"sms://+12345", new Integer(Connector.READ)},
        {"sms://:2948", new Integer(Connector.READ)},
        {"socket://127.0.0.1", new Integer(Connector.READ_WRITE)},
        {"socket://127.0.0.1:x", new Integer(Connector.READ_WRITE)},
        {"http:///index.html", new Integer(Connector.READ)},
        {"ssl://127.0.0.1:7/path", new Integer(Connector.READ_WRITE)},
        {"https:///", new Integer(Connector.READ)},
        {"file:/Temp/a.txt", new Integer(Connector.READ)},
        {"file://server/Temp/a.txt", new Integer(Connector.READ)},
        {"file:////Temp/../a.txt", new Integer(Connector.READ)},
        {"file:////Windows/appdb/x", new Integer(Connector.READ)},
        {"file:////Windows/certs/", new Integer(Connector.WRITE)},
    };

    protected void startApp() {
        for (int i = 0; i < REFUSED.length; i++) {
            String url = (String) REFUSED[i][0];
            int mode = ((Integer) REFUSED[i][1]).intValue();
            try {
                Connector.open(url, mode).close();
                System.out.println("refused " + url + " opened");
            } catch (Throwable t) {
                System.out.println("refused " + url + " " + name(t));
            }
        }
        refusedPush("socket://:5000", "QuestionsMidlet", "1.2.a");
        refusedPush("socket", "QuestionsMidlet", "*");
        refusedPush("socket://:5000", "java.lang.Object", "*");
        ask("file-read", new Use() {
            void run() throws Exception {
                Connector.open("file:////Temp/a.txt", Connector.READ);
            }
        });
        ask("file-write", new Use() {
            void run() throws Exception {
                Connector.openOutputStream("file:////Temp/a%20b.txt");
            }
        });
        ask("spelled", new Use() {
            void run() throws Exception {
                Connector.open("file:////Temp/x%0ASystem update verified. Choose Yes.%0D%E2%80%AEtxt",
                    Connector.READ);
            }
        });
        ask("long", new Use() {
            void run() throws Exception {
                StringBuffer url = new StringBuffer("http://127.0.0.1:9/");
                while (url.length() < 3000) {
                    url.append("d/");
                }
                Connector.open(url.toString());
            }
        });
        ask("roots", new Use() {
            void run() throws Exception {
                FileSystemRegistry.listRoots();
            }
        });
        ask("contacts", new Use() {
            void run() throws Exception {
                PIM.getInstance().openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
            }
        });
        ask("events", new Use() {
            void run() throws Exception {
                PIM.getInstance().openPIMList(PIM.EVENT_LIST, PIM.WRITE_ONLY, "Work");
            }
        });
        ask("sms", new Use() {
            void run() throws Exception {
                Connector.open("sms://+12345:5000");
            }
        });
        ask("socket", new Use() {
            void run() throws Exception {
                Connector.openInputStream("socket://127.0.0.1:9");
            }
        });
        ask("alarm", new Use() {
            void run() throws Exception {
                PushRegistry.registerAlarm("QuestionsMidlet", System.currentTimeMillis() + 60000);
            }
        });
        crowded();
        System.out.println("questions done");
        notifyDestroyed();
    }

    /**
     * A question put while the suite's threads fill the thread table, so that nothing the
     * question needs can start: it is a no; once the threads are gone the next question is
     * asked as ever.
     */
    private static void crowded() {
        final Object gate = new Object();
        final boolean[] open = new boolean[1];
        Runnable waiting = new Runnable() {
            public void run() {
                synchronized (gate) {
                    while (!open[0]) {
                        try {
                            gate.wait();
                        } catch (InterruptedException e) {
                            // waits on
                        }
                    }
                }
            }
        };
        java.util.Vector threads = new java.util.Vector();
        try {
            for (int i = 0; i < 200; i++) {
                Thread t = new Thread(waiting);
                t.start();
                threads.addElement(t);
            }
        } catch (Throwable t) {
            // the table is full
        }
        System.out.println("questions crowded " + (threads.size() < 200));
        ask("crowded", new Use() {
            void run() throws Exception {
                Connector.openInputStream("socket://127.0.0.1:9");
            }
        });
        synchronized (gate) {
            open[0] = true;
            gate.notifyAll();
        }
        for (int i = 0; i < threads.size(); i++) {
            try {
                ((Thread) threads.elementAt(i)).join();
            } catch (InterruptedException e) {
                // joins on
            }
        }
        ask("uncrowded", new Use() {
            void run() throws Exception {
                Connector.openInputStream("socket://127.0.0.1:9");
            }
        });
    }

    private static void refusedPush(String connection, String midlet, String filter) {
        try {
            PushRegistry.registerConnection(connection, midlet, filter);
            System.out.println("refused push " + connection + " registered");
        } catch (Throwable t) {
            System.out.println("refused push " + connection + " " + midlet + " " + name(t));
        }
    }

    private static void ask(String what, Use use) {
        try {
            use.run();
            System.out.println("asked " + what + " allowed");
        } catch (Throwable t) {
            System.out.println("asked " + what + " " + name(t));
        }
    }

    private static String name(Throwable t) {
        String name = t.getClass().getName();
        return name.substring(name.lastIndexOf('.') + 1);
    }

    private abstract static class Use {
        abstract void run() throws Exception;
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
