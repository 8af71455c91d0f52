package com.vorx.security;

import com.vorx.crypto.X509Certificate;

/** What the verification of a signed suite's certificate chain found, for the installer. */
public final class SignerRecord {
    /** The subject of the root found; cleared at the start of every chain. */
    public final StringBuffer rootSubjects = new StringBuffer();
    /** A line for every chain that found no trusted root. */
    public final StringBuffer errors = new StringBuffer();
    public X509Certificate signer;
    public String signerSubject;
    public String signerIssuer;
    public String signerSerialNumber;
    public String rootSubject;
    public String domain;
    public String rootFingerprint;
    public String rootKeyHash;
    public String signingInfo;
}
