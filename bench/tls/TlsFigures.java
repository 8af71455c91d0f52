import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.SecureConnection;

/**
 * The TLS benchmark on brevanic, against the JSSE servers bench/tls/run starts: full
 * handshakes (a server that resumes nothing), resumed handshakes, and 4 MB read and written
 * over ssl://. Each figure is printed as "name ms count".
 *
 *   TlsFigures FRESH_PORT RESUMING_PORT
 */
public class TlsFigures {
    static final int HANDSHAKES = 10;
    static final int MEGABYTES = 4;

    public static void main(String[] args) throws Exception {
        handshakes("full", args[0]);
        open(args[1]).close();
        handshakes("resumed", args[1]);
        bulk(args[1]);
    }

    static SecureConnection open(String port) throws Exception {
        return (SecureConnection) Connector.open("ssl://127.0.0.1:" + port);
    }

    static void report(String name, long start, int count) {
        System.out.println(name + " " + (System.currentTimeMillis() - start) + " ms " + count);
    }

    static void handshakes(String name, String port) throws Exception {
        long start = System.currentTimeMillis();
        for (int i = 0; i < HANDSHAKES; i++) {
            open(port).close();
        }
        report(name, start, HANDSHAKES);
    }

    static void bulk(String port) throws Exception {
        SecureConnection c = open(port);
        InputStream in = c.openInputStream();
        OutputStream out = c.openOutputStream();
        int total = MEGABYTES << 20;
        byte[] buffer = new byte[16384];
        long start = System.currentTimeMillis();
        out.write(("DATA " + total + "\n").getBytes());
        for (int got = 0; got < total;) {
            int n = in.read(buffer, 0, Math.min(buffer.length, total - got));
            if (n < 0) {
                throw new Exception("end of data at " + got);
            }
            got += n;
        }
        report("read", start, MEGABYTES);
        start = System.currentTimeMillis();
        out.write(("SINK " + total + "\n").getBytes());
        for (int sent = 0; sent < total; sent += buffer.length) {
            out.write(buffer, 0, buffer.length);
        }
        int c1;
        while ((c1 = in.read()) != '\n' && c1 >= 0) {
            // the server's digest line
        }
        report("write", start, MEGABYTES);
        c.close();
        in.close();
        out.close();
    }
}
