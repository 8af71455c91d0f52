package com.vorx.security;

import com.vorx.ams.registry.InvalidJadException;
import com.vorx.crypto.PemBase64;
import com.vorx.crypto.SecurityProvider;
import com.vorx.crypto.Signature;
import com.vorx.crypto.X509Certificate;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;

/**
 * The signature of a signed suite: a certificate chain of its descriptor that leads to a
 * root trusted for suites, and the signer's RSA signature over the whole JAR. Besides the
 * links' dates and signatures, every issuer below the root must be allowed to issue (CA
 * flag, keyCertSign, path length) and the signer's key must be meant for code signing
 * when its certificate names purposes.
 */
public final class SuiteVerifier {
    private SuiteVerifier() {
    }

    /** The certificate of the DER bytes; with the check, the byte count must be `expected`. */
    public static X509Certificate getCertObject(byte[] der, boolean checkLength, int expected)
            throws IOException {
        if (checkLength && der.length != expected) {
            throw new IOException("internal failure at getCertObject");
        }
        return new X509Certificate(new ByteArrayInputStream(der));
    }

    /**
     * The signer (the chain's first certificate) when the chain leads to a trusted root,
     * with the record filled; null otherwise, with a line in the record's errors.
     */
    public static X509Certificate verifySigner(Vector chain, SignerRecord record) {
        SuiteChainVerifier verifier = new SuiteChainVerifier();
        TrustedCertificateStore store = TrustedCertificateStore.getForSuites();
        X509Certificate[] certs = new X509Certificate[chain.size()];
        chain.copyInto(certs);
        record.rootSubjects.setLength(0);
        X509Certificate root = findTrustedRoot(verifier, certs, store);
        if (root == null) {
            record.errors.append("no trusted root for the chain of ")
                .append(certs.length > 0 ? certs[0].getSubject() : "nothing").append('\n');
            return null;
        }
        X509Certificate signer = certs[0];
        record.rootSubjects.append(root.getSubject());
        record.signer = signer;
        record.signerSubject = signer.getSubject();
        record.signerIssuer = signer.getIssuer();
        record.signerSerialNumber = signer.getSerialNumber();
        record.rootSubject = root.getSubject();
        record.domain = store.getDomainOf(root);
        record.rootFingerprint = store.getFingerprintOf(root);
        record.rootKeyHash = store.getKeyHashOf(root);
        record.signingInfo = store.getSigningInfo(record.domain, signer, root);
        return signer;
    }

    /** The trusted root that vouches for the chain (signer first), or null. */
    public static X509Certificate findTrustedRoot(SuiteChainVerifier verifier,
                                                  X509Certificate[] chain,
                                                  TrustedCertificateStore store) {
        if (chain == null || chain.length == 0) {
            return null;
        }
        verifier.reset();
        try {
            int purposes = chain[0].getPurposeMask();
            if (purposes != -1 && (purposes & X509Certificate.PURPOSE_CODE_SIGNING) == 0) {
                return null;
            }
            int k = chain.length;
            for (int i = 0; i < k - 1; i++) {
                X509Certificate root = tryTrustedCandidates(verifier, chain[i],
                                                            store.getCertificates(chain[i].getIssuer()));
                if (root != null) {
                    return root;
                }
                verifier.verifyLink(chain[i], chain[i + 1]);
                ChainVerifier.checkAuthority(chain[i + 1], i);
            }
            return tryTrustedCandidates(verifier, chain[k - 1],
                                        store.getCertificates(chain[k - 1].getIssuer()));
        } catch (Exception e) {
            return null;
        }
    }

    /** The first candidate whose key verifies the certificate, or null. */
    public static X509Certificate tryTrustedCandidates(SuiteChainVerifier verifier,
                                                       X509Certificate certificate,
                                                       X509Certificate[] candidates) {
        if (certificate == null || candidates == null) {
            return null;
        }
        for (int i = 0; i < candidates.length; i++) {
            try {
                verifier.verifyLink(certificate, candidates[i]);
                return candidates[i];
            } catch (Exception e) {
                // the next candidate
            }
        }
        return null;
    }

    /**
     * SHA-1 with RSA over the whole JAR with the signer's key: reason 8 when the signature
     * text is not Base64, 9 when it does not verify (or the key is longer than
     * X509Certificate.LONGEST_KEY or its exponent out of X509Certificate.rsaExponentUsable's
     * bounds, which is refused before any computing).
     */
    public static void verifyJarSignature(InputStream jar, String signatureText,
                                          X509Certificate signer) throws IOException {
        byte[] signature;
        try {
            signature = PemBase64.decode(signatureText);
        } catch (IOException e) {
            throw new InvalidJadException(InvalidJadException.CORRUPT_SIGNATURE);
        }
        if (signer.getPublicKey().getKeySize() > X509Certificate.LONGEST_KEY
                || !X509Certificate.rsaExponentUsable(signer.getPublicKey())) {
            throw new InvalidJadException(InvalidJadException.INVALID_SIGNATURE);
        }
        boolean good;
        try {
            Signature check = SecurityProvider.getInstance().getSignature(
                "SHA1withRSA", SecurityProvider.SIGNATURE_VERIFY, signer.getPublicKey(), null);
            byte[] block = new byte[1024];
            int n;
            while ((n = jar.read(block, 0, block.length)) > 0) {
                check.update(block, 0, n);
            }
            good = check.verify(signature);
        } catch (com.vorx.crypto.CryptoException e) {
            good = false;
        }
        if (!good) {
            throw new InvalidJadException(InvalidJadException.INVALID_SIGNATURE);
        }
    }
}
