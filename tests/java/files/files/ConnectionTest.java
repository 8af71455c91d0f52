package files;

import harness.Check;
import harness.Test;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.file.ConnectionClosedException;
import javax.microedition.io.file.FileConnection;

/**
 * FileConnection over the tree run_files.py made under /Temp/: a.txt (10 bytes), sub/b.dat
 * (100 bytes), sub/deep/c (5 bytes) and the hidden file .h. What this test leaves behind
 * (/Temp/out/) is checked by the script from the host side.
 */
public final class ConnectionTest implements Test {
    public void run() throws Exception {
        urls();
        queries();
        listing();
        changes();
        streams();
        modes();
        moving();
        utf8Names();
        hostileNames();
    }

    private void urls() throws IOException {
        String[][] same = {
            {"file:////Temp/a.txt", "file:////Temp/a.txt"},
            {"file://localhost//Temp/a.txt", "file://localhost//Temp/a.txt"},
            {"file://LOCALHOST//Temp/a.txt", "file://localhost//Temp/a.txt"},
            {"file://127.0.0.1//Temp/a.txt", "file://127.0.0.1//Temp/a.txt"},
            {"file:////Temp/sub", "file:////Temp/sub/"},
            {"file:////Temp/a%20b/", "file:////Temp/a%20b/"},
        };
        for (int i = 0; i < same.length; i++) {
            FileConnection c = Files.open(same[i][0]);
            Check.equal("url of " + same[i][0], same[i][1], c.getURL());
            c.close();
        }
        FileConnection sub = Files.open("file:////Temp/sub");
        Check.equal("directory name", "sub/", sub.getName());
        Check.equal("directory path", "//Temp/", sub.getPath());
        sub.close();
        FileConnection root = Files.open("file:////");
        Check.equal("root name", "", root.getName());
        Check.equal("root path", "//", root.getPath());
        root.close();
        String[][] bad = {
            {"file://server/a", "IOException"},
            {"file:/a", "IllegalArgumentException"},
            {"file:////Temp/a/../b", "IllegalArgumentException"},
            {"file:////Temp/./b", "IllegalArgumentException"},
            {"file:////Temp/%2e%2e/b", "IllegalArgumentException"},
            {"file:////Temp/a*b", "IllegalArgumentException"},
            {"file:////Temp/a%00b", "IllegalArgumentException"},
            {"file:////Temp/a\\b", "IllegalArgumentException"},
        };
        for (int i = 0; i < bad.length; i++) {
            final String url = bad[i][0];
            Check.equal("open " + url, bad[i][1], Files.thrown(new Files.Body() {
                public void run() throws Exception {
                    Connector.open(url);
                }
            }));
        }
    }

    private void queries() throws IOException {
        FileConnection a = Files.open("file:////Temp/a.txt", Connector.READ);
        Check.that(a.exists() && !a.isDirectory() && a.canRead() && a.canWrite(), "a.txt is a writable file");
        Check.equal("size of a.txt", 10L, a.fileSize());
        Check.that(a.lastModified() > 0, "a.txt has a time");
        Check.that(a.totalSize() > 0 && a.availableSize() > 0
                && a.usedSize() == a.totalSize() - a.availableSize(), "volume sizes");
        a.close();
        FileConnection sub = Files.open("file:////Temp/sub/", Connector.READ);
        Check.equal("sub flat", 100L, sub.directorySize(false));
        Check.equal("sub deep", 105L, sub.directorySize(true));
        Check.equal("fileSize of a directory", "IOException", Files.thrown(new Size(sub)));
        sub.close();
        FileConnection missing = Files.open("file:////Temp/nothing", Connector.READ);
        Check.that(!missing.exists(), "missing");
        Check.equal("size of a missing file", -1L, missing.fileSize());
        Check.equal("openInputStream of a missing file", "IOException", Files.thrown(new In(missing)));
        missing.close();
        FileConnection hidden = Files.open("file:////Temp/.h", Connector.READ);
        Check.that(hidden.isHidden(), ".h is hidden");
        hidden.close();
    }

    private void listing() throws IOException {
        FileConnection temp = Files.open("file:////Temp/", Connector.READ);
        Check.equal("list", "a.txt,sub/", Files.join(temp.list()));
        Check.equal("list with hidden", ".h,a.txt,sub/", Files.join(temp.list("*", true)));
        String[][] filters = {
            {"*.txt", "a.txt"}, {"*.TXT", ""}, {"a*", "a.txt"}, {"*u*", "sub/"}, {"a.txt", "a.txt"},
            {"**t", "a.txt"}, {"s*b*", "sub/"},
        };
        for (int i = 0; i < filters.length; i++) {
            Check.equal("filter " + filters[i][0], filters[i][1], Files.join(temp.list(filters[i][0], false)));
        }
        final FileConnection t = temp;
        String[][] badFilters = {{"a/b", "IllegalArgumentException"}, {"../x", "IllegalArgumentException"}};
        for (int i = 0; i < badFilters.length; i++) {
            final String filter = badFilters[i][0];
            Check.equal("filter " + filter, badFilters[i][1], Files.thrown(new Files.Body() {
                public void run() throws Exception {
                    t.list(filter, false);
                }
            }));
        }
        Check.equal("null filter", "NullPointerException", Files.thrown(new Files.Body() {
            public void run() throws Exception {
                t.list(null, false);
            }
        }));
        temp.close();
    }

