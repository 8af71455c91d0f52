package net;

import com.vorx.net.http.HttpConnectionBase;
import harness.Check;
import harness.Test;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.StreamConnection;

/**
 * The response head as the engine reads it, from answers held in memory: hostile and odd heads
 * (folded lines, names in mixed case, duplicates, heads at the size and line limits, bytes
 * above 0x7F, lines without their CR or with CRs inside, lying status lines) give what the
 * engine gave when it made a String of every line (the table keeps them): status, message,
 * length, every header pair by index, a look-up by name, the body, or the failure and what
 * was kept before it.
 * Each answer is read as it comes in one piece and again dripped a few bytes a read, so every
 * line also ends up split between reads.
 */
public final class HttpHeadTest implements Test {
    public void run() throws IOException {
        String[][] table = cases();
        for (int i = 0; i < table.length; i++) {
            byte[] answer = latin1(table[i][1]);
            for (int piece = 0; piece <= 3; piece += 3) {
                Check.equal(table[i][0] + (piece > 0 ? ", dripped" : ""), table[i][2],
                        outcome(answer, piece));
            }
        }
    }

    private static String pad(String start, int length) {
        StringBuffer b = new StringBuffer(start);
        while (b.length() < length) {
            b.append('v');
        }
        return b.toString();
    }

    /**
     * What a connection made of the answer: "code message|length|key=value...|a=<header a by
     * name>|body=<body>", behind "!<exception>|" when reading the head failed.
     */
    private static String outcome(byte[] answer, int piece) throws IOException {
        Canned c = new Canned(answer, piece);
        StringBuffer out = new StringBuffer();
        try {
            c.getResponseCode();
        } catch (IOException e) {
            String name = e.getClass().getName();
            out.append('!').append(name.substring(name.lastIndexOf('.') + 1)).append(": ")
                    .append(e.getMessage()).append('|');
        }
        out.append(c.getResponseCode()).append(' ').append(c.getResponseMessage()).append('|')
                .append(c.getLength());
        for (int i = 0; c.getHeaderFieldKey(i) != null; i++) {
            out.append('|').append(c.getHeaderFieldKey(i)).append('=')
                    .append(shown(c.getHeaderField(i)));
        }
        out.append("|a=").append(shown(c.getHeaderField("A")));
        out.append("|body=");
        InputStream in = c.openInputStream();
        try {
            ByteArrayOutputStream body = new ByteArrayOutputStream();
            byte[] b = new byte[7];
            for (int n; (n = in.read(b, 0, b.length)) > 0;) {
                body.write(b, 0, n);
            }
            out.append(shown(new String(body.toByteArray(), "ISO8859_1")));
        } catch (IOException e) {
            out.append('!').append(e.getMessage());
        }
        in.close();
        c.close();
        return out.toString();
    }

