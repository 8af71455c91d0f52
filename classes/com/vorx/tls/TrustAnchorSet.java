package com.vorx.tls;

import com.vorx.crypto.X509Certificate;
import com.vorx.security.ChainVerifier;

/** The certificates a TLS context trusts, and the verifier of the server chains it meets. */
public final class TrustAnchorSet extends ChainVerifier {
    /** Trusts the certificate under its subject name; null is ignored. */
    public void add(X509Certificate certificate) {
        addTrusted(certificate);
    }
}
