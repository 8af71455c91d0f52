import java.io.ByteArrayOutputStream;
import java.io.FileInputStream;
import java.io.FileWriter;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.Socket;
import java.security.KeyStore;
import java.security.MessageDigest;
import java.security.Principal;
import java.security.PrivateKey;
import java.security.cert.X509Certificate;
import java.util.Collections;
import java.util.Map;
import java.util.WeakHashMap;
import java.util.concurrent.ConcurrentHashMap;
import javax.net.ssl.X509ExtendedKeyManager;
import javax.net.ssl.KeyManager;
import javax.net.ssl.KeyManagerFactory;
import javax.net.ssl.SSLContext;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import com.sun.net.httpserver.HttpsConfigurator;
import com.sun.net.httpserver.HttpsParameters;
import com.sun.net.httpserver.HttpsServer;
import javax.net.ssl.SSLParameters;
import javax.net.ssl.SSLSocket;
import javax.net.ssl.SSLSocketFactory;

/**
 * The JSSE servers the TLS tests talk to, on 127.0.0.1 at ports they pick and write to a
 * file. Each connection is served on a thread of its own; the client sends commands, one a
 * line:
 *   DATA n      the server sends n bytes of the test pattern
 *   SINK n      the server reads n bytes and answers "SHA1 <hex>"
 *   SESSION     answers "<session id hex> <protocol> <suite>"
 *   RENEG       starts a new handshake (hello_request), then answers "RENEGOTIATED"
 *   RENEG_AS k  the same, a full handshake that presents the certificate of the keystore
 *               k.p12 beside the server's own
 *   CLOSE       closes the connection with close_notify
 *   DROP        closes the socket without close_notify
 *
 *   TlsPeer PORT_FILE NAME=KEYSTORE.p12:PROTOCOLS:SUITES...
 * starts a server for each specification (PROTOCOLS and SUITES comma-separated JSSE names;
 * a fifth part "https" makes it an HTTPS server answering every GET with a line of text,
 * "fresh" one that resumes no session)
 * and writes "NAME PORT" lines to PORT_FILE once all listen. A connection whose first line
 * is an HTTP GET is answered as HTTP, once: the path "/as/k" starts the renegotiation of
 * RENEG_AS k before the answer, "renegotiated as k" (which the client holds until it has
 * renegotiated), and the connection is kept until the client closes it.
 */
public class TlsPeer {
    public static void main(String[] args) throws Exception {
        StringBuilder ports = new StringBuilder();
        for (int i = 1; i < args.length; i++) {
            String[] spec = args[i].split("[=:]");
            String[] protocols = spec[2].split(",");
            String[] suites = spec[3].split(",");
            if (spec.length > 4 && spec[4].equals("https")) {
                ports.append(spec[0]).append(' ').append(https(context(spec[1]), protocols, suites))
                    .append('\n');
                continue;
            }
            ServerSocket server = new ServerSocket(0, 50, InetAddress.getByName("127.0.0.1"));
            ports.append(spec[0]).append(' ').append(server.getLocalPort()).append('\n');
            SwitchingKeys keys = new SwitchingKeys(spec[1]);
            SSLContext switching = SSLContext.getInstance("TLS");
            switching.init(new KeyManager[] {keys}, null, null);
            SSLSocketFactory factory = switching.getSocketFactory();
            boolean fresh = spec.length > 4 && spec[4].equals("fresh");
            Thread t = new Thread(() -> accept(server, factory, protocols, suites, fresh, keys));
            t.setDaemon(true);
            t.start();
        }
        try (FileWriter f = new FileWriter(args[0] + ".tmp")) {
            f.write(ports.toString());
        }
        new java.io.File(args[0] + ".tmp").renameTo(new java.io.File(args[0]));
        Thread.sleep(Long.MAX_VALUE);
    }

