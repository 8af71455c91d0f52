import java.io.ByteArrayOutputStream;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpsConnection;
import javax.microedition.io.SecureConnection;
import javax.microedition.midlet.MIDlet;
import javax.microedition.pki.CertificateException;

/**
 * Reads a page over https:// and a few bytes over ssl:// from the servers whose ports the
 * properties "tls.https.port" and "tls.ssl.port" name, on a thread of its own, says what it
 * got (or the reason a certificate was refused) on the console and ends.
 */
public class SecureMidlet extends MIDlet implements Runnable {
    protected void startApp() {
        new Thread(this).start();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void run() {
        try {
            HttpsConnection page = (HttpsConnection) Connector.open(
                "https://localhost:" + System.getProperty("tls.https.port") + "/midlet");
            System.out.println("https: " + page.getResponseCode() + " "
                               + page.getSecurityInfo().getServerCertificate().getSubject() + " "
                               + text(page.openInputStream(), -1).trim());
            page.close();
            SecureConnection socket = (SecureConnection) Connector.open(
                "ssl://127.0.0.1:" + System.getProperty("tls.ssl.port"));
            OutputStream out = socket.openOutputStream();
            out.write("SESSION\n".getBytes());
            String session = text(socket.openInputStream(), '\n');
            System.out.println("ssl: " + socket.getSecurityInfo().getProtocolName() + " "
                               + session.substring(session.indexOf(' ') + 1).trim());
            socket.close();
        } catch (CertificateException e) {
            System.out.println("secure: certificate refused, reason " + e.getReason());
        } catch (Exception e) {
            System.out.println("secure: " + e);
        }
        notifyDestroyed();
    }

    /** The stream's bytes up to the end or to the byte `end`. */
    private static String text(InputStream in, int end) throws Exception {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        int b;
        while ((b = in.read()) != -1 && b != end) {
            bytes.write(b);
        }
        return new String(bytes.toByteArray());
    }
}
