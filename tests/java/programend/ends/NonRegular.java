package ends;

import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.file.FileConnection;

/**
 * Opens files of the device root that are no regular files (args: their names), for reading
 * and for writing, and prints what each open did; a thread counts meanwhile, so an open that
 * held the VM thread shows as a count that stood still.
 */
public final class NonRegular {
    private static volatile int ticks;
    private static volatile boolean stop;

    private NonRegular() {
    }

    public static void main(String[] args) throws Exception {
        Thread counter = new Thread() {
            public void run() {
                while (!stop) {
                    ticks++;
                    try {
                        Thread.sleep(10);
                    } catch (InterruptedException e) {
                        return;
                    }
                }
            }
        };
        counter.start();
        for (int i = 0; i < args.length; i++) {
            System.out.println(args[i] + " read: " + read(args[i]) + ", write: " + write(args[i]));
        }
        int before = ticks;
        Thread.sleep(200);
        System.out.println("others ran: " + (ticks > before));
        stop = true;
    }

    private static String read(String name) {
        try {
            FileConnection c = (FileConnection) Connector.open("file:////" + name, Connector.READ);
            try {
                InputStream in = c.openInputStream();
                in.read();
                in.close();
                return "opened";
            } finally {
                c.close();
            }
        } catch (Exception e) {
            return e.getClass().getName();
        }
    }

    private static String write(String name) {
        try {
            FileConnection c = (FileConnection) Connector.open("file:////" + name);
            try {
                OutputStream out = c.openOutputStream();
                out.write(1);
                out.close();
                return "opened";
            } finally {
                c.close();
            }
        } catch (Exception e) {
            return e.getClass().getName();
        }
    }
}
