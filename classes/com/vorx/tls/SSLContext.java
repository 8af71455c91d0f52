package com.vorx.tls;

import com.vorx.crypto.SecureRandom;
import com.vorx.crypto.SecurityProvider;
import com.vorx.crypto.X500Name;
import com.vorx.crypto.X509Certificate;

/** The settings of one TLS connection: suites, session cache, random source, trust. */
public final class SSLContext {
    public static final int LOW_VERSION = 0x0300;
    public static final int HIGH_VERSION = 0x0301;

    private final CipherSuiteList enabledSuites;
    private final SessionCache sessionCache = SessionCache.getInstance();
    private final SecureRandom random;
    private boolean acceptEofWithoutCloseNotify;
    private final TrustAnchorSet trustAnchors = new TrustAnchorSet();

    public SSLContext() {
        this(null, null);
    }

    /** A null random is a new generator of the provider; null suites are the default list. */
    public SSLContext(SecureRandom random, CipherSuiteList suites) {
        this.random = random != null ? random : SecurityProvider.getInstance().newSecureRandom();
        this.enabledSuites = suites != null ? suites : new CipherSuiteList(CipherSuiteList.DEFAULT);
    }

    public CipherSuiteList getEnabledCipherSuites() {
        return enabledSuites;
    }

    public SessionCache getSessionCache() {
        return sessionCache;
    }

    public SecureRandom getRandom() {
        return random;
    }

    public boolean acceptsEofWithoutCloseNotify() {
        return acceptEofWithoutCloseNotify;
    }

    public void setAcceptEofWithoutCloseNotify(boolean accept) {
        acceptEofWithoutCloseNotify = accept;
    }

    public TrustAnchorSet getTrustAnchors() {
        return trustAnchors;
    }

    public void addTrustedCertificate(X509Certificate certificate) {
        trustAnchors.add(certificate);
    }

    /** Client certificates are never offered: always none. */
    public X509Certificate[] chooseClientCredentials(X500Name[] authorities, byte[] types) {
        return new X509Certificate[0];
    }

    public String toString() {
        return "Enabled cipher suites: \n" + enabledSuites.toString("  ")
            + "\nAvailable certificates:\nNone\n";
    }
}
