package com.vorx.tls;

import com.vorx.crypto.X509Certificate;

/** A TLS session: what a resumed handshake takes again. */
public final class SslSession {
    CipherSuite suite = CipherSuite.NULL_WITH_NULL_NULL;
    SessionId id = new SessionId(new byte[0]);
    X509Certificate[] peerChain;
    byte[] masterSecret;
    int version;
    boolean valid;
    final long creationTime;

    public SslSession(int version, long now) {
        this.version = version;
        this.creationTime = now;
    }

    public CipherSuite getCipherSuite() {
        return suite;
    }

    public SessionId getId() {
        return id;
    }

    public int getVersion() {
        return version;
    }

    public boolean isValid() {
        return valid;
    }

    public void setValid(boolean valid) {
        this.valid = valid;
    }

    public long getCreationTime() {
        return creationTime;
    }

    public X509Certificate[] getPeerCertificates() {
        return peerChain;
    }

    /** A session no server_hello has filled in yet. */
    boolean isFresh() {
        return suite == CipherSuite.NULL_WITH_NULL_NULL;
    }

    public String toString() {
        StringBuffer out = new StringBuffer();
        if (peerChain != null) {
            out.append("Peer Certificate: ");
            for (int i = 0; i < peerChain.length; i++) {
                out.append(peerChain[i]);
            }
            out.append('\n');
        }
        out.append("Creation time: ").append(creationTime).append('\n');
        out.append("Valid: ").append(valid ? "yes" : "no").append('\n');
        out.append("Cipher suite: ").append(suite.getName()).append('\n');
        out.append("SessionID: ").append(id).append('\n');
        return out.toString();
    }
}
