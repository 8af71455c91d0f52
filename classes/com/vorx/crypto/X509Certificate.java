package com.vorx.crypto;

import com.vorx.crypto.security.PublicKey;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Date;
import java.util.Enumeration;
import java.util.Vector;
import javax.microedition.pki.Certificate;
import javax.microedition.pki.CertificateException;

/**
 * A DER X.509 certificate (versions 1 to 3). The received bytes of the certificate, its
 * TBSCertificate and their parts are kept, so the signature is checked over exactly what
 * arrived.
 */
public class X509Certificate implements Certificate {
    /** RSA keys above this many bits are refused before they are used. */
    public static final int LONGEST_KEY = 4096;
    /**
     * RSA public exponents above this many bits are refused before they are used: the bound
     * OpenSSL sets for large moduli. Real keys use 3, 17 or 65537.
     */
    public static final int LONGEST_EXPONENT = 64;
    public static final int PURPOSE_SERVER_AUTH = 2;
    public static final int PURPOSE_CLIENT_AUTH = 4;
    public static final int PURPOSE_CODE_SIGNING = 8;
    public static final int PURPOSE_EMAIL = 0x10;
    public static final int PURPOSE_TIME_STAMPING = 0x100;
    private static final String[] PURPOSE_OIDS = {
        "1.3.6.1.5.5.7.3.1", "1.3.6.1.5.5.7.3.2", "1.3.6.1.5.5.7.3.3", "1.3.6.1.5.5.7.3.4",
        "1.3.6.1.5.5.7.3.8",
    };
    private static final int[] PURPOSE_BITS = { 2, 4, 8, 0x10, 0x100 };

    private int version;
    private BigInt serialNumber;
    private String signatureAlgorithm;
    private PublicKey publicKey;
    private X500Name subject;
    private X500Name issuer;
    private int hash = -1;
    private Date notBefore;
    private Date notAfter;
    private Vector extensions;
    private byte[] encoding;
    private int tbsOffset;
    private int tbsLength;
    private String outerSignatureAlgorithm;
    private byte[] signature;
    private Asn1Object subjectPublicKeyInfo;

    public X509Certificate(byte[] der) throws IOException {
        this(new ByteArrayInputStream(der));
    }

    public X509Certificate(InputStream in) throws IOException {
        Asn1Object cert = new Asn1Object(in, 3, false);
        if (cert.getTag() != Asn1Object.SEQUENCE) {
            throw new IOException("Not a X.509 certificate, does not start with a sequence!");
        }
        Asn1Object tbs = cert.getComponent(0);
        Vector fields = tbs.getComponents();
        int at = 0;
        Asn1Object first = tbs.getComponent(0);
        if (first.getTag() == Asn1Object.CONTEXT && first.isConstructed()) {
            version = first.getExplicit().getInt() + 1;
            at = 1;
        } else {
            version = 1;
        }
        serialNumber = tbs.getComponent(at).getBigInt();
        signatureAlgorithm = tbs.getComponent(at + 1).getAlgorithmOid();
        issuer = new X500Name(tbs.getComponent(at + 2));
        Asn1Object validity = tbs.getComponent(at + 3);
        notBefore = validity.getComponent(0).getDate();
        notAfter = validity.getComponent(1).getDate();
        subject = new X500Name(tbs.getComponent(at + 4));
        subjectPublicKeyInfo = tbs.getComponent(at + 5);
        publicKey = new PublicKey(subjectPublicKeyInfo);
        for (int i = at + 6; i < fields.size(); i++) {
            Asn1Object field = (Asn1Object) fields.elementAt(i);
            if (field.getTag() == (Asn1Object.CONTEXT | 3)) {
                Vector list = field.getExplicit().getComponents();
                extensions = new Vector(10);
                for (int k = 0; k < list.size(); k++) {
                    extensions.addElement(new X509Extension((Asn1Object) list.elementAt(k)));
                }
            }
        }
        outerSignatureAlgorithm = cert.getComponent(1).getAlgorithmOid();
        signature = cert.getComponent(2).getBytes();
        encoding = cert.getEncoded();
        byte[] tbsBytes = tbs.getEncoded();
        tbsLength = tbsBytes.length;
        tbsOffset = find(encoding, tbsBytes, 2);
        subject.compact();
        issuer.compact();
    }

    private static int find(byte[] in, byte[] what, int from) throws IOException {
        for (int i = from; i + what.length <= in.length; i++) {
            if (CryptoUtil.equalRange(in, i, what, 0, what.length)) {
                return i;
            }
        }
        throw new IOException("TBSCertificate not found in the encoding");
    }

    public String getSubject() {
        return subject.toString();
    }

    public String getIssuer() {
        return issuer.toString();
    }

    public String getType() {
        return "X.509";
    }

    public String getVersion() {
        return Integer.toString(version);
    }

    public int getVersionNumber() {
        return version;
    }

    public String getSigAlgName() {
        return Asn1Object.oidName(signatureAlgorithm);
    }

    public long getNotBefore() {
        return notBefore.getTime() / 1000 * 1000;
    }

    public long getNotAfter() {
        return notAfter.getTime() / 1000 * 1000;
    }

    public String getSerialNumber() {
        byte[] bytes = serialNumber.toByteArray(true);
        return bytes.length == 0 ? null : CryptoUtil.toHex(bytes);
    }

    public PublicKey getPublicKey() {
        return publicKey;
    }

    public X500Name getSubjectName() {
        return subject;
    }

    public X500Name getIssuerName() {
        return issuer;
    }

    public byte[] getEncoded() {
        return encoding;
    }

    public Date getNotBeforeDate() {
        return notBefore;
    }

    public Date getNotAfterDate() {
        return notAfter;
    }

