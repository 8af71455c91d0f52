import com.vorx.crypto.BigInt;
import com.vorx.crypto.Cipher;
import com.vorx.crypto.CryptoBag;
import com.vorx.crypto.MessageDigest;
import com.vorx.crypto.security.PrivateKey;
import com.vorx.crypto.security.PublicKey;

/**
 * The crypto benchmark's kernels on the platform library: each prints "name ms checksum".
 * BenchKey (written by the build from key.txt) holds the RSA key.
 */
public class CryptoFigures {
    static final int MEGABYTES = 4;
    static final int PUBLIC_OPS = 200;
    static final int PRIVATE_OPS = 20;

    /** The kernels named as arguments (sha1, md5, rc4, rsa), or all of them. */
    public static void main(String[] args) throws Exception {
        byte[] data = new byte[1 << 20];
        for (int i = 0; i < data.length; i++) {
            data[i] = (byte) (i * 31 + (i >> 8));
        }
        if (chosen(args, "sha1")) {
            digest("sha1", "SHA1", data);
        }
        if (chosen(args, "md5")) {
            digest("md5", "MD5", data);
        }
        if (chosen(args, "rc4")) {
            rc4(data);
        }
        if (chosen(args, "rsa")) {
            rsa();
        }
    }

    static boolean chosen(String[] args, String kernel) {
        for (int i = 0; i < args.length; i++) {
            if (args[i].equals(kernel)) {
                return true;
            }
        }
        return args.length == 0;
    }

    static void report(String name, long start, int checksum) {
        System.out.println(name + " " + (System.currentTimeMillis() - start) + " ms " + checksum);
    }

    static int word(byte[] b) {
        return ((b[0] & 0xFF) << 24) | ((b[1] & 0xFF) << 16) | ((b[2] & 0xFF) << 8) | (b[3] & 0xFF);
    }

    static void digest(String name, String algorithm, byte[] data) throws Exception {
        MessageDigest md = MessageDigest.getInstance(algorithm);
        long start = System.currentTimeMillis();
        for (int i = 0; i < MEGABYTES; i++) {
            md.update(data);
        }
        report(name, start, word(md.digest()));
    }

    static void rc4(byte[] data) throws Exception {
        Cipher c = Cipher.getInstance("RC4");
        c.init(Cipher.ENCRYPT_MODE, CryptoBag.newSecretKey("benchmark key 16".getBytes()));
        byte[] out = new byte[data.length];
        long start = System.currentTimeMillis();
        for (int i = 0; i < MEGABYTES; i++) {
            c.update(data, 0, data.length, out, 0);
        }
        report("rc4", start, word(out));
    }

    static BigInt number(String hex) {
        byte[] b = new byte[(hex.length() + 1) / 2];
        for (int i = hex.length() - 1, at = b.length - 1; i >= 0; i -= 2, at--) {
            b[at] = (byte) Integer.parseInt(hex.substring(Math.max(0, i - 1), i + 1), 16);
        }
        return new BigInt(1, b);
    }

    static void rsa() throws Exception {
        PrivateKey key = new PrivateKey(CryptoBag.RSA_PRIVATE);
        for (int i = 0; i < BenchKey.PARTS.length; i++) {
            key.set(CryptoBag.RSA_N + i, number(BenchKey.PARTS[i]));
        }
        PublicKey pub = PublicKey.newRsaKey(key.getBigInt(CryptoBag.RSA_N),
                                            key.getBigInt(CryptoBag.RSA_E));
        byte[] block = new byte[128];
        for (int i = 1; i < block.length; i++) {
            block[i] = (byte) (i * 7);
        }
        Cipher publicOp = Cipher.getInstance("RSA/ECB/NoPadding");
        publicOp.init(Cipher.ENCRYPT_MODE, pub);
        byte[] out = null;
        long start = System.currentTimeMillis();
        for (int i = 0; i < PUBLIC_OPS; i++) {
            out = publicOp.doFinal(block);
        }
        report("rsapublic", start, word(out));
        Cipher privateOp = Cipher.getInstance("RSA/ECB/NoPadding");
        privateOp.init(Cipher.ENCRYPT_MODE, key);
        start = System.currentTimeMillis();
        for (int i = 0; i < PRIVATE_OPS; i++) {
            out = privateOp.doFinal(block);
        }
        report("rsaprivate", start, word(out));
    }
}
