package ends;

import java.io.InputStream;
import java.io.OutputStream;
import java.util.Enumeration;
import javax.microedition.io.Connector;
import javax.microedition.io.file.FileConnection;

/** A file written, read back and its folder listed, every connection closed; then main returns. */
public final class Files {
    private Files() {
    }

    public static void main(String[] args) throws Exception {
        FileConnection file = (FileConnection) Connector.open("file:////ends.txt");
        file.create();
        OutputStream out = file.openOutputStream();
        out.write("written".getBytes());
        out.close();
        InputStream in = file.openInputStream();
        byte[] back = new byte[16];
        int n = in.read(back);
        in.close();
        file.close();
        FileConnection folder = (FileConnection) Connector.open("file:////");
        int entries = 0;
        for (Enumeration e = folder.list(); e.hasMoreElements(); e.nextElement()) {
            entries++;
        }
        folder.close();
        System.out.println("read " + new String(back, 0, n) + ", listed " + (entries > 0));
    }
}