    private void changes() throws IOException {
        FileConnection out = Files.open("file:////Temp/out/");
        out.mkdir();
        Check.that(out.isDirectory(), "out made");
        out.close();
        FileConnection f = Files.open("file:////Temp/out/new.txt");
        f.create();
        Check.equal("create twice", "IOException", Files.thrown(new Create(f)));
        Files.write(f, "hello, files");
        f.truncate(5);
        Check.equal("truncated", "hello", Files.read(f));
        f.truncate(50);
        Check.equal("truncate past the end", 5L, f.fileSize());
        f.rename("kept.txt");
        Check.equal("renamed url", "file:////Temp/out/kept.txt", f.getURL());
        Check.equal("rename onto a name with a folder", "IllegalArgumentException", Files.thrown(new Rename(f, "a/b")));
        f.close();
        FileConnection gone = Files.open("file:////Temp/out/gone.txt");
        gone.create();
        gone.delete();
        Check.that(!gone.exists(), "deleted");
        Check.equal("delete a missing file", "IOException", Files.thrown(new Delete(gone)));
        gone.close();
        FileConnection ro = Files.open("file:////Temp/out/ro.txt");
        ro.create();
        Files.write(ro, "kept");
        ro.setWritable(false);
        Check.that(!ro.canWrite(), "read-only");
        Check.equal("a read-only file read through a read-write connection", "kept",
                Files.read(ro));
        Check.equal("a read-only file written", "IOException", Files.thrown(new Out(ro)));
        ro.setWritable(true);
        Files.write(ro, "again");
        Check.equal("written once writable again", "again", Files.read(ro));
        ro.setWritable(false);
        ro.setHidden(true);
        Check.that(ro.isHidden(), "hidden");
        ro.close();
    }

    private void streams() throws IOException {
        FileConnection f = Files.open("file:////Temp/out/stream.bin");
        f.create();
        OutputStream out = f.openOutputStream();
        out.write(new byte[10]);
        out.close();
        out = f.openOutputStream(1000);
        out.write(new byte[] {1, 2});
        Check.equal("second output stream", "IOException", Files.thrown(new Out(f)));
        out.close();
        Check.equal("appended at the end", 12L, f.fileSize());
        out = f.openOutputStream(4);
        out.write(7);
        out.close();
        InputStream in = f.openInputStream();
        Check.equal("skip past the end", 12L, in.skip(Long.MAX_VALUE));
        Check.equal("read at the end", -1, in.read());
        in.close();
        Check.equal("read after close", "IOException", Files.thrown(new ReadClosed(in)));
        Check.equal("negative offset", "IllegalArgumentException", Files.thrown(new Files.Body() {
            public void run() throws Exception {
                Files.open("file:////Temp/out/stream.bin").openOutputStream(-1);
            }
        }));
        InputStream kept = f.openInputStream();
        f.close();
        Check.equal("a stream outlives its connection", 0, kept.read());
        kept.close();
        Check.that(!f.isOpen(), "closed");
        Check.equal("exists after close", "ConnectionClosedException", Files.thrown(new Exists(f)));
        Check.equal("stream after close", "IOException", Files.thrown(new In(f)));
        Check.equal("url after close", "file:////Temp/out/stream.bin", f.getURL());
    }

    private void modes() throws IOException {
        FileConnection w = Files.open("file:////Temp/a.txt", Connector.WRITE);
        Check.equal("exists on WRITE", "IllegalModeException", Files.thrown(new Exists(w)));
        w.close();
        FileConnection r = Files.open("file:////Temp/a.txt", Connector.READ);
        Check.equal("delete on READ", "IllegalModeException", Files.thrown(new Delete(r)));
        Check.equal("output on READ", "IllegalModeException", Files.thrown(new Out(r)));
        r.close();
    }

    private void moving() throws IOException {
        FileConnection c = Files.open("file:////Temp/");
        c.setFileConnection("sub/");
        Check.equal("into sub", "file:////Temp/sub/", c.getURL());
        c.setFileConnection("b.dat");
        Check.equal("onto b.dat", "file:////Temp/sub/b.dat", c.getURL());
        Check.equal("from a file", "IOException", Files.thrown(new Move(c, "..")));
        c.close();
        c = Files.open("file:////Temp/sub/");
        c.setFileConnection("..");
        Check.equal("up", "file:////Temp/", c.getURL());
        Check.equal("not listed", "IllegalArgumentException", Files.thrown(new Move(c, "nothing")));
        c.close();
        FileConnection root = Files.open("file:////");
        Check.equal("above the root", "IOException", Files.thrown(new Move(root, "..")));
        root.close();
    }

    private static final class Size implements Files.Body {
        private final FileConnection c;

        Size(FileConnection c) {
            this.c = c;
        }

        public void run() throws Exception {
            c.fileSize();
        }
    }

