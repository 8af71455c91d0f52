package crypto;

import com.vorx.crypto.Asn1Object;
import com.vorx.crypto.BigInt;
import com.vorx.crypto.Cipher;
import com.vorx.crypto.CryptoBag;
import com.vorx.crypto.CryptoException;
import com.vorx.crypto.MessageDigest;
import com.vorx.crypto.SecureRandom;
import com.vorx.crypto.SecurityProvider;
import com.vorx.crypto.Signature;
import com.vorx.crypto.security.PrivateKey;
import com.vorx.crypto.security.PublicKey;
import harness.Check;

/**
 * RSA against openssl: its PKCS#1 encryptions decrypt, its signature blocks are ours byte
 * for byte, its raw public operation is ours; openssl and JDK signatures verify; a forged
 * e=3 signature with garbage after the DigestInfo does not. Then the padding checks.
 */
public class RsaTest extends QuietTest {
    private PrivateKey privateKey;
    private PublicKey publicKey;

    void check() throws Exception {
        privateKey = privateKey(Reference.KEY_1024);
        publicKey = PublicKey.newRsaKey(privateKey.getBigInt(CryptoBag.RSA_N),
                                        privateKey.getBigInt(CryptoBag.RSA_E));
        openssl();
        signatures();
        padding();
        keys();
    }

    private static BigInt number(String hex) {
        if (hex.length() % 2 != 0) {
            hex = "0" + hex;
        }
        return new BigInt(1, Hex.bytes(hex));
    }

    static PrivateKey privateKey(String[] parts) {
        PrivateKey key = new PrivateKey(CryptoBag.RSA_PRIVATE);
        for (int i = 0; i < parts.length; i++) {
            key.set(CryptoBag.RSA_N + i, number(parts[i]));
        }
        return key;
    }

    private static byte[] apply(String transformation, int mode, CryptoBag key, byte[] data)
            throws CryptoException {
        Cipher c = Cipher.getInstance(transformation);
        c.init(mode, key);
        return c.doFinal(data);
    }

    private void openssl() throws Exception {
        for (int i = 0; i < Reference.OPENSSL_ENCRYPTED.length; i += 2) {
            byte[] plain = apply("RSA/ECB/PKCS1Padding", Cipher.DECRYPT_MODE, privateKey,
                               Hex.bytes(Reference.OPENSSL_ENCRYPTED[i + 1]));
            Check.equal("openssl encryption " + i / 2, Reference.OPENSSL_ENCRYPTED[i], Hex.text(plain));
        }
        for (int i = 0; i < Reference.OPENSSL_SIGNED_BLOCKS.length; i += 2) {
            byte[] data = Hex.bytes(Reference.OPENSSL_SIGNED_BLOCKS[i]);
            Check.equal("block type 1 of " + i / 2, Reference.OPENSSL_SIGNED_BLOCKS[i + 1],
                        Hex.text(apply("RSA", Cipher.ENCRYPT_MODE, privateKey, data)));
            Check.equal("block type 1 recovered " + i / 2, Reference.OPENSSL_SIGNED_BLOCKS[i],
                        Hex.text(apply("RSA", Cipher.DECRYPT_MODE, publicKey,
                                     Hex.bytes(Reference.OPENSSL_SIGNED_BLOCKS[i + 1]))));
        }
        byte[] raw = apply("RSA/NONE/NoPadding", Cipher.ENCRYPT_MODE, publicKey,
                         Hex.bytes(Reference.OPENSSL_RAW_PUBLIC[0]));
        byte[] expected = Hex.bytes(Reference.OPENSSL_RAW_PUBLIC[1]);
        Check.equal("raw public operation", new BigInt(1, expected), new BigInt(1, raw));
        for (int i = 0; i < 20; i++) {
            byte[] plain = new byte[i * 6];
            for (int j = 0; j < plain.length; j++) {
                plain[j] = (byte) (i + j);
            }
            byte[] encrypted = apply("RSA", Cipher.ENCRYPT_MODE, publicKey, plain);
            Check.equal("encryption length", 128, encrypted.length);
            Check.equal("round trip " + i, Hex.text(plain),
                        Hex.text(apply("RSA", Cipher.DECRYPT_MODE, privateKey, encrypted)));
        }
    }

