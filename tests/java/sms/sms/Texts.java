package sms;

import java.io.IOException;
import java.util.Timer;
import java.util.TimerTask;
import javax.microedition.io.Connection;

/** The payloads both instances and run_sms.py make the same way, and a watchdog for blocking receives. */
final class Texts {
    private Texts() {
    }

    static final String A = "+1555001";
    static final String B = "+1555002";
    static final String NOBODY = "+1555009";

    /** n GSM characters: digits and letters in turn. */
    static String gsm(int n) {
        String alphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
        StringBuffer s = new StringBuffer(n);
        for (int i = 0; i < n; i++) {
            s.append(alphabet.charAt(i % alphabet.length()));
        }
        return s.toString();
    }

    /** n characters of Cyrillic, which only UCS-2 carries. */
    static String ucs2(int n) {
        StringBuffer s = new StringBuffer(n);
        for (int i = 0; i < n; i++) {
            s.append((char) (0x410 + i % 32));
        }
        return s.toString();
    }

    static byte[] bytes(int n) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            b[i] = (byte) (i * 7 + 3);
        }
        return b;
    }

    static boolean same(byte[] a, byte[] b) {
        if (a == null || b == null || a.length != b.length) {
            return false;
        }
        for (int i = 0; i < a.length; i++) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    /** Closes the connection after the time, so that a receive that would wait for ever ends. */
    static Timer watchdog(final Connection connection, long ms) {
        Timer timer = new Timer();
        timer.schedule(new TimerTask() {
            public void run() {
                try {
                    connection.close();
                } catch (IOException e) {
                    // closed already
                }
            }
        }, ms);
        return timer;
    }
}