    /**
     * Verifies the signature with the issuer's key; CertificateException (reason 14) if not,
     * and without any computing for an RSA key longer than LONGEST_KEY or whose exponent
     * rsaExponentUsable refuses.
     */
    public void verify(PublicKey key) throws CertificateException {
        if (key.getType() == CryptoBag.RSA_PUBLIC) {
            if (key.getKeySize() > LONGEST_KEY) {
                throw new CertificateException("Issuer key of " + key.getKeySize()
                                               + " bits refused", this,
                                               CertificateException.VERIFICATION_FAILED);
            }
            if (!rsaExponentUsable(key)) {
                throw new CertificateException("Issuer key exponent refused", this,
                                               CertificateException.VERIFICATION_FAILED);
            }
        }
        boolean good;
        try {
            Signature check = SecurityProvider.getInstance().getSignature(
                outerSignatureAlgorithm, SecurityProvider.SIGNATURE_VERIFY, key, null);
            check.update(encoding, tbsOffset, tbsLength);
            good = check.verify(signature);
        } catch (Exception e) {
            throw new CertificateException(e.getMessage(), this,
                                           CertificateException.VERIFICATION_FAILED);
        }
        if (!good) {
            throw new CertificateException("Signature verification error", this,
                                           CertificateException.VERIFICATION_FAILED);
        }
    }

    /**
     * Whether an RSA public key's exponent may be used: odd, at least 3, at most
     * LONGEST_EXPONENT bits and below the modulus (keys of other kinds have none: true). A
     * public operation costs a step per bit of the exponent, so a peer's huge exponent would
     * make a check compute for minutes.
     */
    public static boolean rsaExponentUsable(CryptoBag key) {
        if (key.getType() != CryptoBag.RSA_PUBLIC) {
            return true;
        }
        BigInt e = key.getBigInt(CryptoBag.RSA_E);
        return e.testBit(0) && e.bitLength() >= 2 && e.bitLength() <= LONGEST_EXPONENT
            && e.compareTo(key.getBigInt(CryptoBag.RSA_N)) < 0;
    }

    public void checkValidity() throws CertificateException {
        checkValidity(null);
    }

    /** Both bounds are valid times; null means now. */
    public void checkValidity(Date date) throws CertificateException {
        long now = date == null ? System.currentTimeMillis() : date.getTime();
        if (now < notBefore.getTime()) {
            throw new CertificateException(this, CertificateException.NOT_YET_VALID);
        }
        if (now > notAfter.getTime()) {
            throw new CertificateException(this, CertificateException.EXPIRED);
        }
    }

    public X509Extension getExtension(String oid) {
        if (extensions != null) {
            for (int i = 0; i < extensions.size(); i++) {
                X509Extension e = (X509Extension) extensions.elementAt(i);
                if (e.getIdentifier().equals(oid)) {
                    return e;
                }
            }
        }
        return null;
    }

    public Enumeration getExtensions() {
        return (extensions != null ? extensions : new Vector()).elements();
    }

    public static byte[] sha1(byte[] data) {
        try {
            return MessageDigest.getInstance("SHA").digestBytes(data);
        } catch (CryptoException e) {
            throw new RuntimeException(e.getMessage());
        }
    }

    /** SHA-1 of the encoded key inside subjectPublicKey; null when it cannot be read. */
    public byte[] getPublicKeyHash() {
        try {
            return sha1(subjectPublicKeyInfo.getComponent(1).getBytes());
        } catch (Exception e) {
            return null;
        }
    }

    /** Organisation and country of the subject, or its text. */
    public String getDisplayName() {
        try {
            String organisation = subject.getAttribute("2.5.4.10");
            String country = subject.getAttribute("2.5.4.6");
            if (organisation != null && country != null) {
                return organisation + ", " + country;
            }
        } catch (IOException e) {
            // the text form below reports the name as invalid
        }
        return getSubject();
    }

    /** The extendedKeyUsage purposes as bits; -1 without the extension or a known purpose. */
    public int getPurposeMask() {
        X509Extension usage = getExtension("2.5.29.37");
        if (usage == null) {
            return -1;
        }
        int mask = 0;
        for (Enumeration e = usage.getParameterElements(X509Extension.PURPOSES);
             e.hasMoreElements();) {
            Object oid = e.nextElement();
            for (int i = 0; i < PURPOSE_OIDS.length; i++) {
                if (PURPOSE_OIDS[i].equals(oid)) {
                    mask |= PURPOSE_BITS[i];
                }
            }
        }
        return mask == 0 ? -1 : mask;
    }

    public int hashCode() {
        if (hash == -1) {
            hash = CryptoUtil.hashBytes(encoding);
        }
        return hash;
    }

    public boolean equals(Object o) {
        return o == this || o instanceof X509Certificate
            && CryptoUtil.equalArrays(encoding, ((X509Certificate) o).encoding);
    }

    public String toString() {
        StringBuffer out = new StringBuffer(512);
        out.append("Version: ").append(version).append("\r\n");
        out.append("Serial number: ").append(serialNumber.toString()).append("\r\n");
        out.append("Signature algorithm: ").append(getSigAlgName()).append("\r\n");
        out.append("Subject: ").append(getSubject()).append("\r\n");
        out.append("Issuer: ").append(getIssuer()).append("\r\n");
        out.append("Valid from: ").append(notBefore.getTime()).append("\r\n");
        out.append("Valid until: ").append(notAfter.getTime()).append("\r\n");
        out.append(publicKey.toString()).append("\r\n");
        for (Enumeration e = getExtensions(); e.hasMoreElements();) {
            out.append(e.nextElement());
        }
        return out.toString();
    }
}
