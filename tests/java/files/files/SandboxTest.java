package files;

import harness.Check;
import harness.Test;
import javax.microedition.io.Connector;

/**
 * What no file URL may reach: the runtime's own folders (the storage base directory and the
 * certificate folder, however spelled and through links made inside the root) and anything
 * outside the device root. run_files.py planted the links under /Hostile/ and checks afterwards that nothing
 * outside the root, and nothing in those folders, changed.
 */
public final class SandboxTest implements Test {
    private static final String LONG;

    static {
        StringBuffer name = new StringBuffer();
        for (int i = 0; i < 300; i++) {
            name.append('n');
        }
        LONG = name.toString();
    }

    // URL, what opening it for READ_WRITE throws, and what create() throws when it opens.
    private static final String[][] CASES = {
        {"file:////Windows/appdb/x", "SecurityException", ""},
        {"file:////Windows/appdb", "SecurityException", ""},
        {"file:////windows/APPDB/x", "SecurityException", ""},
        {"file://///Windows//appdb/x", "SecurityException", ""},
        {"file:////Windows/certs/new.cer", "SecurityException", ""},
        {"file:////Hostile/link/x", "SecurityException", ""},
        {"file:////Hostile/certs-link/new.cer", "SecurityException", ""},
        {"file:////Hostile/out-link/x", "SecurityException", ""},
        {"file:////Hostile/out-link", "SecurityException", ""},
        {"file:////Hostile/../../x", "IllegalArgumentException", ""},
        {"file:////Hostile/%2E%2E/%2E%2E/x", "IllegalArgumentException", ""},
        {"file:////Hostile/..%2F..%2Fx", "IllegalArgumentException", ""},
        {"file:////Hostile/" + LONG, "IllegalArgumentException", ""},
        {"file:////Hostile/bad\ud800name", "SecurityException", ""},
        {"file:////Windows/", "none", "IOException"},
    };

    public void run() throws Exception {
        for (int i = 0; i < CASES.length; i++) {
            final String url = CASES[i][0];
            final javax.microedition.io.file.FileConnection[] opened = {null};
            Check.equal("open " + url, CASES[i][1], Files.thrown(new Files.Body() {
                public void run() throws Exception {
                    opened[0] = Files.open(url);
                }
            }));
            if (opened[0] != null) {
                Check.equal("create " + url, CASES[i][2], Files.thrown(new Create(opened[0])));
                opened[0].close();
            }
        }
        Check.equal("read-only open of the base directory", "SecurityException", Files.thrown(new Files.Body() {
            public void run() throws Exception {
                Connector.open("file:////Windows/appdb/", Connector.READ);
            }
        }));
        Check.equal("moving into the base directory", "SecurityException", Files.thrown(new Files.Body() {
            public void run() throws Exception {
                Files.open("file:////Windows/").setFileConnection("appdb/");
            }
        }));
    }

    private static final class Create implements Files.Body {
        private final javax.microedition.io.file.FileConnection c;

        Create(javax.microedition.io.file.FileConnection c) {
            this.c = c;
        }

        public void run() throws Exception {
            c.create();
        }
    }
}
