package com.vorx.tls;

import com.vorx.crypto.BigInt;
import com.vorx.crypto.Cipher;
import com.vorx.crypto.CryptoBag;
import com.vorx.crypto.CryptoUtil;
import com.vorx.crypto.MessageDigest;
import com.vorx.crypto.SecurityProvider;
import com.vorx.crypto.Signature;
import com.vorx.crypto.X500Name;
import com.vorx.crypto.X509Certificate;
import com.vorx.crypto.X509Extension;
import com.vorx.crypto.security.PublicKey;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.util.Vector;
import javax.microedition.pki.CertificateException;

/**
 * The client side of the SSL 3.0 / TLS 1.0 handshake, with its key schedule: a full
 * handshake (RSA or Diffie-Hellman key exchange), resumption of a cached session, and the
 * renegotiation a server asks for. Every message the client sends goes out in a record of
 * its own.
 */
final class SslHandshakeState {
    static final int INITIAL = 1;
    static final int RENEGOTIATION = 3;

    private static final int HELLO_REQUEST = 0;
    private static final int CLIENT_HELLO = 1;
    private static final int SERVER_HELLO = 2;
    private static final int CERTIFICATE = 11;
    private static final int SERVER_KEY_EXCHANGE = 12;
    private static final int CERTIFICATE_REQUEST = 13;
    private static final int SERVER_HELLO_DONE = 14;
    private static final int CLIENT_KEY_EXCHANGE = 16;
    private static final int FINISHED = 20;

    private static final int KX_RSA = 1;
    private static final int KX_DHE = 2;
    private static final int KX_DH = 3;
    private static final int AUTH_ANONYMOUS = 1;
    private static final int AUTH_RSA = 2;
    private static final int AUTH_DSS = 3;
    private static final int AUTH_DH_CERTIFICATE = 4;

    private static final int SERVER_FINISHED = 1;
    private static final int CLIENT_FINISHED = 2;

    private static final int MAX_EARLY_RECORDS = 7;
    /** The largest handshake message taken, joined from as many records as it spans. */
    private static final int LONGEST_MESSAGE = 65536;
    /** RSA server keys below this many bits are refused. */
    private static final int SHORTEST_SERVER_KEY = 1024;
    /** keyUsage bits as the extension's parameter holds them. */
    private static final int KEY_ENCIPHERMENT = 0x2000;

    private static final byte[] CLIENT_SENDER = { 0x43, 0x4C, 0x4E, 0x54 };
    private static final byte[] SERVER_SENDER = { 0x53, 0x52, 0x56, 0x52 };

    private final SslTransport transport;
    private final SslRecordInputBuffer reader;
    private final SslOutputStream writer;
    private final SSLContext context;
    private final MessageDigest md5;
    private final MessageDigest sha;
    private final MessageDigest md5Scratch;
    private final MessageDigest shaScratch;

    private boolean resuming;
    private CryptoBag exchangeKey;
    private SslSession session;
    private int version;
    private CipherSuite suite;
    private String keyExchange;
    private Cipher readCipher;
    private Cipher writeCipher;
    private SslRecordMac readMac;
    private SslRecordMac writeMac;
    private byte[] clientRandom;
    private byte[] serverRandom;
    private byte[] masterSecret;
    private int certificates;
    private int serverKeyExchanges;
    private int certificateRequests;
    private int keyExchangeKind;
    private int authentication;
    private ByteArrayOutputStream earlyData;
    /** The read position where the current handshake message ends. */
    private int messageEnd;
    /** This run is a renegotiation: the server's certificate must keep its identity. */
    private boolean renegotiating;

    SslHandshakeState(SslTransport transport, SslRecordInputBuffer reader, SslOutputStream writer,
                      SSLContext context) {
        this.transport = transport;
        this.reader = reader;
        this.writer = writer;
        this.context = context;
        try {
            SecurityProvider provider = SecurityProvider.getInstance();
            md5 = provider.getMessageDigest("MD5");
            sha = provider.getMessageDigest("SHA");
            md5Scratch = provider.getMessageDigest("MD5");
            shaScratch = provider.getMessageDigest("SHA");
        } catch (Exception e) {
            throw new RuntimeException("No implementation for SHA or MD5: " + e.toString());
        }
    }

    SslSession getSession() {
        return session;
    }

