package tls;

import com.vorx.tls.SSLContext;
import com.vorx.tls.SslStreamConnection;
import harness.Check;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import javax.microedition.pki.CertificateException;

/**
 * The client against scripted server bytes: the client_hello it sends, and how it answers
 * plain text, bad record headers, and server_hello messages it must refuse (the message of
 * the CertificateException, and the alert records it writes, or not).
 */
public class RecordTest extends QuietTest {
    private static final int HELLO_RECORD = 56;

    void check() throws Exception {
        clientHello();
        Object[][] cases = {
            { "HTTP/1.0 400 Bad Request\r\n\r\n",
              "Invalid SSL message, peer seems to be talking plain!", "" },
            { "16 02 03 00 05 0000000000", "Record version mismatch: 02:03", "15030100020232" },
            { "16 03 01 41 15", "Invalid SSL message, too long: 16661", "15030100020216" },
            { record(16660, serverHello(0x0301, 0x0005, 0)),
              "read2: Unexpected handshake message 0", "1503010002020a" },
            { record(0, serverHello(0x0302, 0x0005, 0)),
              "Server selected SSL version 3.2 not enabled or not valid!", "15030200020246" },
            { record(0, serverHello(0x0002, 0x0005, 0)),
              "Server selected SSL version 0.2 not enabled or not valid!", "" },
            { record(0, serverHello(0x0301, 0x002F, 0)),
              "Server selected a not enabled cipher suite?!", "15030100020228" },
            { record(0, serverHello(0x0301, 0x0005, 1)),
              "Server did not select NULL compression", "15030100020228" },
            { "15 03 01 00 02 02 28", "Peer send alert: Alert Fatal: handshake failure", "" },
            { record(0, serverHello(0x0301, 0x0004, 0) + "0e000000"),
              "read2: Unexpected handshake message 14", "1503010002020a" },
            { record(0, serverHello(0x0300, 0x0004, 0) + "0e000000"),
              "read2: Unexpected handshake message 14", "1503000002020a" },
            { record(0, serverHello(0x0301, 0x0004, 0) + "0b000003000000"),
              "Server sends empty certificate chain!", "1503010002022a" },
            { record(0, serverHello(0x0301, 0x0004, 0) + "0b00000a00000700000430020000"),
              "Error decoding Certificate: ", "1503010002022e" },
        };
        for (int i = 0; i < cases.length; i++) {
            String server = (String) cases[i][0];
            byte[] bytes = server.startsWith("HTTP") ? server.getBytes() : Fixtures.unhex(spaceless(server));
            ByteArrayOutputStream sent = new ByteArrayOutputStream();
            String message = open(bytes, sent);
            String expected = (String) cases[i][1];
            Check.that(message.startsWith(expected), "case " + i + ": " + message);
            byte[] all = sent.toByteArray();
            byte[] after = new byte[all.length - HELLO_RECORD];
            System.arraycopy(all, HELLO_RECORD, after, 0, after.length);
            Check.equal("alerts of case " + i, cases[i][2], Fixtures.hex(after));
        }
    }

    /** The message of the CertificateException the open throws (reason 14 for these). */
    private static String open(byte[] server, ByteArrayOutputStream sent) {
        SslStreamConnection connection = new SslStreamConnection();
        try {
            connection.openTls("peer", 443, new ByteArrayInputStream(server), sent, null,
                               new SSLContext());
            return "opened";
        } catch (CertificateException e) {
            return e.getReason() == 14 || e.getReason() == 11 ? e.getMessage() : "reason " + e.getReason();
        } catch (Exception e) {
            return e.toString();
        }
    }

    /** One record of a 47-byte hello offering the four RC4 suites this provider can run. */
    private void clientHello() {
        ByteArrayOutputStream sent = new ByteArrayOutputStream();
        open(new byte[0], sent);
        String hello = Fixtures.hex(sent.toByteArray());
        Check.equal("record header and hello header", "16030100330100002f0301", hello.substring(0, 22));
        Check.equal("session, suites, compression", "00000800050004006400030100",
                    hello.substring(2 * (5 + 4 + 2 + 32), 2 * HELLO_RECORD));
    }

    private static String spaceless(String text) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            if (text.charAt(i) != ' ') {
                out.append(text.charAt(i));
            }
        }
        return out.toString();
    }

    /** A handshake record holding the messages, padded with zero bytes to the length. */
    static String record(int length, String messages) {
        StringBuffer body = new StringBuffer(messages);
        while (body.length() < 2 * length) {
            body.append("00");
        }
        int n = body.length() / 2;
        return "160301" + hex16(n) + body;
    }

    static String serverHello(int version, int suite, int compression) {
        StringBuffer b = new StringBuffer("02000046").append(hex16(version));
        for (int i = 0; i < 32; i++) {
            b.append("11");
        }
        b.append("20");
        for (int i = 0; i < 32; i++) {
            b.append("22");
        }
        return b.append(hex16(suite)).append(compression == 0 ? "00" : "01").toString();
    }

    static String hex16(int v) {
        return Fixtures.hex(new byte[] { (byte) (v >> 8), (byte) v });
    }
}
