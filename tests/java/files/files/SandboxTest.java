package files;

import harness.Check;
import harness.Test;
import javax.microedition.io.Connector;

/**
 * What no file URL may reach: the runtime's own folders (the storage base directory and the
 * certificate folder, however spelled and through links made inside the root) and anything
 * outside the device root; and what no URL may change: the folders that hold them. run_files.py planted the links under /Hostile/ and checks afterwards that nothing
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
        {"file:////Windows%2Fappdb/x", "SecurityException", ""},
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
        {"file:////Hostile/bad\ud800name", "IllegalArgumentException", ""},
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
        holdersKeepTheirPlace();
        nothingTakesTheirNames();
    }

    // The folders that hold the runtime's folders, however a URL names them.
    private static final String[] HOLDERS = {
        "file:////Windows/", "file:////Windows", "file:////windows/", "file://///Windows//",
        "file:////%57indows/", "file://localhost//Windows/", "file:////Hostile/win-link/",
        "file:////",
    };

    /**
     * No change to a folder that holds the base directory or the certificate folder: renamed
     * and back, it would have let a suite reach both under another name.
     */
    private void holdersKeepTheirPlace() throws Exception {
        for (int i = 0; i < HOLDERS.length; i++) {
            final javax.microedition.io.file.FileConnection c = Files.open(HOLDERS[i]);
            String[] operations = {"rename", "delete", "setHidden", "setWritable", "setReadable"};
            for (int op = 0; op < operations.length; op++) {
                final int which = op;
                Check.equal(operations[op] + " " + HOLDERS[i], "SecurityException",
                        Files.thrown(new Files.Body() {
                            public void run() throws Exception {
                                switch (which) {
                                    case 0:
                                        c.rename("Renamed");
                                        break;
                                    case 1:
                                        c.delete();
                                        break;
                                    case 2:
                                        c.setHidden(true);
                                        break;
                                    case 3:
                                        c.setWritable(false);
                                        break;
                                    default:
                                        c.setReadable(false);
                                        break;
                                }
                            }
                        }));
            }
            if (c.exists()) {
                Check.equal("listing " + HOLDERS[i], "none", Files.thrown(new Files.Body() {
                    public void run() throws Exception {
                        c.list();
                    }
                }));
            }
            c.close();
        }
    }

    /** A folder made beside them cannot be renamed to their names, in any case of letters. */
    private void nothingTakesTheirNames() throws Exception {
        final javax.microedition.io.file.FileConnection fresh = Files.open("file:////Windows/fresh/");
        fresh.mkdir();
        String[] names = {"certs", "CERTS", "Appdb/", "%61ppdb"};
        for (int i = 0; i < names.length; i++) {
            final String name = names[i];
            Check.equal("renaming a new folder to " + name, "SecurityException",
                    Files.thrown(new Files.Body() {
                        public void run() throws Exception {
                            fresh.rename(name);
                        }
                    }));
        }
        Check.equal("the new folder stays", "file:////Windows/fresh/", fresh.getURL());
        fresh.delete();
        fresh.close();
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
