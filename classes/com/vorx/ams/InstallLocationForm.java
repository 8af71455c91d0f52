package com.vorx.ams;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;

/**
 * The named download locations: web pages from which suites are fetched through the JAD link
 * finder. They are kept in "inst_loc.utf" of the base directory, one writeUTF string of
 * "name=" + name + ", url=" + url lines; without any, the built-in entries stand.
 */
public class InstallLocationForm {
    static final String FILE = "inst_loc.utf";
    /** The built-in entries: name, URL. */
    private static final String[] BUILT_IN = {
        "Test server", "http://127.0.0.1:8080/",
        "Test server suites", "http://127.0.0.1:8000/test/",
        "Device web server", "http://127.0.0.1/",
    };

    /** name, url pairs. */
    String[][] locations = new String[5][];
    int count;
    private String pendingName;
    private final StringBuffer buffer = new StringBuffer(128);

    public InstallLocationForm() {
        load();
        if (count == 0) {
            for (int i = 0; i < BUILT_IN.length; i += 2) {
                add(BUILT_IN[i], BUILT_IN[i + 1]);
            }
        }
    }

    public int size() {
        return count;
    }

    public String nameAt(int i) {
        return locations[i][0];
    }

    public String urlAt(int i) {
        return locations[i][1];
    }

    public void add(String name, String url) {
        if (count == locations.length) {
            String[][] grown = new String[count + 4][];
            System.arraycopy(locations, 0, grown, 0, count);
            locations = grown;
        }
        locations[count++] = new String[] {name, url};
    }

    public void replace(int i, String name, String url) {
        locations[i] = new String[] {name, url};
    }

    public void delete(int i) {
        System.arraycopy(locations, i + 1, locations, i, count - i - 1);
        locations[--count] = null;
    }

    /** Reads the file; what was read before a failure stays. */
    void load() {
        String path = AmsStorage.path(FILE);
        if (!AmsStorage.exists(path)) {
            return;
        }
        DataInputStream in = null;
        try {
            in = AmsStorage.openDataInput(path);
            String text = in.readUTF();
            pendingName = null;
            buffer.setLength(0);
            for (int i = 0; i < text.length(); i++) {
                char c = text.charAt(i);
                if (c == '\n' || c == ',') {
                    parseField(buffer.toString());
                    buffer.setLength(0);
                } else if (c != '\r' && c != 0x1a) {
                    buffer.append(c);
                }
            }
            parseField(buffer.toString());
        } catch (IOException e) {
            // The entries before the failure stay.
        } finally {
            buffer.setLength(0);
            if (in != null) {
                try {
                    in.close();
                } catch (IOException e) {
                    // Read already.
                }
            }
        }
    }

    void parseField(String field) throws IOException {
        if (pendingName == null && field.trim().length() == 0) {
            return;
        }
        int equals = field.indexOf('=');
        if (equals < 0) {
            throw new IOException("no '=': " + field);
        }
        String key = field.substring(0, equals).trim();
        String value = field.substring(equals + 1).trim();
        if (pendingName == null && key.equals("name")) {
            pendingName = value;
        } else if (pendingName != null && key.equals("url")) {
            add(pendingName, value);
            pendingName = null;
        } else {
            throw new IOException("illegal tag: " + field);
        }
    }

    /** Writes every entry to the file; a failure leaves the file as it was. */
    public void save() {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < count; i++) {
            text.append("name=").append(locations[i][0]).append(", url=").append(locations[i][1])
                .append('\n');
        }
        DataOutputStream out = null;
        try {
            out = AmsStorage.openDataOutput(AmsStorage.path(FILE));
            out.writeUTF(text.toString());
        } catch (IOException e) {
            // Kept in memory only.
        } finally {
            AmsStorage.closeOutput(out);
        }
    }
}
