package tls;

import com.vorx.ams.registry.InvalidJadException;
import com.vorx.crypto.BigInt;
import com.vorx.crypto.CryptoBag;
import com.vorx.crypto.X509Certificate;
import com.vorx.crypto.security.PublicKey;
import com.vorx.security.ChainVerifier;
import com.vorx.security.SuiteVerifier;
import com.vorx.tls.SSLContext;
import com.vorx.tls.SslStreamConnection;
import harness.Check;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import javax.microedition.pki.CertificateException;

/**
 * The client against scripted servers that lie or overreach: a temporary RSA key in a suite
 * that has none, server certificates whose key or purpose does not fit, length fields that
 * disagree with their messages, and messages spread over several records (which it joins).
 * Each case gives the failure's reason and message and the alert records the client sent
 * after its hello. The test root is trusted, so the chains themselves are good.
 */
public class HostileServerTest extends QuietTest {
    private static final int HELLO_RECORD = 56;
    private static final String HELLO_DONE = "0e000000";
    private static final String PEER_ALERT = "15030100020228";
    private static final String DECODE_ERROR = "15030100020232";
    private static final String BAD_CERTIFICATE = "1503010002022a";
    private static final String ILLEGAL_PARAMETER = "1503010002022f";

    void check() throws Exception {
        String hello = RecordTest.serverHello(0x0301, 0x0005, 0);
        String direct = certificate(new String[] {"direct"});
        String[] longChain = new String[31];
        longChain[0] = "direct";
        for (int i = 1; i < longChain.length; i++) {
            longChain[i] = "root";
        }
        String chain = certificate(longChain);
        Check.that(chain.length() / 2 > 16384, "the long chain fits one record");
        String lyingList = "0b" + hex24(direct.length() / 2 - 4) + hex24(direct.length() / 2 - 4)
            + direct.substring(14);
        Object[][] cases = {
            {"temporary RSA key in a non-export suite",
                RecordTest.record(0, hello + direct + serverKeyExchange("010001")),
                "Server sends ServerKeyExchange in a non-export RSA suite", new Integer(CertificateException.VERIFICATION_FAILED),
                "1503010002020a"},
            {"512-bit server key", RecordTest.record(0, hello + certificate(new String[] {"short_key"})),
                "Server key of 512 bits refused", new Integer(CertificateException.VERIFICATION_FAILED), BAD_CERTIFICATE},
            {"client certificate", RecordTest.record(0, hello + certificate(new String[] {"client_only"})),
                "Certificate not for servers",
                new Integer(CertificateException.INAPPROPRIATE_KEY_USAGE), BAD_CERTIFICATE},
            {"key not for encipherment",
                RecordTest.record(0, hello + certificate(new String[] {"sign_only"})),
                "Certificate key usage does not allow RSA",
                new Integer(CertificateException.INAPPROPRIATE_KEY_USAGE), BAD_CERTIFICATE},
            {"server key with a 1001-bit exponent",
                RecordTest.record(0, hello + certificate(new String[] {"big_exponent"})),
                "Server key exponent refused", new Integer(CertificateException.VERIFICATION_FAILED),
                BAD_CERTIFICATE},
            {"temporary RSA key with a 1001-bit exponent in an export suite",
                RecordTest.record(0, RecordTest.serverHello(0x0301, 0x0003, 0) + direct
                    + serverKeyExchange(BIG_EXPONENT)),
                "ServerKeyExchange key exponent refused",
                new Integer(CertificateException.VERIFICATION_FAILED), ILLEGAL_PARAMETER},
            {"certificate list longer than its message", RecordTest.record(0, hello + lyingList),
                "Certificate list length mismatch", new Integer(CertificateException.VERIFICATION_FAILED), DECODE_ERROR},
            {"server_hello longer than its length", RecordTest.record(0, "02000040" + hello.substring(8)),
                "Handshake message length mismatch", new Integer(CertificateException.VERIFICATION_FAILED), DECODE_ERROR},
            {"a message of 70000 bytes", RecordTest.record(0, hello + "0b" + hex24(70000) + "00"),
                "Handshake message too long: 70000", new Integer(CertificateException.VERIFICATION_FAILED), DECODE_ERROR},
            // Joined from records: the client goes on to its key exchange and hears the
            // server's alert.
            {"server_hello over two records", records(hello, 20) + RecordTest.record(0, direct + HELLO_DONE)
                + PEER_ALERT, "Peer send alert: Alert Fatal: handshake failure", new Integer(CertificateException.VERIFICATION_FAILED),
                null},
            {"a chain larger than a record", RecordTest.record(0, hello) + records(chain, 16384)
                + RecordTest.record(0, HELLO_DONE) + PEER_ALERT,
                "Peer send alert: Alert Fatal: handshake failure", new Integer(CertificateException.VERIFICATION_FAILED), null},
        };
        for (int i = 0; i < cases.length; i++) {
            String name = (String) cases[i][0];
            ByteArrayOutputStream sent = new ByteArrayOutputStream();
            SSLContext context = new SSLContext();
            context.addTrustedCertificate(Fixtures.cert("root"));
            String outcome;
            try {
                new SslStreamConnection().openTls("localhost", 443,
                    new ByteArrayInputStream(Fixtures.unhex((String) cases[i][1])), sent, null,
                    context);
                outcome = "opened";
            } catch (CertificateException e) {
                Check.equal(name + ": reason", ((Integer) cases[i][3]).intValue(), e.getReason());
                outcome = e.getMessage();
            }
            Check.that(outcome.startsWith((String) cases[i][2]), name + ": " + outcome);
            if (cases[i][4] != null) {
                byte[] all = sent.toByteArray();
                byte[] after = new byte[all.length - HELLO_RECORD];
                System.arraycopy(all, HELLO_RECORD, after, 0, after.length);
                Check.equal(name + ": alerts", cases[i][4], Fixtures.hex(after));
            }
        }
        longKey();
        exponents();
    }