    private static boolean verify(String algorithm, CryptoBag key, byte[] msg, byte[] sig)
            throws CryptoException {
        Signature s = new SecurityProvider().getSignature(algorithm, SecurityProvider.SIGNATURE_VERIFY,
                                                          key, null);
        s.update(msg, 0, msg.length);
        return s.verify(sig);
    }

    private void signatures() throws Exception {
        String[][] sets = { Reference.OPENSSL_SHA1_SIGNED, Reference.OPENSSL_MD5_SIGNED,
                            Reference.JDK_MD2_SIGNED };
        String[] algorithms = { "SHA1withRSA", "MD5withRSA", "MD2withRSA" };
        for (int n = 0; n < sets.length; n++) {
            for (int i = 0; i < sets[n].length; i += 2) {
                byte[] msg = Hex.bytes(sets[n][i]);
                byte[] sig = Hex.bytes(sets[n][i + 1]);
                Check.that(verify(algorithms[n], publicKey, msg, sig), algorithms[n] + " " + i / 2);
                byte[] other = new byte[msg.length + 1];
                System.arraycopy(msg, 0, other, 0, msg.length);
                Check.that(!verify(algorithms[n], publicKey, other, sig),
                           algorithms[n] + " over other data " + i / 2);
            }
        }
        PrivateKey e3 = privateKey(Reference.KEY_E3);
        PublicKey e3Public = PublicKey.newRsaKey(e3.getBigInt(CryptoBag.RSA_N),
                                                 e3.getBigInt(CryptoBag.RSA_E));
        Check.that(verify("SHA1withRSA", e3Public, Hex.bytes(Reference.E3_SIGNED[0]),
                          Hex.bytes(Reference.E3_SIGNED[1])), "openssl signature with e=3");
        Check.that(!verify("SHA1withRSA", e3Public, Hex.bytes(Reference.E3_FORGED[0]),
                           Hex.bytes(Reference.E3_FORGED[1])), "forged e=3 signature refused");

        signatureBeyondModulus();

        final byte[] md5Msg = Hex.bytes(Reference.OPENSSL_MD5_SIGNED[0]);
        final byte[] md5Sig = Hex.bytes(Reference.OPENSSL_MD5_SIGNED[1]);
        String mismatch = new Failure() {
            void run() throws Exception {
                verify("SHA1withRSA", publicKey, md5Msg, md5Sig);
            }
        }.thrown();
        Check.that(mismatch.startsWith("com.vorx.crypto.CryptoException: Signature ASN.1 format error: ")
                   && mismatch.indexOf("AlgorithmId mismatch") > 0, "DigestInfo of MD5: " + mismatch);
        final byte[] typeTwo = Hex.bytes(Reference.OPENSSL_ENCRYPTED[1]);
        String badPadding = new Failure() {
            void run() throws Exception {
                verify("SHA1withRSA", publicKey, md5Msg, typeTwo);
            }
        }.thrown();
        Check.that(badPadding.startsWith("com.vorx.crypto.CryptoException: Signature ASN.1 format error: "),
                   "bad padding: " + badPadding);

        Check.equal("sha1WithRSA", "SHA1WITHRSA", Signature.getInstance("sha1WithRSA").getName());
        Check.equal("1.2.840.113549.1.1.4", "MD5WITHRSA",
                    Signature.getInstance("1.2.840.113549.1.1.4").getName());
        Check.equal("SHA1withDSA",
                    "com.vorx.crypto.CryptoException: Signature algorithm SHA1WITHDSA not available!",
                    new Failure() {
                        void run() throws Exception {
                            Signature.getInstance("SHA1withDSA");
                        }
                    }.thrown());
    }

