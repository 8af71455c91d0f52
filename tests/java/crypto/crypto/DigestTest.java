package crypto;

import com.vorx.crypto.CryptoException;
import com.vorx.crypto.MessageDigest;
import harness.Check;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;

/**
 * MD2, MD5 and SHA-1: the RFC 1319, RFC 1321 and FIPS 180-1 vectors; random messages fed in
 * random pieces against the host JDK; copies, reuse and the factory's names.
 */
public class DigestTest extends QuietTest {
    private static final String[][] VECTORS = {
        { "MD2", "", "8350e5a3e24c153df2275c9f80692773" },
        { "MD2", "abc", "da853b0d3f88d99b30283a69e6ded6bb" },
        { "MD2", "message digest", "ab4f496bfb2a530b219ff33031fe06b0" },
        { "MD2", "abcdefghijklmnopqrstuvwxyz", "4e8ddff3650292ab5a4108c3aa47940b" },
        { "MD2", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
          "d5976f79d83d3a0dc9806c3c66f3efd8" },
        { "MD5", "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "MD5", "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "MD5", "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "MD5", "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "MD5", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
          "d174ab98d277d9f5a5611c2c9f419d9f" },
        { "MD5", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
          "57edf4a22be3c955ac49da2e2107b67a" },
        { "SHA1", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        { "SHA1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { "SHA1", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
          "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
    };

    void check() throws Exception {
        for (int i = 0; i < VECTORS.length; i++) {
            MessageDigest md = MessageDigest.getInstance(VECTORS[i][0]);
            Check.equal(VECTORS[i][0] + "(\"" + VECTORS[i][1] + "\")", VECTORS[i][2],
                        Hex.text(md.digestBytes(Hex.ascii(VECTORS[i][1]))));
        }
        MessageDigest sha = MessageDigest.getInstance("SHA1");
        byte[] thousand = new byte[1000];
        for (int i = 0; i < thousand.length; i++) {
            thousand[i] = 'a';
        }
        for (int i = 0; i < 1000; i++) {
            sha.update(thousand);
        }
        Check.equal("SHA1 of a million a", "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
                    Hex.text(sha.digest()));
        Check.equal("SHA1 after digest", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
                    Hex.text(sha.digest()));
        randomMessages();
        names();
    }

    /** Each message fed in random pieces through every update form, copied half-way. */
    private void randomMessages() throws CryptoException {
        Stream s = new Stream(Reference.SEED + 1);
        Stream pieces = new Stream(99);
        String[] names = { "MD2", "MD5", "SHA1" };
        String[] tables = { Reference.MD2_DIGESTS, Reference.MD5_DIGESTS, Reference.SHA1_DIGESTS };
        for (int n = 0; n < names.length; n++) {
            MessageDigest md = MessageDigest.getInstance(names[n]);
            int hexLength = 2 * md.getDigestLength();
            for (int i = 0; i < Reference.DIGEST_CASES; i++) {
                byte[] msg = s.message();
                MessageDigest copy = null;
                int at = 0;
                while (at < msg.length) {
                    int piece = Math.min(msg.length - at, pieces.nextInt(70));
                    switch (pieces.nextInt(3)) {
                    case 0:
                        if (piece > 0) {
                            md.updateByte(msg[at]);
                            piece = 1;
                        }
                        break;
                    case 1:
                        byte[] part = new byte[piece];
                        System.arraycopy(msg, at, part, 0, piece);
                        md.update(part);
                        break;
                    default:
                        md.updateRange(msg, at, piece);
                        break;
                    }
                    at += piece;
                    if (copy == null && at >= msg.length / 2) {
                        copy = md.copy();
                        copy.updateRange(msg, at, msg.length - at);
                    }
                }
                String expected = tables[n].substring(i * hexLength, (i + 1) * hexLength);
                Check.equal(names[n] + " of message " + i, expected, Hex.text(md.digest()));
                if (copy != null) {
                    Check.equal(names[n] + " copy of message " + i, expected, Hex.text(copy.digest()));
                }
            }
        }
    }

    private void names() throws CryptoException {
        Check.equal("sha", "SHA", MessageDigest.getInstance("sha").getAlgorithm());
        Check.equal("1.3.14.3.2.26", "SHA1", MessageDigest.getInstance("1.3.14.3.2.26").getAlgorithm());
        Check.equal("1.2.840.113549.2.2", "MD2",
                    MessageDigest.getInstance("1.2.840.113549.2.2").getAlgorithm());
        Check.equal("SHA-256", "com.vorx.crypto.CryptoException: MessageDigest algorithm SHA-256 not available!",
                    new Failure() {
                        void run() throws Exception {
                            MessageDigest.getInstance("SHA-256");
                        }
                    }.thrown());
        Check.equal("SHA-1 of abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
                    Hex.text(MessageDigest.getInstance("SHA-1").digestBytes(Hex.ascii("abc"))));

        PrintStream out = System.out;
        ByteArrayOutputStream printed = new ByteArrayOutputStream();
        System.out = new PrintStream(printed);
        try {
            new CryptoException("made, not thrown", CryptoException.NOT_AVAILABLE);
        } finally {
            System.out = out;
        }
        Check.equal("a CryptoException prints nothing", 0, printed.size());
    }
}