    /** The verification ran and failed (the exponent is not the signer's). */
    private static final String COMPUTED = "computed";

    /** 2^1000 + 1 in hex. */
    private static final String BIG_EXPONENT = bigExponent();

    private static String bigExponent() {
        StringBuffer b = new StringBuffer("01");
        for (int i = 0; i < 124; i++) {
            b.append("00");
        }
        return b.append("01").toString();
    }

    /**
     * RSA exponents are bounded before any computing: odd, at least 3, at most 64 bits and
     * below the modulus. "direct" is signed by the root, so the root's modulus with each
     * exponent either is refused or computes (and fails unless the exponent is the root's).
     */
    private void exponents() throws Exception {
        X509Certificate signed = Fixtures.cert("direct");
        BigInt modulus = Fixtures.cert("root").getPublicKey().getBigInt(CryptoBag.RSA_N);
        byte[] n = modulus.toByteArray(false);
        byte[] pastModulus = new byte[n.length];
        System.arraycopy(n, 0, pastModulus, 0, n.length);
        pastModulus[n.length - 1] |= 1;
        pastModulus[0] = (byte) 0xff;
        Object[][] cases = {
            {"65537", "010001", null},
            {"3", "03", COMPUTED},
            {"2^64 - 1", "ffffffffffffffff", COMPUTED},
            {"2^64 + 1", "010000000000000001", "Issuer key exponent refused"},
            {"2^1000 + 1", BIG_EXPONENT, "Issuer key exponent refused"},
            {"1", "01", "Issuer key exponent refused"},
            {"0", "00", "Issuer key exponent refused"},
            {"even", "010000", "Issuer key exponent refused"},
            {"above the modulus", Fixtures.hex(pastModulus), "Issuer key exponent refused"},
        };
        for (int i = 0; i < cases.length; i++) {
            PublicKey key = PublicKey.newRsaKey(modulus,
                new BigInt(1, Fixtures.unhex((String) cases[i][1])));
            String outcome = null;
            try {
                signed.verify(key);
            } catch (CertificateException e) {
                outcome = e.getMessage();
            }
            if (cases[i][2] == COMPUTED) {
                Check.that(outcome != null && !outcome.equals("Issuer key exponent refused"),
                           "exponent " + cases[i][0] + " is used: " + outcome);
            } else {
                Check.equal("exponent " + cases[i][0], cases[i][2], outcome);
            }
        }

        ChainVerifier verifier = new ChainVerifier();
        verifier.addTrusted(Fixtures.cert("root"));
        try {
            verifier.verifyChain(new X509Certificate[] {Fixtures.cert("under_big_exponent"),
                                                        Fixtures.cert("big_exponent")}, null);
            Check.fail("a chain through a 1001-bit exponent was accepted");
        } catch (CertificateException e) {
            Check.equal("chain through a big exponent", "Issuer key exponent refused",
                        e.getMessage());
        }
        // Good signatures over the same bytes by a signer with the big exponent and one with
        // a 4352-bit key: both refused without being checked.
        byte[] data = Fixtures.bytes("signed.data");
        String[] signers = {"big_exponent", "long_key_ca"};
        for (int i = 0; i < signers.length; i++) {
            String signature = new String(Fixtures.bytes(signers[i] + ".sig")).trim();
            try {
                SuiteVerifier.verifyJarSignature(new ByteArrayInputStream(data), signature,
                                                 Fixtures.cert(signers[i]));
                Check.fail("a JAR signature by " + signers[i] + " was accepted");
            } catch (InvalidJadException e) {
                Check.equal("JAR signer " + signers[i], InvalidJadException.INVALID_SIGNATURE,
                            e.getReason());
            }
        }
    }