    /** An HTTPS server answering every GET with "hello over https <path>"; its port. */
    static int https(SSLContext context, String[] protocols, String[] suites) throws Exception {
        HttpsServer server = HttpsServer.create(
            new InetSocketAddress(InetAddress.getByName("127.0.0.1"), 0), 50);
        server.setHttpsConfigurator(new HttpsConfigurator(context) {
            public void configure(HttpsParameters parameters) {
                SSLParameters p = context.getDefaultSSLParameters();
                p.setProtocols(protocols);
                p.setCipherSuites(suites);
                parameters.setSSLParameters(p);
            }
        });
        server.createContext("/", exchange -> {
            byte[] body = ("hello over https " + exchange.getRequestURI().getPath() + "\n")
                .getBytes("US-ASCII");
            exchange.getResponseHeaders().add("Content-Type", "text/plain");
            exchange.sendResponseHeaders(200, body.length);
            exchange.getResponseBody().write(body);
            exchange.close();
        });
        server.start();
        return server.getAddress().getPort();
    }

    /**
     * The keys of the keystores beside the server's own (k.p12, entry "server"), by k: a
     * connection presents the server's own until RENEG_AS names another for it.
     */
    static final class SwitchingKeys extends X509ExtendedKeyManager {
        private final String folder;
        private final String own;
        private final Map<String, KeyStore.PrivateKeyEntry> keys = new ConcurrentHashMap<>();
        private final Map<Socket, String> presented =
            Collections.synchronizedMap(new WeakHashMap<>());

        SwitchingKeys(String keystore) {
            java.io.File f = new java.io.File(keystore);
            folder = f.getParent();
            own = f.getName().replace(".p12", "");
        }

        void present(Socket socket, String name) {
            presented.put(socket, name);
        }

        private KeyStore.PrivateKeyEntry entry(String name) {
            return keys.computeIfAbsent(name, n -> {
                try (FileInputStream in = new FileInputStream(new java.io.File(folder, n + ".p12"))) {
                    KeyStore store = KeyStore.getInstance("PKCS12");
                    store.load(in, "secret".toCharArray());
                    return (KeyStore.PrivateKeyEntry) store.getEntry("server",
                        new KeyStore.PasswordProtection("secret".toCharArray()));
                } catch (Exception e) {
                    throw new RuntimeException(e);
                }
            });
        }

        public String chooseServerAlias(String keyType, Principal[] issuers, Socket socket) {
            return keyType.equals("RSA") ? presented.getOrDefault(socket, own) : null;
        }

        public X509Certificate[] getCertificateChain(String alias) {
            return (X509Certificate[]) entry(alias).getCertificateChain();
        }

        public PrivateKey getPrivateKey(String alias) {
            return entry(alias).getPrivateKey();
        }

        public String[] getServerAliases(String keyType, Principal[] issuers) {
            return null;
        }

        public String[] getClientAliases(String keyType, Principal[] issuers) {
            return null;
        }

        public String chooseClientAlias(String[] keyTypes, Principal[] issuers, Socket socket) {
            return null;
        }
    }

    static SSLContext context(String keystore) throws Exception {
        KeyStore keys = KeyStore.getInstance("PKCS12");
        try (FileInputStream in = new FileInputStream(keystore)) {
            keys.load(in, "secret".toCharArray());
        }
        KeyManagerFactory kmf = KeyManagerFactory.getInstance("SunX509");
        kmf.init(keys, "secret".toCharArray());
        SSLContext context = SSLContext.getInstance("TLS");
        context.init(kmf.getKeyManagers(), null, null);
        return context;
    }

    static void accept(ServerSocket server, SSLSocketFactory factory, String[] protocols,
                       String[] suites, boolean fresh, SwitchingKeys keys) {
        try {
            while (true) {
                Socket plain = server.accept();
                SSLSocket socket = (SSLSocket) factory.createSocket(plain, null, true);
                socket.setUseClientMode(false);
                socket.setEnabledProtocols(protocols);
                socket.setEnabledCipherSuites(suites);
                Thread t = new Thread(() -> serve(socket, plain, fresh, keys));
                t.setDaemon(true);
                t.start();
            }
        } catch (Exception e) {
            System.err.println("TlsPeer: " + e);
        }
    }