    /** Runs one handshake to its end: mode INITIAL, or a renegotiation the server asked for. */
    void run(int mode) throws IOException {
        md5.reset();
        sha.reset();
        certificates = 0;
        serverKeyExchanges = 0;
        certificateRequests = 0;
        earlyData = new ByteArrayOutputStream(32);
        renegotiating = mode != INITIAL;
        int state = 1;
        while (state != 0) {
            switch (state) {
            case 1:
                sendClientHello();
                state = mode == INITIAL ? 2 : 13;
                break;
            case 13:
                state = awaitServerHello();
                break;
            case 2: {
                int type = readHandshakeType();
                if (type != SERVER_HELLO) {
                    unexpected("read1", type);
                }
                state = receiveServerHello();
                break;
            }
            case 3: {
                int type = readHandshakeType();
                if (type == CERTIFICATE) {
                    receiveCertificate();
                    state = 4;
                } else if (type == SERVER_KEY_EXCHANGE) {
                    receiveServerKeyExchange();
                    state = 5;
                } else {
                    unexpected("read2", type);
                }
                break;
            }
            case 4: {
                int type = readHandshakeType();
                if (type == SERVER_HELLO_DONE) {
                    receiveServerHelloDone();
                    state = 7;
                } else if (type == SERVER_KEY_EXCHANGE) {
                    receiveServerKeyExchange();
                    state = 5;
                } else if (type == CERTIFICATE_REQUEST) {
                    receiveCertificateRequest();
                    state = 6;
                } else {
                    unexpected("read3", type);
                }
                break;
            }
            case 5: {
                int type = readHandshakeType();
                if (type == SERVER_HELLO_DONE) {
                    receiveServerHelloDone();
                    state = 7;
                } else if (type == CERTIFICATE_REQUEST) {
                    receiveCertificateRequest();
                    state = 6;
                } else {
                    unexpected("read4", type);
                }
                break;
            }
            case 6: {
                int type = readHandshakeType();
                if (type != SERVER_HELLO_DONE) {
                    unexpected("read5", type);
                }
                receiveServerHelloDone();
                state = 7;
                break;
            }
            case 7:
                sendClientKeyExchange();
                sendChangeCipherSpecAndFinished();
                state = 9;
                break;
            case 9:
                receiveChangeCipherSpecAndFinished();
                state = 12;
                break;
            case 10:
                receiveChangeCipherSpecAndFinished();
                state = 11;
                break;
            case 11:
                sendChangeCipherSpecAndFinished();
                state = 12;
                break;
            case 12:
                finishHandshake();
                state = 0;
                break;
            default:
                throw new SslException("State error: " + state);
            }
        }
        if (earlyData.size() > 0) {
            reader.setContent(earlyData.toByteArray());
        }
    }

    private void unexpected(String where, int type) throws IOException {
        writer.sendAlert(SslAlert.FATAL, SslAlert.UNEXPECTED_MESSAGE);
        throw new SslException(where + ": Unexpected handshake message " + type);
    }

    /**
     * The type of the next handshake message, from the current record or the next one; a
     * message that goes on in the records after is joined from them first.
     */
    int readHandshakeType() throws IOException {
        if (reader.available() == 0) {
            int type = reader.readRecord();
            if (type != SslRecordInputBuffer.HANDSHAKE) {
                unexpectedRecord(type);
            }
        }
        return startMessage();
    }

    /** Reads the type of the message at the read position, joining it whole first. */
    private int startMessage() throws IOException {
        if (reader.available() < 4 || reader.available() < 4 + reader.peekMessageLength()) {
            joinFragments();
        }
        int length = reader.peekMessageLength();
        int type = reader.readByte();
        messageEnd = reader.position() + 3 + length;
        return type;
    }

    /** Collects the current message from the following handshake records. */
    private void joinFragments() throws IOException {
        ByteArrayOutputStream message = new ByteArrayOutputStream(1024);
        reader.drainTo(message);
        int needed = 4;
        while (true) {
            if (message.size() >= 4) {
                byte[] head = message.toByteArray();
                needed = 4 + (((head[1] & 0xFF) << 16) | ((head[2] & 0xFF) << 8)
                              | (head[3] & 0xFF));
                if (needed > LONGEST_MESSAGE) {
                    writer.sendAlert(SslAlert.FATAL, SslAlert.DECODE_ERROR);
                    throw new SslException("Handshake message too long: " + (needed - 4));
                }
            }
            if (message.size() >= needed) {
                break;
            }
            int type = reader.readRecord();
            if (type != SslRecordInputBuffer.HANDSHAKE) {
                unexpectedRecord(type);
            }
            reader.drainTo(message);
        }
        reader.setContent(message.toByteArray());
    }