    /** A CA whose key is too long is refused before its key does any computing. */
    private void longKey() throws Exception {
        final ChainVerifier verifier = new ChainVerifier();
        verifier.addTrusted(Fixtures.cert("root"));
        final X509Certificate[] chain = {Fixtures.cert("under_long_key"), Fixtures.cert("long_key_ca")};
        try {
            verifier.verifyChain(chain, null);
            Check.fail("a chain through a 4352-bit key was accepted");
        } catch (CertificateException e) {
            Check.equal("long key: reason", CertificateException.VERIFICATION_FAILED, e.getReason());
            Check.equal("long key", "Issuer key of 4352 bits refused", e.getMessage());
        }
    }

    /** A Certificate message of the fixtures' certificates. */
    private static String certificate(String[] names) throws Exception {
        StringBuffer list = new StringBuffer();
        for (int i = 0; i < names.length; i++) {
            byte[] der = Fixtures.bytes(names[i] + ".cer");
            list.append(hex24(der.length)).append(Fixtures.hex(der));
        }
        int n = list.length() / 2;
        return "0b" + hex24(n + 3) + hex24(n) + list;
    }

    /**
     * A server_key_exchange with a 512-bit temporary RSA key and the exponent's hex bytes (its
     * signature is never read).
     */
    private static String serverKeyExchange(String exponent) {
        StringBuffer b = new StringBuffer("0040");
        for (int i = 0; i < 64; i++) {
            b.append("c3");
        }
        b.append(Fixtures.hex(new byte[] {(byte) (exponent.length() / 2 >> 8),
                                          (byte) (exponent.length() / 2)}));
        b.append(exponent).append("0040");
        for (int i = 0; i < 64; i++) {
            b.append("5a");
        }
        return "0c" + hex24(b.length() / 2) + b;
    }

    /** The handshake bytes cut into records of at most size bytes. */
    private static String records(String messages, int size) {
        StringBuffer out = new StringBuffer();
        for (int at = 0; at < messages.length(); at += 2 * size) {
            int end = Math.min(messages.length(), at + 2 * size);
            out.append(RecordTest.record(0, messages.substring(at, end)));
        }
        return out.toString();
    }

    private static String hex24(int v) {
        return Fixtures.hex(new byte[] {(byte) (v >> 16), (byte) (v >> 8), (byte) v});
    }
}
