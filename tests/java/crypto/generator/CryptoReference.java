import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.FileWriter;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintWriter;
import java.math.BigInteger;
import java.security.KeyFactory;
import java.security.MessageDigest;
import java.security.Signature;
import java.security.interfaces.RSAPrivateCrtKey;
import java.security.spec.PKCS8EncodedKeySpec;
import javax.crypto.Cipher;
import javax.crypto.Mac;
import javax.crypto.spec.SecretKeySpec;
import crypto.Stream;

/**
 * Writes crypto/Reference.java: what outside references compute for the cryptographic
 * tests. Big integers, digests, HMAC and RC4 come from the host's JDK over operands that
 * Stream (the tests' own generator, copied here) draws; RSA keys, encryptions, signatures,
 * DER fixtures and a certificate come from the openssl command, MD2 signatures from the JDK,
 * and a forged e=3 signature is built here. Runs on the host only.
 *
 *     java CryptoReference <output folder> <scratch folder>
 */
public class CryptoReference {
    static final long SEED = 0x5eedc0ffeeL;
    static final int BIGINT_CASES = 10000;
    static final int DIGEST_CASES = 300;
    static final int MAC_CASES = 100;
    static final int RC4_CASES = 100;

    private static File scratch;
    private static PrintWriter out;

    public static void main(String[] args) throws Exception {
        File dir = new File(args[0], "crypto");
        dir.mkdirs();
        scratch = new File(args[1]);
        scratch.mkdirs();
        out = new PrintWriter(new FileWriter(new File(dir, "Reference.java")));
        out.println("package crypto;");
        out.println();
        out.println("/** What outside references compute for the cryptographic tests (generated). */");
        out.println("final class Reference {");
        constant("long", "SEED", SEED + "L");
        constant("int", "BIGINT_CASES", "" + BIGINT_CASES);
        constant("int", "DIGEST_CASES", "" + DIGEST_CASES);
        constant("int", "MAC_CASES", "" + MAC_CASES);
        constant("int", "RC4_CASES", "" + RC4_CASES);
        bigIntegers();
        digests();
        macs();
        rc4();
        rsa();
        asn1();
        out.println("}");
        out.close();
    }

    private static void constant(String type, String name, String value) {
        out.println("    static final " + type + " " + name + " = " + value + ";");
    }

