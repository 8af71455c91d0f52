package javax.microedition.io;

import com.vorx.net.Connections;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The one entry through which MIDlets open connections by URL; the checks and the handlers
 * are those of {@link Connections}, with the suite's permissions always consulted.
 */
public class Connector {
    public static final int READ = 1;
    public static final int WRITE = 2;
    public static final int READ_WRITE = 3;

    private Connector() {
    }

    public static Connection open(String name) throws IOException {
        return Connections.openInternal(name, READ_WRITE, false, false);
    }

    public static Connection open(String name, int mode) throws IOException {
        return Connections.openInternal(name, mode, false, false);
    }

    public static Connection open(String name, int mode, boolean timeouts) throws IOException {
        return Connections.openInternal(name, mode, timeouts, false);
    }

    public static DataInputStream openDataInputStream(String name) throws IOException {
        return (DataInputStream) openStream(name, READ, true);
    }

    public static DataOutputStream openDataOutputStream(String name) throws IOException {
        return (DataOutputStream) openStream(name, WRITE, true);
    }

    public static InputStream openInputStream(String name) throws IOException {
        return (InputStream) openStream(name, READ, false);
    }

    public static OutputStream openOutputStream(String name) throws IOException {
        return (OutputStream) openStream(name, WRITE, false);
    }

    /** A stream of a new connection, which is closed at once; the stream stays usable. */
    private static Object openStream(String name, int mode, boolean data) throws IOException {
        Connection c = open(name, mode);
        Object stream;
        try {
            if (mode == READ) {
                if (!(c instanceof InputConnection)) {
                    throw new IllegalArgumentException();
                }
                InputConnection in = (InputConnection) c;
                stream = data ? (Object) in.openDataInputStream() : in.openInputStream();
            } else {
                if (!(c instanceof OutputConnection)) {
                    throw new IllegalArgumentException();
                }
                OutputConnection out = (OutputConnection) c;
                stream = data ? (Object) out.openDataOutputStream() : out.openOutputStream();
            }
        } catch (IOException e) {
            c.close();
            throw e;
        } catch (RuntimeException e) {
            c.close();
            throw e;
        } catch (Error e) {
            c.close();
            throw e;
        }
        c.close();
        return stream;
    }
}