    /**
     * The current message must end where its length says; with trailing, bytes left before
     * that (extensions this client never asked for) are skipped.
     */
    private void endMessage(boolean trailing) throws IOException {
        int at = reader.position();
        if (at > messageEnd || at < messageEnd && !trailing) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.DECODE_ERROR);
            throw new SslException("Handshake message length mismatch");
        }
        reader.skip(messageEnd - at);
    }

    /** A record the handshake did not expect: a peer's alert, or a fatal unexpected_message. */
    void unexpectedRecord(int type) throws IOException {
        if (type == SslRecordInputBuffer.ALERT) {
            SslAlert alert = SslAlert.read(reader);
            throw new SslException("Peer send alert: " + alert, alert);
        }
        writer.sendAlert(SslAlert.FATAL, SslAlert.UNEXPECTED_MESSAGE);
        throw new SslException("Received unexpected message during handshake: "
                               + SslUtil.contentTypeName(type));
    }

    /** Renegotiation: application records may come before the server_hello. */
    private int awaitServerHello() throws IOException {
        int early = 0;
        byte[] chunk = new byte[1024];
        while (true) {
            int type = reader.readRecord();
            if (type == SslRecordInputBuffer.HANDSHAKE) {
                int message = startMessage();
                if (message == SERVER_HELLO) {
                    return receiveServerHello();
                }
                if (message == HELLO_REQUEST) {
                    reader.read24();
                    return 2;
                }
                unexpected("read1r", message);
            } else if (type == SslRecordInputBuffer.APPLICATION_DATA) {
                if (++early > MAX_EARLY_RECORDS) {
                    throw new SslException("Server does not start renegotiating process");
                }
                int n;
                while ((n = reader.read(chunk, 0, chunk.length)) > 0) {
                    earlyData.write(chunk, 0, n);
                }
            } else {
                unexpectedRecord(type);
            }
        }
    }

    private void sendClientHello() throws IOException {
        int low = SSLContext.LOW_VERSION;
        int high = SSLContext.HIGH_VERSION;
        resuming = false;
        if (session != null && session.valid) {
            low = high = session.version;
            resuming = !session.id.isEmpty();
        } else {
            int previous = session != null ? session.version : high;
            SslSession cached = context.getSessionCache().get(transport.getPeerKey(),
                                                               System.currentTimeMillis());
            if (cached == null) {
                session = new SslSession(previous, System.currentTimeMillis());
            } else {
                session = cached;
                resuming = !cached.id.isEmpty();
                low = high = cached.version;
            }
        }
        writer.setVersion(low == 0x0300 && high == 0x0301 ? high : low);
        clientRandom = new byte[32];
        context.getRandom().nextBytes(clientRandom);
        CipherSuiteList suites = context.getEnabledCipherSuites();
        writer.writeByte(CLIENT_HELLO);
        writer.write24(39 + session.id.length() + 2 * suites.size());
        writer.writeShort(session.version);
        writer.write(clientRandom, 0, 32);
        session.id.writeTo(writer);
        suites.writeTo(writer);
        writer.writeByte(1);
        writer.writeByte(0);
        writer.hashHandshake(md5, sha);
        writer.flushType(SslRecordInputBuffer.HANDSHAKE);
    }

    private int receiveServerHello() throws IOException {
        reader.read24();
        int selected = reader.readShort();
        version = selected;
        writer.setVersion(selected);
        if (selected < SSLContext.LOW_VERSION || selected > SSLContext.HIGH_VERSION) {
            if (selected > SSLContext.HIGH_VERSION) {
                writer.sendAlert(SslAlert.FATAL, SslAlert.PROTOCOL_VERSION);
            }
            throw new SslException("Server selected SSL version " + SslUtil.versionString(selected)
                                   + " not enabled or not valid!");
        }
        serverRandom = new byte[32];
        reader.readFully(serverRandom, 0, 32);
        SessionId id = SessionId.read(reader);
        CipherSuite chosen = CipherSuite.forId(reader.readShort());
        if (reader.readByte() != 0) {
            throw new SslException("Server did not select NULL compression");
        }
        if (resuming && !id.equals(session.id)) {
            resuming = false;
        }
        int next;
        if (resuming) {
            if (selected != session.version) {
                writer.sendAlert(SslAlert.FATAL, SslAlert.HANDSHAKE_FAILURE);
                throw new SslException(
                    "Server tried to resume a session with a different protocol version!");
            }
            suite = session.suite;
            masterSecret = session.masterSecret;
            setKinds();
            deriveKeys();
            next = 10;
        } else {
            if (session.isFresh()) {
                session.version = selected;
            } else {
                session.valid = false;
                session = new SslSession(selected, System.currentTimeMillis());
            }
            session.suite = chosen;
            suite = chosen;
            if (!context.getEnabledCipherSuites().contains(chosen)) {
                writer.sendAlert(SslAlert.FATAL, SslAlert.HANDSHAKE_FAILURE);
                throw new SslException("Server selected a not enabled cipher suite?!");
            }
            setKinds();
            next = 3;
        }
        session.id = id;
        endMessage(true);
        reader.hashHandshake(md5, sha);
        return next;
    }

    private void setKinds() throws IOException {
        keyExchange = suite.keyExchangeName();
        if (keyExchange.startsWith("RSA")) {
            keyExchangeKind = KX_RSA;
            authentication = AUTH_RSA;
        } else if (keyExchange.startsWith("DHE_RSA")) {
            keyExchangeKind = KX_DHE;
            authentication = AUTH_RSA;
        } else if (keyExchange.startsWith("DHE_DSS")) {
            keyExchangeKind = KX_DHE;
            authentication = AUTH_DSS;
        } else if (keyExchange.startsWith("DH_anon")) {
            keyExchangeKind = KX_DHE;
            authentication = AUTH_ANONYMOUS;
        } else if (keyExchange.startsWith("DH_RSA") || keyExchange.startsWith("DH_DSS")) {
            keyExchangeKind = KX_DH;
            authentication = AUTH_DH_CERTIFICATE;
        } else {
            writer.sendAlert(SslAlert.FATAL, SslAlert.INTERNAL_ERROR);
            throw new SslException("Unsupported key exchange algorithm: " + keyExchange);
        }
    }

    private void receiveCertificate() throws IOException {
        certificates++;
        reader.read24();
        int remaining = reader.read24();
        if (remaining != messageEnd - reader.position()) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.DECODE_ERROR);
            throw new SslException("Certificate list length mismatch");
        }
        Vector chain = new Vector();
        X509Certificate last = null;
        while (remaining > 0) {
            if (remaining < 3 || 3 + reader.peekLength24() > remaining) {
                writer.sendAlert(SslAlert.FATAL, SslAlert.DECODE_ERROR);
                throw new SslException("Certificate length mismatch");
            }
            try {
                byte[] der = reader.readOpaque24();
                remaining -= 3 + der.length;
                last = new X509Certificate(der);
            } catch (Exception e) {
                writer.sendAlert(SslAlert.FATAL, SslAlert.CERTIFICATE_UNKNOWN);
                throw new CertificateException("Error decoding Certificate: " + e.toString(), last,
                                               CertificateException.VERIFICATION_FAILED);
            }
            chain.addElement(last);
        }
        if (chain.isEmpty()) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.BAD_CERTIFICATE);
            throw new CertificateException("Server sends empty certificate chain!", null,
                                           CertificateException.BROKEN_CHAIN);
        }
        X509Certificate[] certs = new X509Certificate[chain.size()];
        chain.copyInto(certs);
        transport.setPeerChain(certs);
        checkServerCertificate(certs[0]);
        exchangeKey = certs[0].getPublicKey();
        try {
            context.getTrustAnchors().verifyChain(certs, transport.getServerName());
        } catch (CertificateException e) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.BAD_CERTIFICATE);
            throw new CertificateException("Server certificate rejected by ChainVerifier: "
                                           + e.getMessage(), certs[certs.length - 1],
                                           e.getReason());
        }
        if (renegotiating) {
            try {
                transport.checkRenegotiatedServer(certs[0]);
            } catch (CertificateException e) {
                writer.sendAlert(SslAlert.FATAL, SslAlert.BAD_CERTIFICATE);
                throw e;
            }
        }
        session.peerChain = certs;
        reader.hashHandshake(md5, sha);
    }

    /**
     * What the server's own certificate must allow before its key is used: an RSA key of
     * SHORTEST_SERVER_KEY to X509Certificate.LONGEST_KEY bits with an exponent
     * X509Certificate.rsaExponentUsable accepts, the server purpose when it
     * names purposes, and the use the key exchange makes of the key when it states key usage
     * (keyEncipherment for RSA, digitalSignature for signed Diffie-Hellman parameters).
     */
    private void checkServerCertificate(X509Certificate certificate) throws IOException {
        PublicKey key = certificate.getPublicKey();
        if (key.getType() == CryptoBag.RSA_PUBLIC) {
            int bits = key.getKeySize();
            if (bits < SHORTEST_SERVER_KEY || bits > X509Certificate.LONGEST_KEY) {
                writer.sendAlert(SslAlert.FATAL, SslAlert.BAD_CERTIFICATE);
                throw new CertificateException("Server key of " + bits + " bits refused",
                                               certificate,
                                               CertificateException.VERIFICATION_FAILED);
            }
            if (!X509Certificate.rsaExponentUsable(key)) {
                writer.sendAlert(SslAlert.FATAL, SslAlert.BAD_CERTIFICATE);
                throw new CertificateException("Server key exponent refused", certificate,
                                               CertificateException.VERIFICATION_FAILED);
            }
        }
        int purposes = certificate.getPurposeMask();
        if (purposes != -1 && (purposes & X509Certificate.PURPOSE_SERVER_AUTH) == 0) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.BAD_CERTIFICATE);
            throw new CertificateException("Certificate not for servers", certificate,
                                           CertificateException.INAPPROPRIATE_KEY_USAGE);
        }
        X509Extension usage = certificate.getExtension("2.5.29.15");
        if (usage == null) {
            return;
        }
        int bits = ((Integer) usage.getParameter(X509Extension.KEY_USAGE_BITS)).intValue();
        int needed = keyExchange.equals("RSA") ? KEY_ENCIPHERMENT
            : keyExchangeKind == KX_DHE ? X509Extension.DIGITAL_SIGNATURE : 0;
        if ((bits & needed) != needed) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.BAD_CERTIFICATE);
            throw new CertificateException("Certificate key usage does not allow " + keyExchange,
                                           certificate,
                                           CertificateException.INAPPROPRIATE_KEY_USAGE);
        }
    }

    private void receiveServerKeyExchange() throws IOException {
        serverKeyExchanges++;
        if (keyExchangeKind == KX_DH) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.UNEXPECTED_MESSAGE);
            throw new SslException(
                "Diffie-Hellman key exchange error. Server sends ServerKeyExchange message.");
        }
        if (keyExchange.equals("RSA")) {
            // Only export suites take a temporary RSA key: elsewhere the certificate's key
            // encrypts the pre-master secret.
            writer.sendAlert(SslAlert.FATAL, SslAlert.UNEXPECTED_MESSAGE);
            throw new SslException("Server sends ServerKeyExchange in a non-export RSA suite");
        }
        reader.read24();
        int start = reader.position();
        CryptoBag key;
        BigInt modulus;
        if (keyExchangeKind == KX_RSA) {
            modulus = new BigInt(1, reader.readOpaque16());
            BigInt exponent = new BigInt(1, reader.readOpaque16());
            key = PublicKey.newRsaKey(modulus, exponent);
        } else {
            modulus = new BigInt(1, reader.readOpaque16());
            BigInt g = new BigInt(1, reader.readOpaque16());
            BigInt ys = new BigInt(1, reader.readOpaque16());
            key = PublicKey.newDhKey(ys, CryptoBag.newDhParameters(modulus, g));
        }
        if (modulus.bitLength() > X509Certificate.LONGEST_KEY) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.ILLEGAL_PARAMETER);
            throw new SslException("ServerKeyExchange key of " + modulus.bitLength()
                                   + " bits refused");
        }
        if (keyExchangeKind == KX_RSA && !X509Certificate.rsaExponentUsable(key)) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.ILLEGAL_PARAMETER);
            throw new SslException("ServerKeyExchange key exponent refused");
        }
        byte[] parameters = reader.bytesFrom(start);
        if (authentication != AUTH_ANONYMOUS) {
            byte[] signature = reader.readOpaque16();
            if (exchangeKey == null) {
                writer.sendAlert(SslAlert.FATAL, SslAlert.HANDSHAKE_FAILURE);
                throw new SslException("Server didn't send his Certificate.");
            }
            try {
                checkParameterSignature(parameters, signature);
            } catch (Exception e) {
                writer.sendAlert(SslAlert.FATAL, SslAlert.DECRYPT_ERROR);
                throw new SslException("ServerKeyExchange signature error: " + e.getMessage());
            }
        }
        endMessage(false);
        exchangeKey = key;
        reader.hashHandshake(md5, sha);
    }

    private void checkParameterSignature(byte[] parameters, byte[] signature) throws Exception {
        SecurityProvider provider = SecurityProvider.getInstance();
        boolean good;
        if (authentication == AUTH_RSA) {
            Cipher rsa = provider.getCipher("RSA/ECB/PKCS1Padding/Verify",
                                            SecurityProvider.CIPHER_DECRYPT, exchangeKey, null,
                                            null);
            byte[] recovered = rsa.doFinal(signature);
            md5Scratch.reset();
            shaScratch.reset();
            byte[] expected = CryptoUtil.concat(signedDigest(md5Scratch, parameters),
                                                signedDigest(shaScratch, parameters));
            good = CryptoUtil.equalArrays(recovered, expected);
        } else {
            Signature dss = provider.getSignature("SHA1withDSA", SecurityProvider.SIGNATURE_VERIFY,
                                                  exchangeKey, null);
            dss.update(clientRandom);
            dss.update(serverRandom);
            dss.update(parameters);
            good = dss.verify(signature);
        }
        if (!good) {
            throw new SslException("Signature verification error!");
        }
    }

    private byte[] signedDigest(MessageDigest digest, byte[] parameters) {
        digest.update(clientRandom);
        digest.update(serverRandom);
        digest.update(parameters);
        return digest.digest();
    }

    private void receiveCertificateRequest() throws IOException {
        certificateRequests++;
        reader.read24();
        reader.readOpaque8();
        int remaining = reader.readShort();
        while (remaining > 0) {
            byte[] der = reader.readOpaque16();
            remaining -= 2 + der.length;
            try {
                X500Name.fromDer(der);
            } catch (Exception e) {
                throw new SslException("SecurityProvider error parsing principal: " + e.toString());
            }
        }
        endMessage(false);
        reader.hashHandshake(md5, sha);
    }

    private void receiveServerHelloDone() throws IOException {
        reader.read24();
        endMessage(false);
        reader.hashHandshake(md5, sha);
        if (authentication != AUTH_ANONYMOUS && certificates == 0) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.HANDSHAKE_FAILURE);
            throw new SslException("Server did not send certificate message");
        }
        if (keyExchangeKind == KX_DHE && serverKeyExchanges == 0) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.HANDSHAKE_FAILURE);
            throw new SslException("Server did not send server key exchange message");
        }
        if (authentication == AUTH_ANONYMOUS && certificateRequests > 0) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.HANDSHAKE_FAILURE);
            throw new SslException("An anonymous server requested a client certificate.");
        }
    }

    private void sendClientKeyExchange() throws IOException {
        if (certificateRequests > 0) {
            if (version < 0x0301) {
                writer.sendAlert(SslAlert.WARNING, SslAlert.NO_CERTIFICATE);
            } else {
                writer.writeByte(CERTIFICATE);
                writer.write24(3);
                writer.write24(0);
                writer.hashHandshake(md5, sha);
                writer.flushType(SslRecordInputBuffer.HANDSHAKE);
            }
        }
        byte[] preMaster;
        writer.writeByte(CLIENT_KEY_EXCHANGE);
        if (keyExchangeKind == KX_RSA) {
            preMaster = new byte[48];
            context.getRandom().nextBytes(preMaster);
            preMaster[0] = (byte) (version >> 8);
            preMaster[1] = (byte) version;
            byte[] encrypted;
            try {
                Cipher rsa = SecurityProvider.getInstance().getCipher(
                    "RSA/ECB/PKCS1Padding/Encrypt", SecurityProvider.CIPHER_ENCRYPT, exchangeKey,
                    null, context.getRandom());
                encrypted = rsa.doFinal(preMaster);
            } catch (Exception e) {
                throw new SslException("Unable to encrypt preMasterSecret: " + e.toString());
            }
            if (version >= 0x0301) {
                writer.write24(encrypted.length + 2);
                writer.writeOpaque16(encrypted);
            } else {
                writer.write24(encrypted.length);
                writer.write(encrypted, 0, encrypted.length);
            }
        } else {
            BigInt ys = exchangeKey.getBigInt(CryptoBag.DH_Y);
            CryptoBag parameters = exchangeKey.getBag(CryptoBag.DH_PARAMS);
            BigInt p = parameters.getBigInt(CryptoBag.DH_P);
            BigInt g = parameters.getBigInt(CryptoBag.DH_G);
            BigInt x = BigInt.initRandom(300, context.getRandom());
            preMaster = ys.modPow(x, p).toByteArray(false);
            byte[] yc = g.modPow(x, p).toByteArray(false);
            writer.write24(yc.length + 2);
            writer.writeOpaque16(yc);
        }
        computeMasterSecret(preMaster);
        SslUtil.wipe(preMaster);
        deriveKeys();
        writer.hashHandshake(md5, sha);
        writer.flushType(SslRecordInputBuffer.HANDSHAKE);
    }

    private void sendChangeCipherSpecAndFinished() throws IOException {
        writer.writeByte(1);
        writer.flushType(SslRecordInputBuffer.CHANGE_CIPHER_SPEC);
        writer.setCipherState(writeCipher, writeMac, suite.cipherKind());
        byte[] verify = handshakeHash(CLIENT_FINISHED);
        writer.writeByte(FINISHED);
        writer.writeOpaque24(verify);
        writer.hashHandshake(md5, sha);
        writer.flushType(SslRecordInputBuffer.HANDSHAKE);
    }

    private void receiveChangeCipherSpecAndFinished() throws IOException {
        int type = reader.readRecord();
        if (type != SslRecordInputBuffer.CHANGE_CIPHER_SPEC) {
            unexpectedRecord(type);
        }
        if (reader.readByte() != 1) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.ILLEGAL_PARAMETER);
            throw new SslException("Invalid change cipher spec message!");
        }
        reader.setCipherState(readCipher, readMac, suite.cipherKind());
        int message = readHandshakeType();
        if (message != FINISHED) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.UNEXPECTED_MESSAGE);
            throw new SslException("Unexpected handshake message: " + message);
        }
        byte[] expected = handshakeHash(SERVER_FINISHED);
        if (!CryptoUtil.equalArrays(expected, reader.readOpaque24())) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.DECRYPT_ERROR);
            throw new SslException("Bad hash in Finished message.");
        }
        endMessage(false);
        reader.hashHandshake(md5, sha);
    }

    private void finishHandshake() {
        if (!keyExchange.equals("NULL") && !session.id.isEmpty()) {
            context.getSessionCache().put(transport.getPeerKey(), session,
                                          System.currentTimeMillis());
        }
        transport.setSession(session);
    }

    // The key schedule.

    void computeMasterSecret(byte[] preMaster) {
        byte[] randoms = CryptoUtil.concat(clientRandom, serverRandom);
        if (version >= 0x0301) {
            masterSecret = SslUtil.prf(preMaster, ascii("master secret"), randoms, 48);
        } else {
            masterSecret = ssl3Block(preMaster, randoms, 48);
        }
        session.masterSecret = masterSecret;
    }

    /** MD5(secret ‖ SHA-1(salt i ‖ secret ‖ randoms)) for i = 1, 2, ... */
    private byte[] ssl3Block(byte[] secret, byte[] randoms, int length) {
        byte[] out = new byte[(length + 15) / 16 * 16];
        for (int i = 1; (i - 1) * 16 < length; i++) {
            shaScratch.reset();
            shaScratch.update(sslSalt(i));
            shaScratch.update(secret);
            shaScratch.update(randoms);
            byte[] inner = shaScratch.digest();
            md5Scratch.reset();
            md5Scratch.update(secret);
            md5Scratch.update(inner);
            md5Scratch.digestInto(out, (i - 1) * 16);
        }
        if (out.length == length) {
            return out;
        }
        byte[] cut = new byte[length];
        System.arraycopy(out, 0, cut, 0, length);
        return cut;
    }

    /** i bytes of 0x40 + i: "A", "BB", "CCC" ... */
    static byte[] sslSalt(int i) {
        byte[] salt = new byte[i];
        for (int k = 0; k < i; k++) {
            salt[k] = (byte) (0x40 + i);
        }
        return salt;
    }

    void deriveKeys() {
        int macLength = suite.macLength();
        int k = suite.getKeyMaterialLength();
        int e = suite.getExpandedKeyLength();
        int v = suite.getIvLength();
        boolean weak = suite.isWeak();
        int n = 2 * (macLength + k) + (weak ? 0 : 2 * v);
        byte[] block = version >= 0x0301
            ? SslUtil.prf(masterSecret, ascii("key expansion"),
                          CryptoUtil.concat(serverRandom, clientRandom), n)
            : ssl3Block(masterSecret, CryptoUtil.concat(serverRandom, clientRandom), n);
        int at = 0;
        byte[] clientMac = slice(block, at, macLength);
        byte[] serverMac = slice(block, at += macLength, macLength);
        byte[] clientKey = slice(block, at += macLength, k);
        byte[] serverKey = slice(block, at += k, k);
        at += k;
        byte[] clientIv = new byte[v];
        byte[] serverIv = new byte[v];
        if (!weak && v > 0) {
            clientIv = slice(block, at, v);
            serverIv = slice(block, at + v, v);
        }
        SslUtil.wipe(block);
        if (weak) {
            byte[] cs = CryptoUtil.concat(clientRandom, serverRandom);
            byte[] sc = CryptoUtil.concat(serverRandom, clientRandom);
            if (version >= 0x0301) {
                clientKey = SslUtil.prf(clientKey, ascii("client write key"), cs, e);
                serverKey = SslUtil.prf(serverKey, ascii("server write key"), cs, e);
                if (v > 0) {
                    byte[] ivs = SslUtil.prf(new byte[0], ascii("IV block"), cs, 2 * v);
                    clientIv = slice(ivs, 0, v);
                    serverIv = slice(ivs, v, v);
                }
            } else {
                clientKey = slice(md5Of(clientKey, cs), 0, e);
                serverKey = slice(md5Of(serverKey, sc), 0, e);
                if (v > 0) {
                    clientIv = slice(md5Of(new byte[0], cs), 0, v);
                    serverIv = slice(md5Of(new byte[0], sc), 0, v);
                }
            }
        }
        String transformation = suite.getTransformation();
        try {
            readMac = recordMac(serverMac);
            writeMac = recordMac(clientMac);
            if (transformation.equals("NULL")) {
                readCipher = null;
                writeCipher = null;
            } else {
                readCipher = cipher(SecurityProvider.CIPHER_DECRYPT, serverKey, serverIv);
                writeCipher = cipher(SecurityProvider.CIPHER_ENCRYPT, clientKey, clientIv);
            }
        } catch (Exception x) {
            throw new RuntimeException("Unable to create cipher " + transformation + ": "
                                       + x.getMessage());
        }
    }

    private Cipher cipher(int mode, byte[] key, byte[] iv) throws Exception {
        return SecurityProvider.getInstance().getCipher(
            suite.getTransformation(), mode, CryptoBag.newSecretKey(key),
            iv.length > 0 ? CryptoBag.newIvParameter(iv) : null, null);
    }

    private SslRecordMac recordMac(byte[] secret) throws Exception {
        String name = suite.macName();
        SecurityProvider provider = SecurityProvider.getInstance();
        if (version >= 0x0301) {
            String hmac = name.equals("MD5") ? "HmacMD5" : name.equals("SHA") ? "HmacSHA1" : null;
            if (hmac == null) {
                throw new RuntimeException("Unsupported TLS MAC algorithm: " + name);
            }
            return new SslRecordMac(provider.getMac(hmac, CryptoBag.newSecretKey(secret)), version);
        }
        if (!name.equals("MD5") && !name.equals("SHA")) {
            throw new RuntimeException("Unsupported SSL MAC algorithm: " + name);
        }
        return new SslRecordMac(provider.getMessageDigest(name), secret,
                                name.equals("MD5") ? 48 : 40);
    }

    private byte[] md5Of(byte[] a, byte[] b) {
        md5Scratch.reset();
        md5Scratch.update(a);
        md5Scratch.update(b);
        return md5Scratch.digest();
    }

    private static byte[] slice(byte[] from, int offset, int length) {
        byte[] out = new byte[length];
        System.arraycopy(from, offset, out, 0, length);
        return out;
    }

    static byte[] ascii(String text) {
        byte[] out = new byte[text.length()];
        for (int i = 0; i < out.length; i++) {
            out[i] = (byte) text.charAt(i);
        }
        return out;
    }

    /**
     * Kind 1: the server's Finished verify data; 2: the client's; 3: the MD5 and SHA-1
     * certificate-verify hash; 4: its SHA-1 part. The running digests go on unchanged.
     */
    byte[] handshakeHash(int kind) {
        MessageDigest m = md5.copy();
        MessageDigest s = sha.copy();
        if (version >= 0x0301) {
            byte[] md5Part = m.digest();
            byte[] shaPart = s.digest();
            if (kind == 4) {
                return shaPart;
            }
            byte[] h = CryptoUtil.concat(md5Part, shaPart);
            if (kind == 3) {
                return h;
            }
            return SslUtil.prf(masterSecret,
                               ascii(kind == SERVER_FINISHED ? "server finished" : "client finished"),
                               h, 12);
        }
        if (kind == SERVER_FINISHED || kind == CLIENT_FINISHED) {
            byte[] sender = kind == SERVER_FINISHED ? SERVER_SENDER : CLIENT_SENDER;
            m.update(sender);
            s.update(sender);
        }
        byte[] shaOuter = ssl3Finish(s, 40);
        if (kind == 4) {
            return shaOuter;
        }
        return CryptoUtil.concat(ssl3Finish(m, 48), shaOuter);
    }

    /** H(master ‖ pad2 ‖ H(messages ‖ master ‖ pad1)) over the copied digest. */
    private byte[] ssl3Finish(MessageDigest d, int padLength) {
        byte[] pad = new byte[padLength];
        fill(pad, 0x36);
        d.update(masterSecret);
        d.update(pad);
        byte[] inner = d.digest();
        fill(pad, 0x5c);
        d.update(masterSecret);
        d.update(pad);
        d.update(inner);
        return d.digest();
    }

    private static void fill(byte[] a, int v) {
        for (int i = 0; i < a.length; i++) {
            a[i] = (byte) v;
        }
    }
}