    /**
     * s + n reduces to s, so a representative of the modulus's length but not below it must
     * be refused. Messages are signed until one gives an s with s + n still of that length.
     */
    private void signatureBeyondModulus() throws Exception {
        BigInt n = privateKey.getBigInt(CryptoBag.RSA_N);
        for (int i = 0; ; i++) {
            byte[] msg = Hex.ascii("message " + i);
            byte[] info = Hex.bytes("3021300906052b0e03021a05000414"
                                    + Hex.text(MessageDigest.getInstance("SHA1").digestBytes(msg)));
            byte[] sig = apply("RSA", Cipher.ENCRYPT_MODE, privateKey, info);
            BigInt beyond = new BigInt(1, sig).add(n);
            if (beyond.bitLength() > 1024) {
                continue;
            }
            Check.that(verify("SHA1withRSA", publicKey, msg, sig), "own signature " + i);
            final byte[] msgFinal = msg;
            final byte[] beyondSig = beyond.toByteArray(false);
            Check.that(new Failure() {
                void run() throws Exception {
                    Check.that(!verify("SHA1withRSA", publicKey, msgFinal, beyondSig), "s + n verified");
                }
            }.thrown().indexOf("out of range") > 0, "s + n refused");
            return;
        }
    }

    private void padding() throws Exception {
        final byte[] max = new byte[117];
        Check.equal("117 bytes", 128, apply("RSA", Cipher.ENCRYPT_MODE, publicKey, max).length);
        Check.equal("118 bytes", "com.vorx.crypto.CryptoException: "
                    + "PKCS#1 requires data at least 11 bytes shorter than the modulus!", new Failure() {
                        void run() throws Exception {
                            apply("RSA", Cipher.ENCRYPT_MODE, publicKey, new byte[118]);
                        }
                    }.thrown());
        byte[] ff = new byte[40];
        for (int i = 0; i < ff.length; i++) {
            ff[i] = (byte) 0xff;
        }
        final PublicKey small = PublicKey.newRsaKey(new BigInt(1, ff), BigInt.valueOf(3));
        Check.equal("320-bit modulus", "com.vorx.crypto.CryptoException: "
                    + "PKCS#1 requires a modulus of at least 328 bits!", new Failure() {
                        void run() throws Exception {
                            Cipher.getInstance("RSA").init(Cipher.ENCRYPT_MODE, small);
                        }
                    }.thrown());
        byte[] b41 = new byte[41];
        b41[0] = 1;
        b41[40] = 1;
        Cipher.getInstance("RSA").init(Cipher.ENCRYPT_MODE, PublicKey.newRsaKey(new BigInt(1, b41),
                                                                                BigInt.valueOf(3)));

        byte[] typeTwoBlock = new byte[128];
        typeTwoBlock[1] = 2;
        for (int i = 2; i < 20; i++) {
            typeTwoBlock[i] = 7;
        }
        final byte[] signedTypeTwo = apply("RSA/ECB/NoPadding", Cipher.ENCRYPT_MODE, privateKey,
                                         typeTwoBlock);
        Check.equal("type 2 where 1 is due", "com.vorx.crypto.CryptoException: "
                    + "PKCS#1 padding type does not match specified type!", new Failure() {
                        void run() throws Exception {
                            apply("RSA", Cipher.DECRYPT_MODE, publicKey, pad(signedTypeTwo));
                        }
                    }.thrown());
        byte[] fullBlock = new byte[128];
        fullBlock[0] = 1;
        final byte[] noZero = apply("RSA/ECB/NoPadding", Cipher.ENCRYPT_MODE, publicKey, fullBlock);
        Check.equal("no leading zero", "com.vorx.crypto.CryptoException: "
                    + "Invalid PKCS#1 padding: no leading zero!", new Failure() {
                        void run() throws Exception {
                            apply("RSA", Cipher.DECRYPT_MODE, privateKey, pad(noZero));
                        }
                    }.thrown());
        Check.equal("short input", "com.vorx.crypto.CryptoException: Invalid PKCS#1 padding: "
                    + "length of encrypted message does not match modulus length!", new Failure() {
                        void run() throws Exception {
                            apply("RSA", Cipher.DECRYPT_MODE, privateKey, new byte[127]);
                        }
                    }.thrown());
        Check.equal("DSA key", "com.vorx.crypto.CryptoException: Key must be an RSA key!",
                    new Failure() {
                        void run() throws Exception {
                            Cipher.getInstance("RSA").init(Cipher.ENCRYPT_MODE,
                                                           CryptoBag.newSecretKey(new byte[8]));
                        }
                    }.thrown());
        Cipher collecting = Cipher.getInstance("RSA/ECB/PKCS1Padding");
        collecting.init(Cipher.ENCRYPT_MODE, publicKey, null, new SecureRandom());
        byte[] out = new byte[130];
        collecting.update(new byte[] { 1, 2, 3 }, 0, 3, out, 0);
        Check.equal("doFinal of collected input", 128,
                    collecting.doFinal(new byte[] { 4, 5 }, 0, 2, out, 2));
        Check.equal("collected input decrypts", "0102030405",
                    Hex.text(apply("RSA", Cipher.DECRYPT_MODE, privateKey, slice(out, 2, 128))));
    }

