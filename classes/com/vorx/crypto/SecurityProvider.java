package com.vorx.crypto;

import com.vorx.crypto.security.PrivateKey;
import com.vorx.crypto.security.PublicKey;
import java.io.IOException;
import java.util.Hashtable;
import java.util.Vector;

/** Digests, MACs, signatures, ciphers and random generators by name, keyed as asked. */
public class SecurityProvider {
    public static final int SIGNATURE_NONE = 0;
    public static final int SIGNATURE_SIGN = 1;
    public static final int SIGNATURE_VERIFY = 2;
    public static final int CIPHER_NONE = 0;
    public static final int CIPHER_ENCRYPT = 1;
    public static final int CIPHER_DECRYPT = 2;

    private static final Boolean TRUE = new Boolean(true);
    private static final Boolean FALSE = new Boolean(false);
    private static final String RSA_PKCS1 = "RSA/ECB/PKCS1Padding";
    private static final Hashtable AVAILABILITY = new Hashtable(16);
    private static SecurityProvider instance;

    /** The process's provider, made on first use. */
    public static synchronized SecurityProvider getInstance() {
        if (instance == null) {
            instance = new SecurityProvider();
        }
        return instance;
    }

    /** Whether what the name needs can be made; every failure answers false. */
    public boolean isAlgorithmAvailable(String name) {
        try {
            if (name.equals("RSA")) {
                getCipher("RSA/ECB/PKCS1Padding/Sign", CIPHER_NONE, null, null, null);
            } else if (name.equals("DSAClient")) {
                getSignature("RawDSA", SIGNATURE_NONE, null, null);
            } else if (name.equals("DSA")) {
                getSignature("SHA1withDSA", SIGNATURE_NONE, null, null);
            } else if (!name.equals("DH")) {
                getCipher(name, CIPHER_NONE, null, null, null);
            }
            return true;
        } catch (Throwable e) {
            return false;
        }
    }

    /** isAlgorithmAvailable, remembered per name. */
    public boolean isAlgorithmAvailableCached(String name) {
        Boolean known = (Boolean) AVAILABILITY.get(name);
        if (known == null) {
            known = isAlgorithmAvailable(name) ? TRUE : FALSE;
            AVAILABILITY.put(name, known);
        }
        return known.booleanValue();
    }

    public MessageDigest getMessageDigest(String name) throws CryptoException {
        return MessageDigest.getInstance(name);
    }

    public Hmac getMac(String name, CryptoBag key) throws CryptoException {
        Hmac mac = Hmac.getMac(name);
        if (key != null) {
            mac.init(key, null);
        }
        return mac;
    }

    public Signature getSignature(String algorithm, int mode, CryptoBag key,
                                  SecureRandom random) throws CryptoException {
        Signature signature = Signature.getInstance(algorithm);
        if (mode == SIGNATURE_SIGN) {
            signature.initSign((PrivateKey) key, random);
        } else if (mode == SIGNATURE_VERIFY) {
            signature.initVerify((PublicKey) key);
        }
        return signature;
    }

    public Cipher getCipher(String transformation, int mode, CryptoBag key,
                            CryptoBag parameters, SecureRandom random) throws CryptoException {
        if (transformation.startsWith(RSA_PKCS1)) {
            transformation = RSA_PKCS1;
        }
        Cipher cipher = Cipher.getInstance(transformation);
        if (mode != CIPHER_NONE) {
            cipher.init(mode == CIPHER_ENCRYPT ? Cipher.ENCRYPT_MODE : Cipher.DECRYPT_MODE, key,
                        parameters, random);
        }
        return cipher;
    }

    public SecureRandom newSecureRandom() {
        return new SecureRandom();
    }

    /**
     * The names a server certificate claims: the subjectAltName's DNS name, the Netscape SSL
     * server name, then every common name of the subject in name order.
     */
    public String[] getServerNames(X509Certificate certificate) throws IOException {
        Vector names = new Vector();
        X509Extension alt = certificate.getExtension("2.5.29.17");
        if (alt != null && alt.getParameter(X509Extension.DNS_NAME) != null) {
            names.addElement(alt.getParameter(X509Extension.DNS_NAME));
        }
        X509Extension server = certificate.getExtension("2.16.840.1.113730.1.12");
        if (server != null && server.getParameter(X509Extension.SERVER_NAME) != null) {
            names.addElement(server.getParameter(X509Extension.SERVER_NAME));
        }
        String[] common = certificate.getSubjectName().getAttributes("2.5.4.3");
        for (int i = 0; i < common.length; i++) {
            names.addElement(common[i]);
        }
        String[] out = new String[names.size()];
        names.copyInto(out);
        return out;
    }
}
