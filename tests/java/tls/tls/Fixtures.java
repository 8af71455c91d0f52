package tls;

import com.vorx.crypto.X509Certificate;
import com.vorx.io.NativeFile;
import com.vorx.security.SecurityFiles;
import java.io.IOException;
import java.io.OutputStream;
import java.util.Hashtable;

/** The files the test drivers put under /fixtures of the device root. */
final class Fixtures {
    static final String DIR = "/fixtures/";

    private Fixtures() {
    }

    static byte[] bytes(String name) throws IOException {
        return SecurityFiles.readFile(DIR + name);
    }

    static X509Certificate cert(String name) throws IOException {
        return new X509Certificate(bytes(name + ".cer"));
    }

    /** "key value" lines; the value is the rest of the line. */
    static Hashtable table(String name) throws IOException {
        String text = new String(bytes(name));
        Hashtable table = new Hashtable();
        int start = 0;
        while (start < text.length()) {
            int end = text.indexOf('\n', start);
            end = end < 0 ? text.length() : end;
            String line = text.substring(start, end);
            int blank = line.indexOf(' ');
            if (blank > 0) {
                table.put(line.substring(0, blank), line.substring(blank + 1));
            }
            start = end + 1;
        }
        return table;
    }

    /** Writes a file of the device root, making its folders. */
    static void write(String path, byte[] bytes) throws IOException {
        for (int slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
            String folder = path.substring(0, slash);
            if (NativeFile.typeOf(folder) == -1) {
                NativeFile.mkdir(folder);
            }
        }
        OutputStream out = NativeFile.openOutputStream(path, NativeFile.WRITE);
        out.write(bytes);
        out.close();
    }

    /** Puts the test root among the TLS store's certificates (read once per run). */
    static void trustTestRoot() throws IOException {
        write("/Windows/certs/DEVICE/root.cer", bytes("root.cer"));
    }

    /** The bytes of a text of hex digit pairs. */
    static byte[] unhex(String hex) {
        byte[] b = new byte[hex.length() / 2];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) Integer.parseInt(hex.substring(2 * i, 2 * i + 2), 16);
        }
        return b;
    }

    /** Lower-case hex digit pairs, as Python's bytes.hex() writes them. */
    static String hex(byte[] b) {
        StringBuffer out = new StringBuffer(2 * b.length);
        for (int i = 0; i < b.length; i++) {
            out.append("0123456789abcdef".charAt((b[i] >> 4) & 15));
            out.append("0123456789abcdef".charAt(b[i] & 15));
        }
        return out.toString();
    }
}
