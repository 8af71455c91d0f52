package com.vorx.security;

import com.vorx.crypto.SecurityProvider;
import com.vorx.crypto.X509Certificate;
import com.vorx.crypto.X509Extension;
import java.util.Enumeration;
import java.util.Hashtable;
import javax.microedition.pki.CertificateException;

/**
 * Decides whether a certificate chain (end entity first) leads to a trusted certificate.
 * Besides the validity and signature of every link, each certificate that issues another
 * and is not itself trusted must be a CA: basicConstraints with cA set, keyCertSign when
 * it states its key usage, and a path length that covers the CAs below it; and no
 * certificate examined may carry a critical extension this system does not know.
 */
public class ChainVerifier {
    private static final int VERIFIED_LIMIT = 16;

    private final Hashtable trusted = new Hashtable(16);
    private final Hashtable verified = new Hashtable(16);
    private boolean checkServerName;
    private boolean replaceWithTrusted = true;

    /** Trusts the certificate, replacing one with the same subject; null is ignored. */
    public void addTrusted(X509Certificate certificate) {
        if (certificate != null) {
            trusted.put(certificate.getSubjectName(), certificate);
        }
    }

    public boolean isEmpty() {
        return trusted.isEmpty();
    }

    public Enumeration trustedCertificates() {
        return trusted.elements();
    }

    public void setCheckServerName(boolean on) {
        checkServerName = on;
    }

    public void setReplaceWithTrusted(boolean on) {
        replaceWithTrusted = on;
    }

    /** Accepts the chain or throws; trusted copies may replace received certificates. */
    public void verifyChain(X509Certificate[] chain, String serverName)
            throws CertificateException {
        if (chain == null || chain.length == 0) {
            throw new CertificateException(null, CertificateException.BROKEN_CHAIN);
        }
        int k = chain.length;
        if (replaceWithTrusted && !trusted.isEmpty()) {
            for (int i = 1; i < k; i++) {
                X509Certificate copy = (X509Certificate) trusted.get(chain[i].getSubjectName());
                if (copy != null) {
                    chain[i] = copy;
                }
            }
        }
        if (!checkServerName(chain, serverName)) {
            throw new CertificateException(null, CertificateException.BROKEN_CHAIN);
        }
        try {
            for (int i = 0; i < k - 1; i++) {
                if (verifyLink(chain[i], chain[i + 1])) {
                    addVerifiedRange(chain, i + 1);
                    return;
                }
                if (!isTrusted(chain[i + 1])) {
                    checkAuthority(chain[i + 1], i);
                }
            }
            X509Certificate last = chain[k - 1];
            boolean accepted;
            if (last.getSubjectName().equals(last.getIssuerName())) {
                accepted = verifyLink(last, last);
            } else {
                X509Certificate issuer = lookupIssuer(last);
                accepted = issuer != null && (verifyLink(last, issuer) || checkAnchor(issuer));
            }
            if (accepted) {
                addVerifiedRange(chain, k);
                return;
            }
        } catch (CertificateException e) {
            throw e;
        } catch (Exception e) {
            // an unreadable certificate counts as one that leads nowhere
        }
        throw new CertificateException("No trusted certificate found, rejected", null,
                                       CertificateException.UNRECOGNIZED_ISSUER);
    }

    /**
     * True when the certificate is already verified or trusted; otherwise its validity and
     * its signature by the issuer are checked (false when both pass).
     */
    public boolean verifyLink(X509Certificate certificate, X509Certificate issuer)
            throws CertificateException {
        certificate.checkValidity();
        if (isVerified(certificate) || isTrusted(certificate)) {
            return true;
        }
        checkCriticalExtensions(certificate);
        if (issuer != null) {
            certificate.verify(issuer.getPublicKey());
        }
        return false;
    }

    /** A trusted issuer found by name vouches for the chain while it is valid itself. */
    private boolean checkAnchor(X509Certificate anchor) throws CertificateException {
        try {
            anchor.checkValidity();
        } catch (CertificateException e) {
            throw new CertificateException(anchor, CertificateException.ROOT_CA_EXPIRED);
        }
        return isTrusted(anchor);
    }

    /** The issuer of `below` certificates under it that are CAs themselves must be a CA. */
    static void checkAuthority(X509Certificate issuer, int intermediatesBelow)
            throws CertificateException {
        X509Extension constraints = issuer.getExtension("2.5.29.19");
        if (constraints == null
            || !((Boolean) constraints.getParameter(X509Extension.CA)).booleanValue()) {
            throw new CertificateException(issuer,
                                           CertificateException.UNAUTHORIZED_INTERMEDIATE_CA);
        }
        int pathLength = ((Integer) constraints.getParameter(X509Extension.PATH_LENGTH)).intValue();
        if (pathLength >= 0 && intermediatesBelow > pathLength) {
            throw new CertificateException(issuer,
                                           CertificateException.CERTIFICATE_CHAIN_TOO_LONG);
        }
        X509Extension usage = issuer.getExtension("2.5.29.15");
        if (usage != null && (((Integer) usage.getParameter(X509Extension.KEY_USAGE_BITS))
                              .intValue() & X509Extension.KEY_CERT_SIGN) == 0) {
            throw new CertificateException(issuer, CertificateException.INAPPROPRIATE_KEY_USAGE);
        }
    }

    private static void checkCriticalExtensions(X509Certificate certificate)
            throws CertificateException {
        for (Enumeration e = certificate.getExtensions(); e.hasMoreElements();) {
            X509Extension extension = (X509Extension) e.nextElement();
            int type = extension.getType();
            if (extension.isCritical()
                && (type == X509Extension.UNRECOGNISED || type == X509Extension.UNDECODABLE)) {
                throw new CertificateException(certificate, CertificateException.BAD_EXTENSIONS);
            }
        }
    }

    public boolean isTrusted(X509Certificate certificate) {
        Object known = trusted.get(certificate.getSubjectName());
        return known != null && known.equals(certificate);
    }

    public X509Certificate lookupIssuer(X509Certificate certificate) {
        return (X509Certificate) trusted.get(certificate.getIssuerName());
    }

    /**
     * With the check on and a server name given, a name of the end entity must match it:
     * "*" followed by a suffix matches any host that ends with the suffix.
     */
    public boolean checkServerName(X509Certificate[] chain, String serverName) {
        if (!checkServerName || serverName == null) {
            return true;
        }
        String[] names;
        try {
            names = SecurityProvider.getInstance().getServerNames(chain[0]);
        } catch (Exception e) {
            return false;
        }
        String host = serverName.toLowerCase();
        for (int i = 0; i < names.length; i++) {
            String name = names[i].toLowerCase();
            if (name.startsWith("*")) {
                String rest = name.substring(1);
                if (rest.length() == 0 || host.endsWith(rest)) {
                    return true;
                }
            } else if (name.equals(host)) {
                return true;
            }
        }
        return false;
    }

    public void reset() {
        trusted.clear();
        verified.clear();
    }

    public void addVerified(X509Certificate certificate) {
        if (verified.size() >= VERIFIED_LIMIT) {
            verified.clear();
        }
        verified.put(certificate, certificate);
    }

    /** The first n certificates of the chain. */
    public void addVerifiedRange(X509Certificate[] chain, int n) {
        for (int i = 0; i < n; i++) {
            addVerified(chain[i]);
        }
    }

    public boolean isVerified(X509Certificate certificate) {
        return verified.containsKey(certificate);
    }

    public void clearVerified() {
        verified.clear();
    }
}
