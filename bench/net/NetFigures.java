import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.StreamConnection;

/**
 * Loopback figures of the connection framework: "send" writes the bytes to a sink, "receive"
 * reads them from a source (both socket://), "http" reads an HTTP body the given number of
 * times, each on a connection of its own. Each line: name, milliseconds, bytes.
 *
 *   NetFigures <sink port> <source port> <http url> <bytes> <block> <fetches>
 */
public class NetFigures {
    public static void main(String[] args) throws Exception {
        int bytes = Integer.parseInt(args[3]);
        byte[] block = new byte[Integer.parseInt(args[4])];
        for (int i = 0; i < block.length; i++) {
            block[i] = (byte) i;
        }

        StreamConnection c = (StreamConnection) Connector.open("socket://127.0.0.1:" + args[0]);
        OutputStream out = c.openOutputStream();
        long start = System.currentTimeMillis();
        for (int done = 0; done < bytes; done += block.length) {
            out.write(block, 0, Math.min(block.length, bytes - done));
        }
        out.close();
        InputStream ack = c.openInputStream();
        ack.read();
        System.out.println("send " + (System.currentTimeMillis() - start) + " " + bytes);
        ack.close();
        c.close();

        c = (StreamConnection) Connector.open("socket://127.0.0.1:" + args[1]);
        InputStream in = c.openInputStream();
        start = System.currentTimeMillis();
        int total = 0;
        int n;
        while ((n = in.read(block, 0, block.length)) > 0) {
            total += n;
        }
        System.out.println("receive " + (System.currentTimeMillis() - start) + " " + total);
        in.close();
        c.close();

        int fetches = Integer.parseInt(args[5]);
        start = System.currentTimeMillis();
        total = 0;
        for (int i = 0; i < fetches; i++) {
            HttpConnection h = (HttpConnection) Connector.open(args[2]);
            in = h.openInputStream();
            while ((n = in.read(block, 0, block.length)) > 0) {
                total += n;
            }
            in.close();
            h.close();
        }
        System.out.println("http " + (System.currentTimeMillis() - start) + " " + total);
    }
}
