package tls;

import com.vorx.crypto.Asn1Object;
import com.vorx.crypto.GeneralName;
import com.vorx.crypto.SecurityProvider;
import com.vorx.crypto.X500Name;
import com.vorx.crypto.X509Certificate;
import com.vorx.crypto.X509Extension;
import harness.Check;
import java.io.IOException;
import java.util.Date;
import java.util.Hashtable;
import java.util.Vector;

/**
 * Certificates made by the openssl command read as openssl reads them (subject, issuer,
 * serial, validity, DNS names), the name text and its escaping, extensions, validity
 * bounds, and damaged DER that must fail with an IOException and nothing else.
 */
public class X509Test extends QuietTest {
    private static final String[] NAMES = {
        "root", "intermediate", "server", "wildcard", "ip_only", "future", "code",
    };

    void check() throws Exception {
        againstOpenssl();
        names();
        extensions();
        validity();
        mutations();
    }

    private void againstOpenssl() throws Exception {
        Hashtable facts = Fixtures.table("facts.txt");
        for (int i = 0; i < NAMES.length; i++) {
            String n = NAMES[i];
            X509Certificate c = Fixtures.cert(n);
            Check.equal(n + " subject", facts.get(n + ".subject"), c.getSubject());
            Check.equal(n + " issuer", facts.get(n + ".issuer"), c.getIssuer());
            Check.equal(n + " serial", facts.get(n + ".serial"), strip(c.getSerialNumber()));
            Check.equal(n + " notBefore", facts.get(n + ".notBefore"), "" + c.getNotBefore());
            Check.equal(n + " notAfter", facts.get(n + ".notAfter"), "" + c.getNotAfter());
            Check.equal(n + " version", facts.get(n + ".version"), c.getVersion());
            Check.equal(n + " type", "X.509", c.getType());
            Check.equal(n + " algorithm", "SHA1WITHRSA", c.getSigAlgName());
            Object dns = facts.get(n + ".dns");
            X509Extension alt = c.getExtension("2.5.29.17");
            Check.equal(n + " DNS names", dns == null ? "" : dns, alt == null ? "" : dnsNames(alt));
            Check.that(c.equals(new X509Certificate(c.getEncoded()))
                       && c.hashCode() == new X509Certificate(c.getEncoded()).hashCode(),
                       n + " equal to a copy");
        }
    }

