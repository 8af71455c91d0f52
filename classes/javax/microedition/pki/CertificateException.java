package javax.microedition.pki;

import java.io.IOException;

/** A certificate that was refused, with the reason and the certificate concerned. */
public class CertificateException extends IOException {
    public static final byte BAD_EXTENSIONS = 1;
    public static final byte CERTIFICATE_CHAIN_TOO_LONG = 2;
    public static final byte EXPIRED = 3;
    public static final byte UNAUTHORIZED_INTERMEDIATE_CA = 4;
    public static final byte MISSING_SIGNATURE = 5;
    public static final byte NOT_YET_VALID = 6;
    public static final byte SITENAME_MISMATCH = 7;
    public static final byte UNRECOGNIZED_ISSUER = 8;
    public static final byte UNSUPPORTED_SIGALG = 9;
    public static final byte INAPPROPRIATE_KEY_USAGE = 10;
    public static final byte BROKEN_CHAIN = 11;
    public static final byte ROOT_CA_EXPIRED = 12;
    public static final byte UNSUPPORTED_PUBLIC_KEY_TYPE = 13;
    public static final byte VERIFICATION_FAILED = 14;

    private static final String[] MESSAGES = {
        "Certificate has unrecognized critical extensions",
        "Server certificate chain exceeds the length allowed by an issuer's policy",
        "Certificate is expired",
        "Intermediate certificate in the chain does not have the authority to be an intermediate CA",
        "Certificate object does not contain a signature",
        "Certificate is not yet valid",
        "Certificate does not contain the correct site name",
        "Certificate was issued by an unrecognized entity",
        "Certificate was signed using an unsupported algorithm",
        "Certificate's public key has been used in a way deemed inappropriate by the issuer",
        "Certificate in a chain was not issued by the next authority in the chain",
        "Root CA's public key is expired",
        "Certificate has a public key that is not a supported type",
        "Certificate failed verification",
    };

    private final Certificate certificate;
    private final byte reason;

    public CertificateException(Certificate certificate, byte status) {
        this(messageOf(status), certificate, status);
    }

    public CertificateException(String message, Certificate certificate, byte status) {
        super(message);
        this.certificate = certificate;
        this.reason = status;
    }

    public Certificate getCertificate() {
        return certificate;
    }

    public byte getReason() {
        return reason;
    }

    private static String messageOf(byte status) {
        if (status >= 1 && status <= MESSAGES.length) {
            return MESSAGES[status - 1];
        }
        return "Unknown reason (" + status + ")";
    }
}