    private static void text(String name, String value) {
        StringBuffer lit = new StringBuffer();
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
                lit.append(c);
            } else {
                String hex = Integer.toHexString(c);
                lit.append("\\u");
                for (int p = hex.length(); p < 4; p++) {
                    lit.append('0');
                }
                lit.append(hex);
            }
        }
        constant("String", name, "\"" + lit + "\"");
    }

    private static void texts(String name, String[] values) {
        out.println("    static final String[] " + name + " = {");
        for (int i = 0; i < values.length; i++) {
            out.println("        \"" + values[i] + "\",");
        }
        out.println("    };");
    }

    static char check(byte[] bytes) {
        return Stream.check(bytes);
    }

    static byte[] magnitude(BigInteger v) {
        byte[] b = v.toByteArray();
        if (b.length > 1 && b[0] == 0) {
            byte[] t = new byte[b.length - 1];
            System.arraycopy(b, 1, t, 0, t.length);
            return t;
        }
        return b.length == 1 && b[0] == 0 ? new byte[0] : b;
    }

    private static void bigIntegers() {
        Stream s = new Stream(SEED);
        StringBuffer add = new StringBuffer(), mul = new StringBuffer(), quo = new StringBuffer();
        StringBuffer rem = new StringBuffer(), pow = new StringBuffer(), dec = new StringBuffer();
        for (int i = 0; i < BIGINT_CASES; i++) {
            BigInteger a = new BigInteger(1, s.operand());
            BigInteger b = new BigInteger(1, s.operand());
            BigInteger m = new BigInteger(1, s.modulus()).setBit(0);
            BigInteger e = new BigInteger(1, s.exponent());
            add.append(check(magnitude(a.add(b))));
            mul.append(check(magnitude(a.multiply(b))));
            if (b.signum() == 0) {
                quo.append(check(new byte[0]));
                rem.append(check(new byte[0]));
            } else {
                BigInteger[] qr = a.divideAndRemainder(b);
                quo.append(check(magnitude(qr[0])));
                rem.append(check(magnitude(qr[1])));
            }
            pow.append(check(magnitude(a.modPow(e, m))));
            dec.append(check(a.toString(s.radix()).getBytes()));
        }
        text("ADD", add.toString());
        text("MULTIPLY", mul.toString());
        text("QUOTIENT", quo.toString());
        text("REMAINDER", rem.toString());
        text("MOD_POW", pow.toString());
        text("TO_STRING", dec.toString());
    }

    private static void digests() throws Exception {
        Stream s = new Stream(SEED + 1);
        String[] names = { "MD2", "MD5", "SHA1" };
        for (int n = 0; n < names.length; n++) {
            MessageDigest md = MessageDigest.getInstance(names[n].equals("SHA1") ? "SHA-1" : names[n]);
            StringBuffer all = new StringBuffer();
            for (int i = 0; i < DIGEST_CASES; i++) {
                all.append(hex(md.digest(s.message())));
            }
            text(names[n] + "_DIGESTS", all.toString());
        }
    }

    private static void macs() throws Exception {
        Stream s = new Stream(SEED + 2);
        String[] names = { "HmacMD5", "HmacSHA1" };
        for (int n = 0; n < names.length; n++) {
            Mac mac = Mac.getInstance(names[n]);
            StringBuffer all = new StringBuffer();
            for (int i = 0; i < MAC_CASES; i++) {
                byte[] key = s.key();
                mac.init(new SecretKeySpec(key, names[n]));
                all.append(hex(mac.doFinal(s.message())));
            }
            text(names[n].toUpperCase() + "_MACS", all.toString());
        }
    }

    private static void rc4() throws Exception {
        Stream s = new Stream(SEED + 3);
        StringBuffer all = new StringBuffer();
        for (int i = 0; i < RC4_CASES; i++) {
            byte[] key = s.rc4Key();
            Cipher c = Cipher.getInstance("ARCFOUR");
            c.init(Cipher.ENCRYPT_MODE, new SecretKeySpec(key, "ARCFOUR"));
            all.append(check(c.doFinal(s.message())));
        }
        text("RC4_CHECKS", all.toString());
    }

    private static void rsa() throws Exception {
        openssl(new String[] { "genrsa", "-out", "k1024.pem", "1024" });
        openssl(new String[] { "genrsa", "-3", "-out", "k3.pem", "2048" });
        key("KEY_1024", "k1024.pem");
        RSAPrivateCrtKey e3 = key("KEY_E3", "k3.pem");
        openssl(new String[] { "rsa", "-in", "k1024.pem", "-pubout", "-out", "p1024.pem" });
        openssl(new String[] { "rsa", "-in", "k3.pem", "-pubout", "-out", "p3.pem" });

        Stream s = new Stream(SEED + 4);
        String[] encrypted = new String[8];
        for (int i = 0; i < encrypted.length; i += 2) {
            byte[] plain = s.bytes(i == 0 ? 117 : 1 + s.nextInt(117));
            write("plain.bin", plain);
            openssl(new String[] { "pkeyutl", "-encrypt", "-pubin", "-inkey", "p1024.pem",
                "-pkeyopt", "rsa_padding_mode:pkcs1", "-in", "plain.bin", "-out", "enc.bin" });
            encrypted[i] = hex(plain);
            encrypted[i + 1] = hex(read("enc.bin"));
        }
        texts("OPENSSL_ENCRYPTED", encrypted);

        String[] signedRaw = new String[6];
        for (int i = 0; i < signedRaw.length; i += 2) {
            byte[] data = s.bytes(1 + s.nextInt(64));
            write("data.bin", data);
            openssl(new String[] { "pkeyutl", "-sign", "-inkey", "k1024.pem",
                "-pkeyopt", "rsa_padding_mode:pkcs1", "-in", "data.bin", "-out", "sig.bin" });
            signedRaw[i] = hex(data);
            signedRaw[i + 1] = hex(read("sig.bin"));
        }
        texts("OPENSSL_SIGNED_BLOCKS", signedRaw);

        byte[] block = s.bytes(128);
        block[0] = 0;
        write("block.bin", block);
        openssl(new String[] { "pkeyutl", "-encrypt", "-pubin", "-inkey", "p1024.pem",
            "-pkeyopt", "rsa_padding_mode:none", "-in", "block.bin", "-out", "raw.bin" });
        texts("OPENSSL_RAW_PUBLIC", new String[] { hex(block), hex(read("raw.bin")) });

        String[] digests = { "-sha1", "SHA1", "-md5", "MD5" };
        for (int d = 0; d < digests.length; d += 2) {
            String[] signed = new String[6];
            for (int i = 0; i < signed.length; i += 2) {
                byte[] msg = s.message();
                write("msg.bin", msg);
                openssl(new String[] { "dgst", digests[d], "-sign", "k1024.pem", "-out", "sig.bin",
                    "msg.bin" });
                signed[i] = hex(msg);
                signed[i + 1] = hex(read("sig.bin"));
            }
            texts("OPENSSL_" + digests[d + 1] + "_SIGNED", signed);
        }
        openssl(new String[] { "pkcs8", "-topk8", "-nocrypt", "-in", "k1024.pem", "-outform", "DER",
            "-out", "k1024.p8" });
        java.security.PrivateKey jdkKey = KeyFactory.getInstance("RSA")
            .generatePrivate(new PKCS8EncodedKeySpec(read("k1024.p8")));
        String[] md2 = new String[6];
        for (int i = 0; i < md2.length; i += 2) {
            byte[] msg = s.message();
            Signature sig = Signature.getInstance("MD2withRSA");
            sig.initSign(jdkKey);
            sig.update(msg);
            md2[i] = hex(msg);
            md2[i + 1] = hex(sig.sign());
        }
        texts("JDK_MD2_SIGNED", md2);

        byte[] msg = "forged message".getBytes("US-ASCII");
        write("msg.bin", msg);
        openssl(new String[] { "dgst", "-sha1", "-sign", "k3.pem", "-out", "sig.bin", "msg.bin" });
        texts("E3_SIGNED", new String[] { hex(msg), hex(read("sig.bin")) });
        texts("E3_FORGED", new String[] { hex(msg), hex(forge(e3.getModulus(), msg)) });
    }

    /**
     * A signature s whose cube starts 00 01, eight FF, 00 and the SHA-1 DigestInfo of msg,
     * with garbage after it: what a parser that ignores trailing bytes accepts.
     */
    private static byte[] forge(BigInteger n, byte[] msg) throws Exception {
        int k = (n.bitLength() + 7) / 8;
        byte[] info = hexBytes("3021300906052b0e03021a05000414");
        byte[] digest = MessageDigest.getInstance("SHA-1").digest(msg);
        byte[] prefix = new byte[2 + 8 + 1 + info.length + digest.length];
        prefix[1] = 1;
        for (int i = 0; i < 8; i++) {
            prefix[2 + i] = (byte) 0xFF;
        }
        System.arraycopy(info, 0, prefix, 11, info.length);
        System.arraycopy(digest, 0, prefix, 11 + info.length, digest.length);
        int garbageBits = 8 * (k - prefix.length);
        BigInteger low = new BigInteger(1, prefix).shiftLeft(garbageBits);
        BigInteger high = low.add(BigInteger.ONE.shiftLeft(garbageBits));
        BigInteger root = cubeRoot(high.subtract(BigInteger.ONE));
        if (root.pow(3).compareTo(low) < 0) {
            throw new IOException("no cube in range");
        }
        byte[] sig = magnitude(root);
        byte[] full = new byte[k];
        System.arraycopy(sig, 0, full, k - sig.length, sig.length);
        return full;
    }

    private static BigInteger cubeRoot(BigInteger v) {
        BigInteger x = BigInteger.ONE.shiftLeft(v.bitLength() / 3 + 1);
        while (true) {
            BigInteger y = x.shiftLeft(1).add(v.divide(x.multiply(x))).divide(BigInteger.valueOf(3));
            if (y.compareTo(x) >= 0) {
                return x;
            }
            x = y;
        }
    }

    private static RSAPrivateCrtKey key(String name, String pem) throws Exception {
        String der = name + ".p8";
        openssl(new String[] { "pkcs8", "-topk8", "-nocrypt", "-in", pem, "-outform", "DER",
            "-out", der });
        RSAPrivateCrtKey k = (RSAPrivateCrtKey) KeyFactory.getInstance("RSA")
            .generatePrivate(new PKCS8EncodedKeySpec(read(der)));
        BigInteger[] parts = { k.getModulus(), k.getPublicExponent(), k.getPrivateExponent(),
            k.getPrimeP(), k.getPrimeQ(), k.getPrimeExponentP(), k.getPrimeExponentQ(),
            k.getCrtCoefficient() };
        String[] hexes = new String[parts.length];
        for (int i = 0; i < parts.length; i++) {
            hexes[i] = parts[i].toString(16);
        }
        texts(name, hexes);
        return k;
    }

    /** openssl asn1parse -genconf fixtures: the configuration and the DER it gives. */
    private static void asn1() throws Exception {
        String[] configs = {
            "asn1=SEQUENCE:s\n[s]\na=INTEGER:5\nb=BOOLEAN:TRUE\nc=NULL\nd=OID:1.2.840.113549.1.1.1\n"
                + "e=FORMAT:UTF8,UTF8:gr\u00fc\u00dfe\nf=PRINTABLESTRING:Hello\ng=IA5STRING:a@b.c\n",
            "asn1=SEQUENCE:s\n[s]\na=INTEGER:0x00FF\nb=INTEGER:0x0123456789ABCDEF0123\n"
                + "c=FORMAT:HEX,OCTETSTRING:00112233\nd=FORMAT:HEX,BITSTRING:A1\n"
                + "e=UTCTIME:510101000000Z\nf=GENERALIZEDTIME:20501231235959Z\n",
            "asn1=SEQUENCE:s\n[s]\na=IMPLICIT:0,INTEGER:7\nb=EXPLICIT:1,OID:2.5.4.3\n"
                + "c=IMPLICIT:2,FORMAT:HEX,OCTETSTRING:FF\nd=BMPSTRING:ab\ne=SET:t\n[t]\nx=INTEGER:9\n",
            "asn1=SEQUENCE:s\n[s]\na=FORMAT:HEX,OCTETSTRING:" + repeat("5A", 300) + "\n"
                + "b=OID:1.0.0\nc=ENUMERATED:3\nd=SEQUENCE:t\n[t]\nx=INTEGER:1\ny=SEQUENCE:u\n"
                + "[u]\nz=INTEGER:2\n",
        };
        String[] pairs = new String[2 * configs.length];
        for (int i = 0; i < configs.length; i++) {
            write("genconf.txt", configs[i].getBytes("UTF-8"));
            openssl(new String[] { "asn1parse", "-genconf", "genconf.txt", "-noout", "-out",
                "gen.der" });
            pairs[2 * i] = configs[i].replace("\n", "\\n").replace("\u00fc", "\\u00fc")
                .replace("\u00df", "\\u00df");
            pairs[2 * i + 1] = hex(read("gen.der"));
        }
        texts("GENCONF_DER", pairs);

        openssl(new String[] { "req", "-x509", "-new", "-key", "k1024.pem", "-sha1", "-days", "30",
            "-subj", "/C=DE/O=Brevanic Test/CN=test.example", "-outform", "DER",
            "-out", "cert.der" });
        text("CERTIFICATE", hex(read("cert.der")));
    }

    private static String repeat(String s, int n) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < n; i++) {
            b.append(s);
        }
        return b.toString();
    }

    private static void openssl(String[] args) throws Exception {
        String[] command = new String[args.length + 1];
        command[0] = "openssl";
        System.arraycopy(args, 0, command, 1, args.length);
        ProcessBuilder pb = new ProcessBuilder(command);
        pb.directory(scratch);
        pb.redirectErrorStream(true);
        Process p = pb.start();
        byte[] output = readAll(p.getInputStream());
        if (p.waitFor() != 0) {
            throw new IOException("openssl " + args[0] + " failed: " + new String(output));
        }
    }

    private static void write(String name, byte[] data) throws IOException {
        FileOutputStream f = new FileOutputStream(new File(scratch, name));
        f.write(data);
        f.close();
    }

    private static byte[] read(String name) throws IOException {
        java.io.FileInputStream in = new java.io.FileInputStream(new File(scratch, name));
        byte[] b = readAll(in);
        in.close();
        return b;
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        byte[] buf = new byte[4096];
        int n;
        while ((n = in.read(buf)) > 0) {
            b.write(buf, 0, n);
        }
        return b.toByteArray();
    }

    static String hex(byte[] b) {
        StringBuffer s = new StringBuffer();
        for (int i = 0; i < b.length; i++) {
            s.append(Character.forDigit((b[i] >> 4) & 15, 16)).append(Character.forDigit(b[i] & 15, 16));
        }
        return s.toString();
    }

    static byte[] hexBytes(String h) {
        byte[] b = new byte[h.length() / 2];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) Integer.parseInt(h.substring(2 * i, 2 * i + 2), 16);
        }
        return b;
    }
}
