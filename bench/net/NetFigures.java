import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.StreamConnection;

/**
 * Loopback figures of the connection framework: "send" writes the bytes to a sink, "receive"
 * reads them from a source (both socket://); "get16k" and "get1m" are GET requests of a
 * 16 KB and a 1 MB body, each on a connection of its own, the body read in blocks to its
 * end, after one untimed request of each. Each line: name, milliseconds, bytes.
 *
 *   NetFigures <sink port> <source port> <bytes> <block> <http port> <small fetches>
 *              <large fetches>
 */
public class NetFigures {
    public static void main(String[] args) throws Exception {
        int bytes = Integer.parseInt(args[2]);
        byte[] block = new byte[Integer.parseInt(args[3])];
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

        String server = "http://127.0.0.1:" + args[4];
        fetches("get16k", server + "/small.bin", Integer.parseInt(args[5]), block);
        fetches("get1m", server + "/large.bin", Integer.parseInt(args[6]), block);
    }

    private static void fetches(String name, String url, int count, byte[] block)
            throws Exception {
        get(url, block);
        long start = System.currentTimeMillis();
        long total = 0;
        for (int i = 0; i < count; i++) {
            total += get(url, block);
        }
        System.out.println(name + " " + (System.currentTimeMillis() - start) + " " + total);
    }

    /** One GET: the body's length. */
    private static int get(String url, byte[] block) throws Exception {
        HttpConnection h = (HttpConnection) Connector.open(url);
        InputStream in = h.openInputStream();
        int total = 0;
        int n;
        while ((n = in.read(block, 0, block.length)) > 0) {
            total += n;
        }
        in.close();
        h.close();
        return total;
    }
}