    private static byte[] slice(byte[] b, int from, int n) {
        byte[] out = new byte[n];
        System.arraycopy(b, from, out, 0, n);
        return out;
    }

    /** A raw result left-padded to the modulus length. */
    private static byte[] pad(byte[] raw) {
        byte[] out = new byte[128];
        System.arraycopy(raw, 0, out, 128 - raw.length, raw.length);
        return out;
    }

    private void keys() throws Exception {
        Check.equal("RSA key size", 1024, publicKey.getKeySize());
        CryptoBag dh = CryptoBag.newDhParameters(BigInt.valueOf(23), BigInt.valueOf(5));
        Check.equal("DH key size", 5, PublicKey.newDhKey(BigInt.valueOf(8), dh).getKeySize());
        Asn1Object cert = new Asn1Object(Hex.bytes(Reference.CERTIFICATE));
        PublicKey fromCert = new PublicKey(cert.getComponent(0).getComponent(6));
        Check.that(fromCert.equals(publicKey), "key of the certificate");
        Check.equal("key algorithm", "1.2.840.113549.1.1.1", fromCert.getAlgorithm());
        Check.that(fromCert.toString().startsWith("PublicKey type 3, 2 elements:\r\n "),
                   "key text: " + fromCert.toString());
        Check.that(privateKey.toString().startsWith("PrivateKey type 4, 8 elements:"), "private key text");
        Check.equal("bag text", "CryptoBag type 1, 1 elements:\r\n 00:7F",
                    CryptoBag.newSecretKey(new byte[] { 0, 0x7f }).toString());
        String[][] misuse = {
            { "java.lang.IndexOutOfBoundsException: Invalid parameter 4 for type 3", "set" },
            { "java.lang.RuntimeException: Invalid type 12", "type" },
            { "java.lang.NullPointerException: value is null", "null" },
            { "java.lang.RuntimeException: Parameters must be DH parameters!", "dh" },
        };
        for (int i = 0; i < misuse.length; i++) {
            final String what = misuse[i][1];
            Check.equal(what, misuse[i][0], new Failure() {
                void run() {
                    CryptoBag bag = new CryptoBag(CryptoBag.RSA_PUBLIC);
                    if (what.equals("set")) {
                        bag.set(CryptoBag.RSA_D, BigInt.ONE);
                    } else if (what.equals("type")) {
                        bag.setType(12);
                    } else if (what.equals("null")) {
                        bag.set(CryptoBag.RSA_N, null);
                    } else {
                        PublicKey.newDhKey(BigInt.ONE, bag);
                    }
                }
            }.thrown());
        }
        SecurityProvider provider = new SecurityProvider();
        String[] available = { "RSA", "DH", "RC4/ECB/NoPadding" };
        String[] unavailable = { "AES/CBC/NoPadding", "IDEA/CBC/NoPadding", "DESede/CBC/NoPadding",
                                 "DSA", "DSAClient" };
        for (int i = 0; i < available.length; i++) {
            Check.that(provider.isAlgorithmAvailable(available[i]), available[i] + " available");
        }
        for (int i = 0; i < unavailable.length; i++) {
            Check.that(!provider.isAlgorithmAvailableCached(unavailable[i]),
                       unavailable[i] + " not available");
        }
        Check.equal("verify cipher name", "RSA/ECB/PKCS1PADDING",
                    provider.getCipher("RSA/ECB/PKCS1Padding/Verify", SecurityProvider.CIPHER_NONE,
                                       null, null, null).toString());
    }
}