    /** The text with CR, LF and characters outside printable ASCII escaped; a long one cut. */
    private static String shown(String text) {
        if (text == null) {
            return "null";
        }
        if (text.length() > 40) {
            return text.substring(0, 1) + "..(" + text.length() + ")";
        }
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            if (ch == '\r') {
                b.append("\\r");
            } else if (ch == '\n') {
                b.append("\\n");
            } else if (ch < ' ' || ch > '~') {
                b.append("\\x").append(Integer.toHexString(ch));
            } else {
                b.append(ch);
            }
        }
        return b.toString();
    }

    private static byte[] latin1(String text) {
        byte[] b = new byte[text.length()];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) text.charAt(i);
        }
        return b;
    }

    /** Name, answer (one char a byte), outcome. */
    private static String[][] cases() {
        String status = "HTTP/1.1 200 OK\r\n";
        // Three lines of 16384 bytes before the LF (the most a line may have, its CR counted),
        // one shorter line and the empty line: 65536 bytes, the most a head may have.
        StringBuffer b = new StringBuffer(status);
        for (int i = 0; i < 3; i++) {
            b.append(pad("X-P" + i + ": ", 16383)).append("\r\n");
        }
        String full = b.append(pad("X-Q: ", 65536 - b.length() - 4)).append("\r\n\r\n").toString();
        String over = full.substring(0, full.length() - 4) + "v\r\n\r\n";
        b = new StringBuffer(status);
        for (int i = 0; i < 256; i++) {
            b.append(i == 0 ? "A: 0\r\n" : " f\r\n");
        }
        String most = b.toString();
        return new String[][] {
            {"plain", "HTTP/1.1 200 OK\r\nServer: x\r\nContent-Type: text/plain\r\n"
                    + "Content-Length: 4\r\nConnection: keep-alive\r\nA: 1\r\n\r\nbodyMORE",
                    "200 OK|4|server=x|content-type=text/plain|content-length=4|"
                            + "connection=keep-alive|a=1|a=1|body=body"},
            {"names in mixed case", "HTTP/1.1 200 OK\r\ncOnTeNt-LeNgTh: 3\r\nTRANSFER-encoding: "
                    + "CHUNKED\r\nA:x\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
                    "200 OK|3|content-length=3|transfer-encoding=CHUNKED|a=x|a=x|body=abc"},
            {"chunked, a prefix", "HTTP/1.1 200 OK\r\nTransfer-Encoding:  chun \r\n\r\n"
                    + "1A;x=y\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n",
                    "200 OK|-1|transfer-encoding=chun|a=null|body=abcdefghijklmnopqrstuvwxyz"},
            {"chunked and more", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, x\r\n\r\n3\r\nabc",
                    "200 OK|-1|transfer-encoding=chunked, x|a=null|body=3\\r\\nabc"},
            {"chunked, empty", "HTTP/1.1 200 OK\r\nTransfer-Encoding:\r\n\r\nabc",
                    "200 OK|-1|transfer-encoding=|a=null|body=abc"},
            {"chunked, longer", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunkedx\r\n\r\nabc",
                    "200 OK|-1|transfer-encoding=chunkedx|a=null|body=abc"},
            {"chunked, not Latin-1 lower case", "HTTP/1.1 200 OK\r\nTransfer-Encoding: \u00c3hunked"
                    + "\r\n\r\nabc",
                    "200 OK|-1|transfer-encoding=\\xc3hunked|a=null|body=abc"},
            {"chunk size bad", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc",
                    "!IOException: invalid chunk size number format|200 OK|-1|"
                            + "transfer-encoding=chunked|a=null|body=abc"},
            {"chunk size too big", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                    + "fffffffff\r\nabc",
                    "!IOException: invalid chunk size number format|200 OK|-1|"
                            + "transfer-encoding=chunked|a=null|body=abc"},
            {"chunk size with CRs", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                    + "\r2\r\r\nab\r\n0\r\n\r\n",
                    "200 OK|-1|transfer-encoding=chunked|a=null|body=ab"},
            {"folded", "HTTP/1.1 200 OK\r\nA: first \r\n second \r\n\tthird\r\nB: b\r\n"
                    + " \r\n\r\n",
                    "200 OK|-1|a=first\\r\\n second \\r\\n\\x9third|b=b\\r\\n |"
                            + "a=first\\r\\n second \\r\\n\\x9third|body="},
            {"folded first line", "HTTP/1.1 200 OK\r\n lead: x\r\nA: 1\r\n\r\n",
                    "200 OK|-1| lead=x|a=1|a=1|body="},
            {"folded line of blanks first", "HTTP/1.1 200 OK\r\n \r\n\r\n",
                    "!MalformedResponseException: malformed header field  |200 OK|-1|a=null|"
                            + "body=\\r\\n"},
            {"folded into the interim head's", "HTTP/1.1 100 Continue\r\nA: 1\r\n\r\n"
                    + "HTTP/1.1 200 OK\r\n more: 2\r\nContent-Length: 0\r\n\r\n",
                    "200 OK|0|a=1| more=2|content-length=0|a=1|body="},
            {"fold kept before a bad line", "HTTP/1.1 200 OK\r\nA: v\r\n f\r\nbad\r\n\r\n",
                    "!MalformedResponseException: malformed header field bad|200 OK|-1|"
                            + "a=v\\r\\n f|a=v\\r\\n f|body=\\r\\n"},
            {"fold at the end of the stream", "HTTP/1.1 200 OK\r\nA: v\r\n f\r\n",
                    "200 OK|-1|a=v\\r\\n f|a=v\\r\\n f|body="},
            {"line cut by the end of the stream", "HTTP/1.1 200 OK\r\nA: v\r\n f",
                    "200 OK|-1|a=v|a=v|body="},
            {"duplicates", "HTTP/1.1 200 OK\r\na: 1\r\nB: x\r\nA: 2\r\nContent-Length: 2\r\n"
                    + "content-length: 2\r\n\r\nokNO",
                    "200 OK|2|a=1|b=x|a=2|content-length=2|content-length=2|a=1|body=ok"},
            {"lengths that differ", "HTTP/1.1 200 OK\r\nA: 1\r\nContent-Length: 2\r\n"
                    + "Content-Length: 3\r\nB: 2\r\n\r\nok",
                    "!MalformedResponseException: conflicting Content-Length in response|"
                            + "200 OK|2|a=1|content-length=2|a=1|body=B: 2\\r\\n\\r\\nok"},
            {"lengths odd", "HTTP/1.1 200 OK\r\nContent-Length: x\r\nContent-Length: +5\r\n"
                    + "Content-Length: -5\r\nContent-Length: 1 2\r\nContent-Length: 2147483648\r\n"
                    + "Content-Length: \u00b2\r\nContent-Length:  002 \r\n\r\nokNO",
                    "200 OK|2|content-length=x|content-length=+5|content-length=-5|"
                            + "content-length=1 2|content-length=2147483648|content-length=\\xb2|"
                            + "content-length=002|a=null|body=ok"},
            {"length, the largest", "HTTP/1.1 200 OK\r\nContent-Length: 2147483647\r\n\r\nok",
                    "200 OK|2147483647|content-length=2147483647|a=null|"
                            + "body=!unexpected end of stream"},
            {"length, after a minus one", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n"
                    + "Content-Length: 3\r\n\r\nabcd",
                    "200 OK|3|content-length=-1|content-length=3|a=null|body=abc"},
            {"no CRs", "HTTP/1.1 200 OK\nContent-Length: 2\nA: a\r\n\nokNO",
                    "200 OK|2|content-length=2|a=a|a=a|body=ok"},
            {"CRs inside", "HTTP/1.1 200 O\rK\r\nX-\rA: v\ra\r\r\nA\r: \r\n\r\r\nbody",
                    "200 OK|-1|x-a=va|a=|a=|body=body"},
            {"a line of CRs ends the head", "HTTP/1.1 200 OK\r\nA: 1\r\n\r\r\r\nB: 2\r\n\r\n",
                    "200 OK|-1|a=1|a=1|body=B: 2\\r\\n\\r\\n"},
            {"above 0x7F", "HTTP/1.1 200 \u00c9t\u00e9\r\nX-\u00c0\u00d7\u00de\u00df: "
                    + "\u00ff\u00e9\u0080\r\n\u00c9: \u00a0v\u00a0\r\nA: \u0085\r\n\r\n",
                    "200 \u00c9t\u00e9|-1|x-\u00e0\u00d7\u00fe\u00df=\\xff\\xe9\\x80|"
                            + "\u00e9=\\xa0v\\xa0|a=\\x85|a=\\x85|body="},
            {"connection", "HTTP/1.1 200 OK\r\nConnection: close\r\nCONNECTION: Close\r\n\r\nx",
                    "200 OK|-1|connection=close|connection=Close|a=null|body=x"},
            {"empty value", "HTTP/1.1 200 OK\r\nA:\r\nB:   \r\n\r\n",
                    "200 OK|-1|a=|b=|a=|body="},
            {"no colon", "HTTP/1.1 200 OK\r\nA: 1\r\nno colon\r\n\r\n",
                    "!MalformedResponseException: malformed header field no colon|200 OK|-1|"
                            + "a=1|a=1|body=\\r\\n"},
            {"no key", "HTTP/1.1 200 OK\r\n: v\r\n\r\n",
                    "!MalformedResponseException: malformed header field, no key : v|200 OK|-1|"
                            + "a=null|body=\\r\\n"},
            {"no body codes", "HTTP/1.1 204 None\r\nContent-Length: 3\r\n\r\nabc",
                    "204 None|3|content-length=3|a=null|body="},
            {"not modified, chunked", "HTTP/1.1 304 Same\r\nTransfer-Encoding: chunked\r\n\r\n",
                    "304 Same|-1|transfer-encoding=chunked|a=null|body="},
            {"interim heads", "HTTP/1.1 100 Continue\r\nA: 1\r\n\r\nHTTP/1.1 102 P\r\nA: 2\r\n\r\n"
                    + "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx",
                    "200 OK|1|a=1|a=2|content-length=1|a=1|body=x"},
            {"empty", "",
                    "!IOException: response empty|-1 null|-1|a=null|body="},
            {"status only", "HTTP/1.1 200 OK\r\n",
                    "200 OK|-1|a=null|body="},
            {"blank line first", "\r\nHTTP/1.1 201 Made\r\n\r\nx",
                    "201 Made|-1|a=null|body=x"},
            {"two blank lines first", "\r\n\r\nHTTP/1.1 201 Made\r\n\r\n",
                    "!MalformedResponseException: cannot find status code in response: |"
                            + "-1 null|-1|a=null|body=HTTP/1.1 201 Made\\r\\n\\r\\n"},
            {"no reason", "HTTP/1.1 200\r\n\r\n",
                    "!MalformedResponseException: cannot find reason phrase in response|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"empty reason", "HTTP/1.1 200 \r\nContent-Length: 0\r\n\r\n",
                    "200 |0|content-length=0|a=null|body="},
            {"reason with blanks", "HTTP/1.0 404 Not  Found\there \r\n\r\n",
                    "404 Not  Found\there |-1|a=null|body="},
            {"tab for blank", "HTTP/1.1 200\tOK\r\n\r\n",
                    "!MalformedResponseException: cannot find reason phrase in response|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"four digits", "HTTP/1.1 2000 OK\r\n\r\n",
                    "!MalformedResponseException: "
                            + "status code in response is not three digits: 2000|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"leading zero", "HTTP/1.1 099 OK\r\n\r\n",
                    "!MalformedResponseException: "
                            + "status code in response is not three digits: 099|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"minus", "HTTP/1.1 -20 OK\r\n\r\n",
                    "!MalformedResponseException: "
                            + "status code in response is not three digits: -20|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"letter in the code", "HTTP/1.1 2x0 OK\r\n\r\n",
                    "!MalformedResponseException: status code in response is not a number|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"Latin-1 digit", "HTTP/1.1 20\u00b2 OK\r\n\r\n",
                    "!MalformedResponseException: status code in response is not a number|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"two blanks", "HTTP/1.1  200 OK\r\n\r\n",
                    "!MalformedResponseException: status code in response is not a number|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"lower case version", "http/1.1 200 OK\r\n\r\n",
                    "!MalformedResponseException: "
                            + "response does not start with HTTP it starts with: http/1.1|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"other version", "HTTPX 200 OK\r\n\r\n",
                    "200 OK|-1|a=null|body="},
            {"long garbage", "GARBAGE-LINE 200 OK\r\n\r\n",
                    "!MalformedResponseException: "
                            + "response does not start with HTTP it starts with: GARBAGE-LI|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"no blank", "HTTPgarbage-and-more\r\n\r\n",
                    "!MalformedResponseException: cannot find status code in response: HTTPgarbag|"
                            + "-1 null|-1|a=null|body=\\r\\n"},
            {"a head of 65536 bytes", full + "ok",
                    "200 OK|-1|x-p0=v..(16377)|x-p1=v..(16377)|x-p2=v..(16377)|x-q=v..(16355)|"
                            + "a=null|body=ok"},
            {"a head of 65537 bytes", over + "ok",
                    "!MalformedResponseException: response head too long|200 OK|-1|"
                            + "x-p0=v..(16377)|x-p1=v..(16377)|x-p2=v..(16377)|"
                            + "x-q=v..(16356)|a=null|"
                            + "body=ok"},
            {"a line of 16385 bytes", status + pad("X-L: ", 16385) + "\r\n\r\n",
                    "!MalformedResponseException: response line too long|200 OK|-1|a=null|"
                            + "body=\\r\\n\\r\\n"},
            {"256 header lines, one folded 255 times", most + "\r\n",
                    "200 OK|-1|a=0..(1021)|a=0..(1021)|body="},
            {"a 257th line inside a fold", most + " f\r\n\r\n",
                    "!MalformedResponseException: too many header lines in response|200 OK|-1|"
                            + "a=0|a=0|body=\\r\\n"},
        };
    }

    /** A connection whose transport answers with bytes held in memory. */
    private static final class Canned extends HttpConnectionBase {
        private final byte[] answer;
        private final int piece;

        Canned(byte[] answer, int piece) throws IOException {
            this.answer = answer;
            this.piece = piece;
            openPrim("//canned.invalid/x", Connector.READ, false);
        }

        protected Connection connect() {
            return new StreamConnection() {
                public InputStream openInputStream() {
                    return new ByteArrayInputStream(answer) {
                        public int read(byte[] b, int off, int len) {
                            return super.read(b, off, piece > 0 ? Math.min(len, piece) : len);
                        }
                    };
                }

                public DataInputStream openDataInputStream() {
                    return new DataInputStream(openInputStream());
                }

                public OutputStream openOutputStream() {
                    return new ByteArrayOutputStream();
                }

                public DataOutputStream openDataOutputStream() {
                    return new DataOutputStream(openOutputStream());
                }

                public void close() {
                }
            };
        }
    }
}
