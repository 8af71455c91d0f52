package files;

import com.vorx.midp.MIDletMap;
import harness.Check;
import harness.Test;
import java.util.Enumeration;
import javax.microedition.io.file.FileConnection;
import javax.microedition.io.file.FileSystemListener;
import javax.microedition.io.file.FileSystemRegistry;

/**
 * The roots and the listeners: the local root alone at first, then a storage card inserted
 * and removed by making and deleting its folder in the device root while listeners are
 * registered (one of them throws and one blocks until the end, neither of which may keep the
 * others from hearing; one an untrusted MIDlet registered may not end the runtime from it).
 */
public final class RegistryTest implements Test {
    private final StringBuffer heard = new StringBuffer();
    private volatile String exitAnswer;

    public void run() throws Exception {
        Check.equal("roots at start", "/", Files.join(FileSystemRegistry.listRoots()));
        FileSystemListener thrower = new FileSystemListener() {
            public void rootChanged(int state, String rootName) {
                throw new RuntimeException("a listener that fails");
            }
        };
        FileSystemListener recorder = new FileSystemListener() {
            public void rootChanged(int state, String rootName) {
                synchronized (heard) {
                    heard.append(state).append(' ').append(rootName).append(';');
                    heard.notifyAll();
                }
            }
        };
        FileSystemListener exiter = new FileSystemListener() {
            public void rootChanged(int state, String rootName) {
                try {
                    System.exit(3);
                    exitAnswer = "returned";
                } catch (Throwable t) {
                    exitAnswer = t.getClass().getName();
                }
            }
        };
        final Object gate = new Object();
        final boolean[] open = new boolean[1];
        final int[] blocked = new int[1];
        FileSystemListener blocker = new FileSystemListener() {
            public void rootChanged(int state, String rootName) {
                synchronized (gate) {
                    blocked[0]++;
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
        MIDletMap.setCurrent(new MIDletMap(false));
        try {
            Check.that(FileSystemRegistry.addFileSystemListener(blocker), "a blocking listener");
            Check.that(FileSystemRegistry.addFileSystemListener(exiter), "a MIDlet's listener");
        } finally {
            MIDletMap.setCurrent(null);
        }
        Check.that(FileSystemRegistry.addFileSystemListener(thrower), "registered");
        Check.that(FileSystemRegistry.addFileSystemListener(recorder), "second listener");
        Check.that(!FileSystemRegistry.addFileSystemListener(recorder), "registered twice");
        Enumeration live = FileSystemRegistry.listRoots();

        FileConnection card = Files.open("file:////Storage Card/");
        card.mkdir();
        waitFor("0 Storage Card/;");
        Check.equal("roots with the card", "/,Storage Card/", Files.join(FileSystemRegistry.listRoots()));
        for (int i = 0; i < 200 && exitAnswer == null; i++) {
            Thread.sleep(100);
        }
        Check.equal("System.exit in an untrusted MIDlet's listener",
            "java.lang.SecurityException", exitAnswer);
        FileSystemRegistry.removeFileSystemListener(exiter);
        FileConnection onCard = Files.open("file:///Storage Card/x.txt");
        onCard.create();
        Check.equal("the card's file", "file:///Storage%20Card/x.txt", onCard.getURL());
        Check.that(Files.open("file:////Storage Card/x.txt").exists(), "the same file through the local root");
        onCard.delete();
        onCard.close();
        card.delete();
        card.close();
        waitFor("0 Storage Card/;1 Storage Card/;");
        synchronized (gate) {
            for (int i = 0; i < 200 && blocked[0] == 0; i++) {
                gate.wait(100);
            }
            Check.equal("the blocking listener held its first call", 1, blocked[0]);
            open[0] = true;
            gate.notifyAll();
        }
        Check.equal("roots without the card", "/", Files.join(FileSystemRegistry.listRoots()));
        Check.that(live.hasMoreElements(), "an enumeration taken before");
        Check.equal("a removed card's root", "SecurityException", Files.thrown(new Files.Body() {
            public void run() throws Exception {
                Files.open("file:///Storage Card/x.txt");
            }
        }));

        Check.that(FileSystemRegistry.removeFileSystemListener(thrower), "removed");
        Check.that(!FileSystemRegistry.removeFileSystemListener(thrower), "removed twice");
        Check.equal("null listener", "NullPointerException", Files.thrown(new Files.Body() {
            public void run() throws Exception {
                FileSystemRegistry.addFileSystemListener(null);
            }
        }));
        FileSystemRegistry.removeFileSystemListener(recorder);
        FileSystemRegistry.removeFileSystemListener(blocker);
    }

    private void waitFor(String expected) throws InterruptedException {
        long end = System.currentTimeMillis() + 20000;
        synchronized (heard) {
            while (!heard.toString().equals(expected) && System.currentTimeMillis() < end) {
                heard.wait(200);
            }
            Check.equal("listener heard", expected, heard.toString());
        }
    }
}