    private static final class In implements Files.Body {
        private final FileConnection c;

        In(FileConnection c) {
            this.c = c;
        }

        public void run() throws Exception {
            c.openInputStream();
        }
    }

    private static final class Out implements Files.Body {
        private final FileConnection c;

        Out(FileConnection c) {
            this.c = c;
        }

        public void run() throws Exception {
            c.openOutputStream();
        }
    }

    private static final class Exists implements Files.Body {
        private final FileConnection c;

        Exists(FileConnection c) {
            this.c = c;
        }

        public void run() throws Exception {
            c.exists();
        }
    }

    private static final class Create implements Files.Body {
        private final FileConnection c;

        Create(FileConnection c) {
            this.c = c;
        }

        public void run() throws Exception {
            c.create();
        }
    }

    private static final class Delete implements Files.Body {
        private final FileConnection c;

        Delete(FileConnection c) {
            this.c = c;
        }

        public void run() throws Exception {
            c.delete();
        }
    }

    private static final class Rename implements Files.Body {
        private final FileConnection c;
        private final String name;

        Rename(FileConnection c, String name) {
            this.c = c;
            this.name = name;
        }

        public void run() throws Exception {
            c.rename(name);
        }
    }

    private static final class Move implements Files.Body {
        private final FileConnection c;
        private final String name;

        Move(FileConnection c, String name) {
            this.c = c;
            this.name = name;
        }

        public void run() throws Exception {
            c.setFileConnection(name);
        }
    }

    private static final class ReadClosed implements Files.Body {
        private final InputStream in;

        ReadClosed(InputStream in) {
            this.in = in;
        }

        public void run() throws Exception {
            in.read();
        }
    }

    /**
     * %-escapes are UTF-8 both ways, as URLs carry text: the file "\u00e9.txt" made through
     * its escaped URL is the one the raw name opens (the host sees its UTF-8 name); getURL
     * escapes each character by its UTF-8 bytes, a character outside the BMP by its four; a
     * URL escaped byte per character (Latin-1) still names the same file.
     */
    private void utf8Names() throws IOException {
        FileConnection made = Files.open("file:////Temp/out/%C3%A9.txt");
        made.create();
        Files.write(made, "utf8");
        Check.equal("name of %C3%A9.txt", "\u00e9.txt", made.getName());
        Check.equal("url of %C3%A9.txt", "file:////Temp/out/%C3%A9.txt", made.getURL());
        made.close();
        String[][] urls = {
            {"file:////Temp/out/\u00e9.txt", "file:////Temp/out/%C3%A9.txt"},
            {"file:////Temp/out/%E9.txt", "file:////Temp/out/%C3%A9.txt"},
        };
        for (int i = 0; i < urls.length; i++) {
            FileConnection c = Files.open(urls[i][0]);
            Check.that(c.exists(), urls[i][0] + " names the file made");
            Check.equal("url of " + urls[i][0], urls[i][1], c.getURL());
            c.close();
        }
        FileConnection other = Files.open("file:////Temp/\u00e9b\u20ac\ud83d\ude00.txt");
        Check.equal("url of three- and four-byte characters",
            "file:////Temp/%C3%A9b%E2%82%AC%F0%9F%98%80.txt", other.getURL());
        Check.that(!other.exists(), "no such file");
        other.close();
    }

    /**
     * Names no file may carry, as given or %-escaped (a lone surrogate, NUL, CR and LF, C1,
     * 65 536 characters): refused as a URL, a new name, a move and a listing filter before
     * the file layer sees them, and the file keeps its name.
     */
    private void hostileNames() throws IOException {
        StringBuffer huge = new StringBuffer(65536);
        while (huge.length() < 65536) {
            huge.append('n');
        }
        final String[] names = {
            "a\ud800b", "a\udc00", "a\ud83d", "a\u0000b", "a\r\nb", "a\u0085b", "a%ED%A0%80b",
            "a%00b", "a%0D%0Ab", "a%C2%85b", huge.toString(),
        };
        final FileConnection dir = Files.open("file:////Temp/hostile/");
        dir.mkdir();
        final FileConnection f = Files.open("file:////Temp/hostile/kept.txt");
        f.create();
        for (int i = 0; i < names.length; i++) {
            final String name = names[i];
            String row = "hostile name " + i + " ";
            Check.equal(row + "rename", "IllegalArgumentException",
                    Files.thrown(new Rename(f, name)));
            Check.equal(row + "move", "IllegalArgumentException", Files.thrown(new Move(dir, name)));
            Check.equal(row + "open", "IllegalArgumentException", Files.thrown(new Files.Body() {
                public void run() throws Exception {
                    Connector.open("file:////Temp/hostile/" + name);
                }
            }));
            Check.equal(row + "filter", "IllegalArgumentException", Files.thrown(new Files.Body() {
                public void run() throws Exception {
                    dir.list(name, true);
                }
            }));
        }
        Check.equal("the file keeps its name", "kept.txt", f.getName());
        Check.equal("nothing else made", "kept.txt", Files.join(dir.list("*", true)));
        f.delete();
        f.close();
        dir.delete();
        dir.close();
    }
}
