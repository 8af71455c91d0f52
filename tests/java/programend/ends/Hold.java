package ends;

import javax.microedition.io.Connector;
import javax.microedition.io.file.FileConnection;
import javax.microedition.io.file.FileSystemRegistry;

/**
 * Runs until the process is told to end, with a file connection open and the roots listed
 * ("files") or with nothing ("plain"): prints "ready", then sleeps.
 */
public final class Hold {
    private Hold() {
    }

    public static void main(String[] args) throws Exception {
        FileConnection kept = null;
        if (args[0].equals("files")) {
            FileSystemRegistry.listRoots();
            kept = (FileConnection) Connector.open("file:////held.txt");
            kept.create();
        }
        System.out.println("ready " + (kept != null));
        while (true) {
            Thread.sleep(1000);
        }
    }
}
