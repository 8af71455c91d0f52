package util;

import com.vorx.util.PropertyTable;
import harness.Check;
import harness.Failure;
import harness.Test;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;

/**
 * PropertyTable: insertion order, put in place, duplicates by add, case-sensitive keys; a stored
 * table's pairs read back to the stream's end.
 */
public class PropertyTableTest implements Test {
    public void run() {
        loads();
        readErrorKeepsThePairsBefore();
        final PropertyTable t = new PropertyTable();
        t.add("MIDlet-Name", "Game");
        t.add("MIDlet-Version", "1.0");
        Check.equal("put of a new key", null, t.put("MIDlet-Vendor", "Vorx"));
        Check.equal("put of a present key answers the old value", "1.0", t.put("MIDlet-Version", "1.1"));
        Check.equal("size", 3, t.size());
        Check.equal("put keeps the position", "MIDlet-Version=1.1", t.keyAt(1) + "=" + t.valueAt(1));
        t.add("MIDlet-Name", "Other");
        Check.equal("add makes a second entry", 4, t.size());
        Check.equal("get finds the first", "Game", t.get("MIDlet-Name"));
        Check.equal("put replaces the first", "Game", t.put("MIDlet-Name", "Game 2"));
        Check.equal("the second stays", "Other", t.valueAt(3));
        Check.equal("keys are case-sensitive", null, t.get("midlet-name"));
        Check.equal("get of an absent key", null, t.get("MIDlet-Icon"));
        Check.equal("setValueAt answers the old value", "Vorx", t.setValueAt(2, "Brevanic"));
        Check.equal("setValueAt", "Brevanic", t.get("MIDlet-Vendor"));
        String order = "";
        for (int i = 0; i < t.size(); i++) {
            order += t.keyAt(i) + "=" + t.valueAt(i) + ";";
        }
        Check.equal("insertion order",
                "MIDlet-Name=Game 2;MIDlet-Version=1.1;MIDlet-Vendor=Brevanic;MIDlet-Name=Other;", order);
        // A table that outgrows its first few pairs finds keys through an index: the first
        // pair of a key given twice, before and after, and pairs added later.
        PropertyTable big = new PropertyTable();
        for (int i = 0; i < 30; i++) {
            big.add("k" + (i % 20), "v" + i);
            Check.equal("first pair of k" + (i % 20) + " after " + (i + 1) + " pairs",
                    "v" + (i % 20), big.get("k" + (i % 20)));
        }
        Check.equal("put in place in an indexed table", "v3", big.put("k3", "w"));
        Check.equal("the first pair changed", "k3=w", big.keyAt(3) + "=" + big.valueAt(3));
        Check.equal("the second stays", "v23", big.valueAt(23));
        Check.equal("put of a new key appends", null, big.put("new", "n"));
        Check.equal("and finds it", "new=n", big.keyAt(30) + "=" + big.get("new"));
        Check.equal("get of null", "java.lang.NullPointerException", new Failure() {
            public void run() {
                t.get(null);
            }
        }.thrown());
        Check.equal("keyAt(size)", "java.lang.ArrayIndexOutOfBoundsException", new Failure() {
            public void run() {
                t.keyAt(4);
            }
        }.thrown());
        Check.equal("valueAt(-1)", "java.lang.ArrayIndexOutOfBoundsException", new Failure() {
            public void run() {
                t.valueAt(-1);
            }
        }.thrown());
        Check.equal("setValueAt(size)", "java.lang.ArrayIndexOutOfBoundsException", new Failure() {
            public void run() {
                t.setValueAt(4, "x");
            }
        }.thrown());
    }