    static byte pattern(long i) {
        return (byte) (i * 31 + 7);
    }

    static String line(InputStream in) throws Exception {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        int c;
        while ((c = in.read()) != '\n') {
            if (c < 0) {
                return null;
            }
            b.write(c);
        }
        return b.toString("US-ASCII");
    }

    /** A full handshake again (the session dropped), presenting the keystore name's key. */
    static void renegotiateAs(SSLSocket socket, SwitchingKeys keys, String name) throws Exception {
        keys.present(socket, name);
        socket.getSession().invalidate();
        socket.startHandshake();
    }

    static void serve(SSLSocket socket, Socket plain, boolean fresh, SwitchingKeys keys) {
        try {
            if (fresh) {
                socket.getSession().invalidate();
            }
            InputStream in = socket.getInputStream();
            OutputStream out = socket.getOutputStream();
            String command;
            while ((command = line(in)) != null) {
                String[] w = command.split(" ");
                if (w[0].equals("GET")) {
                    for (String header = line(in); header != null && !header.trim().isEmpty();
                         header = line(in)) {
                        // the request's headers
                    }
                    String name = w[1].startsWith("/as/") ? w[1].substring(4) : null;
                    if (name != null) {
                        renegotiateAs(socket, keys, name);
                    }
                    String body = "renegotiated as " + name + "\n";
                    out.write(("HTTP/1.0 200 OK\r\nContent-Length: " + body.length() + "\r\n\r\n"
                               + body).getBytes("US-ASCII"));
                    out.flush();
                    // The renegotiation goes on while the client's records are read.
                    while (in.read() >= 0) {
                        // until the client closes
                    }
                    break;
                } else if (w[0].equals("DATA")) {
                    int n = Integer.parseInt(w[1]);
                    byte[] chunk = new byte[8192];
                    for (int sent = 0; sent < n;) {
                        int k = Math.min(chunk.length, n - sent);
                        for (int i = 0; i < k; i++) {
                            chunk[i] = pattern(sent + i);
                        }
                        out.write(chunk, 0, k);
                        sent += k;
                    }
                    out.flush();
                } else if (w[0].equals("SINK")) {
                    int n = Integer.parseInt(w[1]);
                    MessageDigest sha = MessageDigest.getInstance("SHA-1");
                    byte[] chunk = new byte[8192];
                    for (int got = 0; got < n;) {
                        int k = in.read(chunk, 0, Math.min(chunk.length, n - got));
                        if (k < 0) {
                            return;
                        }
                        sha.update(chunk, 0, k);
                        got += k;
                    }
                    answer(out, "SHA1 " + hex(sha.digest()));
                } else if (w[0].equals("SESSION")) {
                    answer(out, hex(socket.getSession().getId()) + " "
                           + socket.getSession().getProtocol() + " "
                           + socket.getSession().getCipherSuite());
                } else if (w[0].equals("RENEG_AS")) {
                    renegotiateAs(socket, keys, w[1]);
                    answer(out, "RENEGOTIATED");
                } else if (w[0].equals("RENEG")) {
                    socket.startHandshake();
                    answer(out, "RENEGOTIATED");
                } else if (w[0].equals("CLOSE")) {
                    socket.close();
                    return;
                } else if (w[0].equals("DROP")) {
                    plain.close();
                    return;
                }
            }
            socket.close();
        } catch (Exception e) {
            System.err.println("TlsPeer: " + e);
        }
    }

    static void answer(OutputStream out, String text) throws Exception {
        out.write((text + "\n").getBytes("US-ASCII"));
        out.flush();
    }

    static String hex(byte[] b) {
        StringBuilder s = new StringBuilder();
        for (byte x : b) {
            s.append(String.format("%02x", x & 0xFF));
        }
        return s.toString();
    }
}