    private static String strip(String hex) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < hex.length(); i++) {
            if (hex.charAt(i) != ':') {
                out.append(hex.charAt(i));
            }
        }
        return out.toString();
    }

    /** The DNS names of the list in certificate order (the list holds the last read first). */
    private static String dnsNames(X509Extension alt) {
        Vector names = new Vector();
        for (GeneralName g = alt.getAlternativeNames(); g != null; g = g.next) {
            if (g.kind == GeneralName.DNS_NAME) {
                names.insertElementAt(g.text, 0);
            }
        }
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < names.size(); i++) {
            out.append(i > 0 ? "," : "").append(names.elementAt(i));
        }
        return out.toString();
    }

    private void names() throws Exception {
        String[][] cases = {
            { "a+b", "a\\+b" }, { "#x", "\\#x" }, { "  padded  ", "padded" },
            { "q\"s;l<g>e=,\\", "q\\\"s\\;l\\<g\\>e\\=\\,\\\\" }, { "\n", "\\0a" },
            { "\u00e9", "\\e9" }, { "\u20ac", "\\20\\ac" }, { "", "" },
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal("escape " + cases[i][1], "CN=" + cases[i][1],
                        name(new String[][] { { "2.5.4.3", cases[i][0] } }).toString());
        }
        X500Name three = name(new String[][] { { "2.5.4.6", "XX" }, { "2.5.4.10", "Example Org" },
                                                { "2.5.4.3", "Test" }, { "1.2.3.4", "x" } });
        Check.equal("three sets", "C=XX;O=Example Org;CN=Test;1.2.3.4=x", three.toString());
        Check.equal("attribute", "Example Org", three.getAttribute("2.5.4.10"));
        X500Name copy = X500Name.fromDer(three.getEncoded());
        copy.compact();
        Check.that(copy.equals(three) && copy.hashCode() == three.hashCode(), "equal by encoding");
        Check.equal("text after compaction", three.toString(), copy.toString());
        final Asn1Object octets = new Asn1Object(Asn1Object.SEQUENCE, vector(new Asn1Object(
            Asn1Object.SET, vector(new Asn1Object(Asn1Object.SEQUENCE, vector2(
                new Asn1Object(Asn1Object.OBJECT_ID, "2.5.4.3"),
                new Asn1Object(Asn1Object.OCTET_STRING, new byte[] { 1 })))))));
        Check.equal("octet string value", "java.io.IOException: Not a string type: 4", new Failure() {
            void run() throws Exception {
                new X500Name(octets);
            }
        }.thrown());
        X509Certificate wildcard = Fixtures.cert("wildcard");
        String[] servers = SecurityProvider.getInstance().getServerNames(wildcard);
        Check.equal("server names", "second.example.test,*.example.test",
                    servers[0] + "," + servers[1]);
        Check.equal("display name", "Brevanic Test, XX", Fixtures.cert("root").getDisplayName());
    }

    private static X500Name name(String[][] attributes) throws IOException {
        Vector rdns = new Vector();
        for (int i = 0; i < attributes.length; i++) {
            rdns.addElement(new Asn1Object(Asn1Object.SET, vector(new Asn1Object(
                Asn1Object.SEQUENCE, vector2(new Asn1Object(Asn1Object.OBJECT_ID, attributes[i][0]),
                                             new Asn1Object(Asn1Object.UTF8_STRING,
                                                            attributes[i][1]))))));
        }
        return X500Name.fromDer(new Asn1Object(Asn1Object.SEQUENCE, rdns).getEncoded());
    }

    private static Vector vector(Object a) {
        Vector v = new Vector();
        v.addElement(a);
        return v;
    }

    private static Vector vector2(Object a, Object b) {
        Vector v = vector(a);
        v.addElement(b);
        return v;
    }

    private void extensions() throws Exception {
        X509Certificate root = Fixtures.cert("root");
        X509Extension basic = root.getExtension("2.5.29.19");
        Check.that(basic.isCritical() && basic.getParameter(X509Extension.CA).equals(Boolean.TRUE),
                   "root is a CA");
        Check.equal("no path length", new Integer(-1), basic.getParameter(X509Extension.PATH_LENGTH));
        Check.equal("key usage", new Integer(0x0400 | 0x0200),
                    root.getExtension("2.5.29.15").getParameter(X509Extension.KEY_USAGE_BITS));
        final X509Extension usage = root.getExtension("2.5.29.15");
        Check.equal("parameter of another type",
                    "java.lang.IndexOutOfBoundsException: Invalid parameter 5 for extension 2.5.29.15",
                    new Failure() {
                        void run() {
                            usage.getParameter(5);
                        }
                    }.thrown());
        X509Extension wild = Fixtures.cert("wildcard").getExtension("2.5.29.17");
        Check.equal("last DNS name kept", "second.example.test", wild.getParameter(X509Extension.DNS_NAME));
        Check.equal("server purpose", 2, Fixtures.cert("server").getPurposeMask());
        Check.equal("code signing purpose", 8, Fixtures.cert("code").getPurposeMask());
        Check.equal("no purposes", -1, root.getPurposeMask());
        X509Extension critical = Fixtures.cert("critical").getExtension("1.2.3.4.5");
        Check.that(critical.isCritical() && critical.getType() == X509Extension.UNRECOGNISED,
                   "unknown critical extension kept raw");
        Check.equal("ip only has no DNS name", null,
                    Fixtures.cert("ip_only").getExtension("2.5.29.17").getAlternativeNames());
    }

    private void validity() throws Exception {
        final X509Certificate root = Fixtures.cert("root");
        final long from = root.getNotBefore();
        final long until = root.getNotAfter();
        long[] good = { from, until, (from + until) / 2 };
        for (int i = 0; i < good.length; i++) {
            root.checkValidity(new Date(good[i]));
        }
        Check.equal("a millisecond late", 3, new Failure() {
            void run() throws Exception {
                root.checkValidity(new Date(until + 1));
            }
        }.reason());
        Check.equal("a millisecond early", 6, new Failure() {
            void run() throws Exception {
                root.checkValidity(new Date(from - 1));
            }
        }.reason());
        Fixtures.cert("server").verify(Fixtures.cert("intermediate").getPublicKey());
        final X509Certificate sha256 = Fixtures.cert("sha256");
        Check.equal("SHA-256 signature",
                    "javax.microedition.pki.CertificateException: Signature algorithm "
                    + "1.2.840.113549.1.1.11 not available!", new Failure() {
                        void run() throws Exception {
                            sha256.verify(root.getPublicKey());
                        }
                    }.thrown());
        Check.equal("wrong key", 14, new Failure() {
            void run() throws Exception {
                root.verify(sha256.getPublicKey());
            }
        }.reason());
    }

    /**
     * Every truncation of a certificate, every length byte made to lie and nesting beyond
     * what a certificate holds fail with an IOException, never another exception.
     */
    private void mutations() throws Exception {
        byte[] der = Fixtures.bytes("server.cer");
        for (int n = 0; n < der.length; n++) {
            byte[] cut = new byte[n];
            System.arraycopy(der, 0, cut, 0, n);
            mustFailCleanly("truncated to " + n, cut);
        }
        int[] lengthBytes = { 1, 2, 3, 5, 6, 7 };
        int[] values = { 0x00, 0x7F, 0x80, 0x84, 0xFF };
        for (int i = 0; i < lengthBytes.length; i++) {
            for (int k = 0; k < values.length; k++) {
                byte[] bad = new byte[der.length];
                System.arraycopy(der, 0, bad, 0, der.length);
                bad[lengthBytes[i]] = (byte) values[k];
                mustNotCrash("length byte " + lengthBytes[i] + " = " + values[k], bad);
            }
        }
        byte[] deep = new byte[80];
        for (int i = 0; i < 40; i++) {
            deep[2 * i] = 0x30;
            deep[2 * i + 1] = (byte) (78 - 2 * i);
        }
        mustFailCleanly("deep nesting", deep);
    }

    private static void mustFailCleanly(String what, byte[] der) {
        try {
            new X509Certificate(der);
            Check.fail(what + ": parsed");
        } catch (IOException e) {
            // expected
        } catch (Throwable t) {
            Check.fail(what + ": " + t);
        }
    }

    private static void mustNotCrash(String what, byte[] der) {
        try {
            new X509Certificate(der);
        } catch (IOException e) {
            // expected for most
        } catch (Throwable t) {
            Check.fail(what + ": " + t);
        }
    }
}