    /**
     * load reads pairs to the end of the stream: whole pairs, a key without its value at the
     * end (dropped), a last string cut short (dropped, the pairs before it kept), nothing;
     * each from a stream that tells what is available, from one that tells none but can go
     * back, and from one that can do neither (the end is then learnt from the read past it).
     */
    private void loads() {
        byte[] pairs = utf(new String[] {"MIDlet-Name", "Game", "Nom", "J\u00e9u", "", ""});
        byte[] keyOnly = utf(new String[] {"MIDlet-Name", "Game", "MIDlet-Icon"});
        byte[] cut = new byte[pairs.length + 3];
        System.arraycopy(pairs, 0, cut, 0, pairs.length);
        cut[pairs.length + 1] = 10;  // says 10 bytes, holds 1
        cut[pairs.length + 2] = 'x';
        Object[][] cases = {
            {"whole pairs", pairs, "MIDlet-Name=Game;Nom=J\u00e9u;=;"},
            {"a key without its value", keyOnly, "MIDlet-Name=Game;"},
            {"a string cut short", cut, "MIDlet-Name=Game;Nom=J\u00e9u;=;"},
            {"nothing", new byte[0], ""},
        };
        String[] kinds = {"available", "none available, marks", "none available, no mark"};
        for (int k = 0; k < kinds.length; k++) {
            for (int c = 0; c < cases.length; c++) {
                String name = cases[c][0] + " (" + kinds[k] + ")";
                ByteArrayInputStream bytes = new ByteArrayInputStream((byte[]) cases[c][1]);
                InputStream in = k == 0 ? (InputStream) bytes : new Reticent(bytes, k == 1);
                PropertyTable table = new PropertyTable();
                table.add("before", "1");
                try {
                    table.load(new DataInputStream(in));
                } catch (IOException e) {
                    throw new RuntimeException(name + ": " + e);
                }
                String read = "";
                for (int i = 1; i < table.size(); i++) {
                    read += table.keyAt(i) + "=" + table.valueAt(i) + ";";
                }
                Check.equal(name, cases[c][2], read);
                Check.equal(name + ": the pairs come after those there", "before", table.keyAt(0));
            }
        }
    }

    /** A stream that tells no byte available whatever it holds; it may or may not go back. */
    private static final class Reticent extends InputStream {
        private final ByteArrayInputStream bytes;
        private final boolean marks;

        Reticent(ByteArrayInputStream bytes, boolean marks) {
            this.bytes = bytes;
            this.marks = marks;
        }

        public int read() {
            return bytes.read();
        }

        public int available() {
            return 0;
        }

        public boolean markSupported() {
            return marks;
        }

        public void mark(int limit) {
            bytes.mark(limit);
        }

        public void reset() throws IOException {
            if (!marks) {
                throw new IOException("no mark");
            }
            bytes.reset();
        }
    }

    /**
     * A read error of the file (a bad block) after a whole pair and half a key: the pair read
     * before it stands, the error reaches the caller as it was raised, the stream is closed.
     */
    private void readErrorKeepsThePairsBefore() {
        final byte[] bytes = utf(new String[] {"MIDlet-Name", "Game", "MIDlet-Vendor"});
        final IOException fault = new IOException("bad block");
        final boolean[] closed = new boolean[1];
        InputStream failing = new InputStream() {
            private int at;

            public int read() throws IOException {
                byte[] one = new byte[1];
                return read(one, 0, 1) < 0 ? -1 : one[0] & 0xFF;
            }

            /** What is there before the bad block, then the error. */
            public int read(byte[] b, int off, int len) throws IOException {
                int n = Math.min(len, bytes.length - 4 - at);
                if (n == 0) {
                    throw fault;
                }
                System.arraycopy(bytes, at, b, off, n);
                at += n;
                return n;
            }

            public void close() {
                closed[0] = true;
            }
        };
        PropertyTable table = new PropertyTable();
        IOException thrown = null;
        try {
            table.load(new DataInputStream(failing));
        } catch (IOException e) {
            thrown = e;
        }
        Check.that(thrown == fault, "the read error reaches the caller: " + thrown);
        Check.equal("the pair before the error", "Game", table.get("MIDlet-Name"));
        Check.equal("only that pair", 1, table.size());
        Check.that(closed[0], "the stream is closed");
    }

    private static byte[] utf(String[] strings) {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(bytes);
        try {
            for (int i = 0; i < strings.length; i++) {
                out.writeUTF(strings[i]);
            }
        } catch (IOException e) {
            throw new RuntimeException(e.toString());
        }
        return bytes.toByteArray();
    }
}
