package ams;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.util.ProgressListener;
import harness.Check;
import harness.Test;

/** The manager's file operations: rename, unique names, replacing outputs, copies. */
public final class StorageTest implements Test {
    public void run() throws Throwable {
        renames();
        uniqueNames();
        copies();
        pathParts();
    }

    private void renames() throws Exception {
        String a = AmsStorage.path("st_a.txt");
        String b = AmsStorage.path("st_b.txt");
        Files.write(a, "new".getBytes());
        Files.write(b, "old".getBytes());
        AmsStorage.rename(a, b);
        Check.equal("replaced", "new", new String(Files.read(b)));
        Check.that(!AmsStorage.exists(a), "source gone");
        AmsStorage.rename(b, b);
        Check.equal("onto itself", "new", new String(Files.read(b)));
        Files.write(b, "x".getBytes());
        Check.equal("output replaces", "x", new String(Files.read(b)));
    }

    private void uniqueNames() throws Exception {
        String jar = AmsStorage.path("st_u.jar");
        Files.write(jar, new byte[0]);
        Files.write(AmsStorage.path("st_u(1).jar"), new byte[0]);
        Check.equal("third", AmsStorage.path("st_u(2).jar"), AmsStorage.uniqueName(jar));
        String plain = AmsStorage.path("st_plain");
        Files.write(plain, new byte[0]);
        Check.equal("no extension", AmsStorage.path("st_plain(1)"), AmsStorage.uniqueName(plain));
        Check.equal("free", AmsStorage.path("st_free.jad"),
                AmsStorage.uniqueName(AmsStorage.path("st_free.jad")));
    }

    private void copies() throws Exception {
        final StringBuffer heard = new StringBuffer();
        ProgressListener listener = new ProgressListener() {
            public boolean progress(int percent) {
                heard.append(' ').append(percent);
                return true;
            }
        };
        byte[] data = new byte[2500];
        for (int i = 0; i < data.length; i++) {
            data[i] = (byte) i;
        }
        Files.write(AmsStorage.path("st_src"), data);
        AmsStorage.copyFile(AmsStorage.path("st_src"), AmsStorage.path("st_dst"), listener);
        byte[] copy = Files.read(AmsStorage.path("st_dst"));
        Check.equal("length", data.length, copy.length);
        Check.equal("last byte", data[2499], copy[2499]);
        Check.equal("progress", " 40 81 100", heard.toString());
        heard.setLength(0);
        Files.write(AmsStorage.path("st_empty"), new byte[0]);
        AmsStorage.copyFile(AmsStorage.path("st_empty"), AmsStorage.path("st_empty2"), listener);
        Check.equal("empty copy", 0, Files.read(AmsStorage.path("st_empty2")).length);
        Check.equal("nothing heard", 0, heard.length());
    }

    private void pathParts() {
        String[][] cases = {
            // path, dirOf, leafOf, stripExtension, extensionOf
            {"/a/b/c.jad", "/a/b", "c.jad", "/a/b/c", ".jad"},
            {"name", "", "name", "name", ""},
            {"/x.y/z", "/x.y", "z", "/x", ".y/z"},
        };
        for (int i = 0; i < cases.length; i++) {
            String p = cases[i][0];
            Check.equal("dir " + p, cases[i][1], AmsStorage.dirOf(p));
            Check.equal("leaf " + p, cases[i][2], AmsStorage.leafOf(p));
            Check.equal("stem " + p, cases[i][3], AmsStorage.stripExtension(p));
            Check.equal("extension " + p, cases[i][4], AmsStorage.extensionOf(p));
        }
    }
}
