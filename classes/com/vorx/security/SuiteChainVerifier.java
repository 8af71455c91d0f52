package com.vorx.security;

/** The verifier of suite signatures: its trusted table stays empty, its links are checked. */
public class SuiteChainVerifier extends ChainVerifier {
}
