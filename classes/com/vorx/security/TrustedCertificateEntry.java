package com.vorx.security;

import com.vorx.crypto.X509Certificate;

/** One root certificate of a trusted store, with the domain it confers. */
public final class TrustedCertificateEntry {
    public static final int ORIGIN_DEVICE = 0;
    public static final int ORIGIN_WIM = 1;
    public static final int ORIGIN_DF = 2;

    X509Certificate certificate;
    String domain;
    String keyHash;
    String fingerprint;
    byte[] encoding;
    final int origin;
    /** Taken from the device's certificate stores rather than a certificate folder. */
    final boolean deviceStore;

    TrustedCertificateEntry(byte[] encoding, int origin, boolean deviceStore) {
        this.encoding = encoding;
        this.origin = origin;
        this.deviceStore = deviceStore;
    }

    public X509Certificate getCertificate() {
        return certificate;
    }

    public String getDomain() {
        return domain;
    }

    public String getFingerprint() {
        return fingerprint;
    }

    public String getKeyHash() {
        return keyHash;
    }

    public int getOrigin() {
        return origin;
    }

    public boolean isFromDeviceStore() {
        return deviceStore;
    }
}
