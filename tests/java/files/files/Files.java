package files;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Enumeration;
import java.util.Vector;
import javax.microedition.io.Connector;
import javax.microedition.io.file.FileConnection;

/** Small helpers of the file tests. */
final class Files {
    private Files() {
    }

    static FileConnection open(String url) throws IOException {
        return (FileConnection) Connector.open(url);
    }

    static FileConnection open(String url, int mode) throws IOException {
        return (FileConnection) Connector.open(url, mode);
    }

    static String join(Enumeration e) {
        Vector items = new Vector();
        while (e.hasMoreElements()) {
            items.addElement(e.nextElement());
        }
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < items.size(); i++) {
            out.append(i == 0 ? "" : ",").append(items.elementAt(i));
        }
        return out.toString();
    }

    static void write(FileConnection file, String text) throws IOException {
        OutputStream out = file.openOutputStream();
        out.write(text.getBytes("UTF-8"));
        out.close();
    }

    static String read(FileConnection file) throws IOException {
        InputStream in = file.openInputStream();
        byte[] buffer = new byte[4096];
        int n = 0;
        for (int r; (r = in.read(buffer, n, buffer.length - n)) > 0;) {
            n += r;
        }
        in.close();
        return new String(buffer, 0, n, "UTF-8");
    }

    /** The name of the exception that body throws, or "none". */
    static String thrown(Body body) {
        try {
            body.run();
            return "none";
        } catch (Throwable t) {
            String name = t.getClass().getName();
            return name.substring(name.lastIndexOf('.') + 1);
        }
    }

    interface Body {
        void run() throws Exception;
    }
}
