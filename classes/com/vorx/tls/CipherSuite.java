package com.vorx.tls;

import com.vorx.crypto.SecurityProvider;
import java.util.Hashtable;

/**
 * An SSL 3.0 / TLS 1.0 cipher suite with what the key schedule and the record layer need,
 * and the registry of the suites this client knows.
 */
public final class CipherSuite {
    static final int NO_LIMIT = 10000;
    static final int NEVER_OFFERED = 3;
    static final int SUPPORTED = 4;
    static final int OFFERED = 5;

    private static final Hashtable BY_ID = new Hashtable(16);
    static final CipherSuiteList ALL = new CipherSuiteList(CipherSuiteList.EMPTY);
    static final CipherSuiteList SUPPORTED_LIST = new CipherSuiteList(CipherSuiteList.EMPTY);
    static final CipherSuiteList DEFAULT_LIST = new CipherSuiteList(CipherSuiteList.EMPTY);

    private static final String RC4 = "RC4/ECB/NoPadding";
    private static final String RC2 = "RC2/CBC/NoPadding";
    private static final String IDEA = "IDEA/CBC/NoPadding";
    private static final String DES = "DES/CBC/NoPadding";
    private static final String DES3 = "DESede/CBC/NoPadding";
    private static final String AES = "AES/CBC/NoPadding";
    private static final String NULL = "NULL";

    /** The suite new sessions start with. */
    public static final CipherSuite NULL_WITH_NULL_NULL =
        register(0x0000, "SSL_NULL_WITH_NULL_NULL", NULL, 0, 0, 0, 512, NEVER_OFFERED);

    static {
        register(0x0001, "SSL_RSA_WITH_NULL_MD5", NULL, 0, 0, 0, NO_LIMIT, SUPPORTED);
        register(0x0002, "SSL_RSA_WITH_NULL_SHA", NULL, 0, 0, 0, NO_LIMIT, SUPPORTED);
        register(0x0003, "SSL_RSA_EXPORT_WITH_RC4_40_MD5", RC4, 5, 16, 0, 512, OFFERED);
        register(0x0004, "SSL_RSA_WITH_RC4_128_MD5", RC4, 16, 16, 0, NO_LIMIT, OFFERED);
        register(0x0005, "SSL_RSA_WITH_RC4_128_SHA", RC4, 16, 16, 0, NO_LIMIT, OFFERED);
        register(0x0006, "SSL_RSA_EXPORT_WITH_RC2_CBC_40_MD5", RC2, 5, 16, 8, 512, OFFERED);
        register(0x0007, "SSL_RSA_WITH_IDEA_CBC_SHA", IDEA, 16, 16, 8, NO_LIMIT, OFFERED);
        register(0x0008, "SSL_RSA_EXPORT_WITH_DES40_CBC_SHA", DES, 5, 8, 8, 512, OFFERED);
        register(0x0009, "SSL_RSA_WITH_DES_CBC_SHA", DES, 8, 8, 8, NO_LIMIT, OFFERED);
        register(0x000A, "SSL_RSA_WITH_3DES_EDE_CBC_SHA", DES3, 24, 24, 8, NO_LIMIT, OFFERED);
        register(0x000B, "SSL_DH_DSS_EXPORT_WITH_DES40_CBC_SHA", DES, 5, 8, 8, 512, OFFERED);
        register(0x000C, "SSL_DH_DSS_WITH_DES_CBC_SHA", DES, 8, 8, 8, NO_LIMIT, OFFERED);
        register(0x000D, "SSL_DH_DSS_WITH_3DES_EDE_CBC_SHA", DES3, 24, 24, 8, NO_LIMIT, OFFERED);
        register(0x000E, "SSL_DH_RSA_EXPORT_WITH_DES40_CBC_SHA", DES, 5, 8, 8, 512, OFFERED);
        register(0x000F, "SSL_DH_RSA_WITH_DES_CBC_SHA", DES, 8, 8, 8, NO_LIMIT, OFFERED);
        register(0x0010, "SSL_DH_RSA_WITH_3DES_EDE_CBC_SHA", DES3, 24, 24, 8, NO_LIMIT, OFFERED);
        register(0x0011, "SSL_DHE_DSS_EXPORT_WITH_DES40_CBC_SHA", DES, 5, 8, 8, 512, OFFERED);
        register(0x0012, "SSL_DHE_DSS_WITH_DES_CBC_SHA", DES, 8, 8, 8, NO_LIMIT, OFFERED);
        register(0x0013, "SSL_DHE_DSS_WITH_3DES_EDE_CBC_SHA", DES3, 24, 24, 8, NO_LIMIT, OFFERED);
        register(0x0014, "SSL_DHE_RSA_EXPORT_WITH_DES40_CBC_SHA", DES, 5, 8, 8, 512, OFFERED);
        register(0x0015, "SSL_DHE_RSA_WITH_DES_CBC_SHA", DES, 8, 8, 8, NO_LIMIT, OFFERED);
        register(0x0016, "SSL_DHE_RSA_WITH_3DES_EDE_CBC_SHA", DES3, 24, 24, 8, NO_LIMIT, OFFERED);
        register(0x0017, "SSL_DH_anon_EXPORT_WITH_RC4_40_MD5", RC4, 5, 16, 0, 512, SUPPORTED);
        register(0x0018, "SSL_DH_anon_WITH_RC4_128_MD5", RC4, 16, 16, 0, NO_LIMIT, SUPPORTED);
        register(0x0019, "SSL_DH_anon_EXPORT_WITH_DES40_CBC_SHA", DES, 5, 8, 8, 512, SUPPORTED);
        register(0x001A, "SSL_DH_anon_WITH_DES_CBC_SHA", DES, 8, 8, 8, NO_LIMIT, SUPPORTED);
        register(0x001B, "SSL_DH_anon_WITH_3DES_EDE_CBC_SHA", DES3, 24, 24, 8, NO_LIMIT, SUPPORTED);
        register(0x0062, "SSL_RSA_EXPORT1024_WITH_DES_CBC_SHA", DES, 8, 8, 8, 1024, OFFERED);
        register(0x0063, "SSL_DHE_DSS_EXPORT1024_WITH_DES_CBC_SHA", DES, 8, 8, 8, 1024, OFFERED);
        register(0x0064, "SSL_RSA_EXPORT1024_WITH_RC4_56_SHA", RC4, 7, 16, 0, 1024, OFFERED);
        register(0x0065, "SSL_DHE_DSS_EXPORT1024_WITH_RC4_56_SHA", RC4, 7, 16, 0, 1024, OFFERED);
        register(0x0066, "SSL_DHE_DSS_WITH_RC4_128_SHA", RC4, 16, 16, 0, NO_LIMIT, OFFERED);
        register(0x002F, "SSL_RSA_WITH_AES_128_CBC_SHA", AES, 16, 16, 16, NO_LIMIT, SUPPORTED);
        register(0x0030, "SSL_DH_DSS_WITH_AES_128_CBC_SHA", AES, 16, 16, 16, NO_LIMIT, SUPPORTED);
        register(0x0031, "SSL_DH_RSA_WITH_AES_128_CBC_SHA", AES, 16, 16, 16, NO_LIMIT, SUPPORTED);
        register(0x0032, "SSL_DHE_DSS_WITH_AES_128_CBC_SHA", AES, 16, 16, 16, NO_LIMIT, SUPPORTED);
        register(0x0033, "SSL_DHE_RSA_WITH_AES_128_CBC_SHA", AES, 16, 16, 16, NO_LIMIT, SUPPORTED);
        register(0x0034, "SSL_DH_anon_WITH_AES_128_CBC_SHA", AES, 16, 16, 16, NO_LIMIT, SUPPORTED);
        register(0x0035, "SSL_RSA_WITH_AES_256_CBC_SHA", AES, 32, 32, 16, NO_LIMIT, SUPPORTED);
        register(0x0036, "SSL_DH_DSS_WITH_AES_256_CBC_SHA", AES, 32, 32, 16, NO_LIMIT, SUPPORTED);
        register(0x0037, "SSL_DH_RSA_WITH_AES_256_CBC_SHA", AES, 32, 32, 16, NO_LIMIT, SUPPORTED);
        register(0x0038, "SSL_DHE_DSS_WITH_AES_256_CBC_SHA", AES, 32, 32, 16, NO_LIMIT, SUPPORTED);
        register(0x0039, "SSL_DHE_RSA_WITH_AES_256_CBC_SHA", AES, 32, 32, 16, NO_LIMIT, SUPPORTED);
        register(0x003A, "SSL_DH_anon_WITH_AES_256_CBC_SHA", AES, 32, 32, 16, NO_LIMIT, SUPPORTED);
    }

    private final String name;
    private final int id;
    private final String keyExchange;
    private final String mac;
    private final String transformation;
    private final int keyMaterial;
    private final int expandedKey;
    private final int ivLength;
    private final int exportLimit;

    private CipherSuite(int id, String name, String transformation, int keyMaterial,
                        int expandedKey, int ivLength, int exportLimit) {
        this.id = id;
        this.name = name;
        this.transformation = transformation;
        this.keyMaterial = keyMaterial;
        this.expandedKey = expandedKey;
        this.ivLength = ivLength;
        this.exportLimit = exportLimit;
        int with = name.indexOf("_WITH");
        keyExchange = with < 0 ? NULL : name.substring(name.indexOf('_') + 1, with);
        mac = with < 0 ? NULL : name.substring(name.lastIndexOf('_') + 1);
    }

    private static CipherSuite register(int id, String name, String transformation,
                                        int keyMaterial, int expandedKey, int ivLength,
                                        int exportLimit, int category) {
        CipherSuite suite = new CipherSuite(id, name, transformation, keyMaterial, expandedKey,
                                            ivLength, exportLimit);
        register(suite);
        if (category >= SUPPORTED) {
            SUPPORTED_LIST.insertSorted(suite);
        }
        if (category == OFFERED) {
            DEFAULT_LIST.insertSorted(suite);
        }
        return suite;
    }

    private static void register(CipherSuite suite) {
        Integer key = new Integer(suite.id);
        if (!BY_ID.containsKey(key)) {
            BY_ID.put(key, suite);
            ALL.add(suite);
        }
    }

    /** The registered suite; an unknown id gets a placeholder that no context enables. */
    public static synchronized CipherSuite forId(int id) {
        CipherSuite suite = (CipherSuite) BY_ID.get(new Integer(id));
        if (suite == null) {
            suite = new CipherSuite(id, "Unknown Ciphersuite with ID 0x" + SslUtil.versionHex(id),
                                    NULL, 0, 0, 0, NO_LIMIT);
            register(suite);
        }
        return suite;
    }

    public String getName() {
        return name;
    }

    public int getId() {
        return id;
    }

    public String keyExchangeName() {
        return keyExchange;
    }

    public String macName() {
        return mac;
    }

    public String getTransformation() {
        return transformation;
    }

    public int getKeyMaterialLength() {
        return keyMaterial;
    }

    public int getExpandedKeyLength() {
        return expandedKey;
    }

    public int getIvLength() {
        return ivLength;
    }

    /** Bits, or NO_LIMIT. */
    int getExportLimit() {
        return exportLimit;
    }

    public int macLength() {
        return mac.equals("MD5") ? 16 : mac.equals("SHA") ? 20 : 0;
    }

    /** 1 stream (no IV), 2 block. */
    public int cipherKind() {
        return ivLength == 0 ? 1 : 2;
    }

    public boolean isWeak() {
        return transformation.equals(NULL) || exportLimit != NO_LIMIT;
    }

    /** Whether the provider has what the suite needs; its answers are kept per name. */
    public boolean isSupported() {
        SecurityProvider provider = SecurityProvider.getInstance();
        if (mac.equals(NULL)
            || !transformation.equals(NULL) && !provider.isAlgorithmAvailableCached(transformation)) {
            return false;
        }
        if (keyExchange.startsWith("RSA") || keyExchange.startsWith("DHE_RSA")
            || keyExchange.startsWith("DH_RSA")) {
            return provider.isAlgorithmAvailableCached("RSA");
        }
        if (keyExchange.startsWith("DHE_DSS") || keyExchange.startsWith("DH_DSS")) {
            return provider.isAlgorithmAvailableCached("DSA");
        }
        if (keyExchange.startsWith("DH")) {
            return provider.isAlgorithmAvailableCached("DH");
        }
        return false;
    }

    /** The preference order of the offer: whether this suite ranks before the other. */
    boolean preferredTo(CipherSuite e) {
        boolean anon = keyExchange.startsWith("DH_anon");
        boolean otherAnon = e.keyExchange.startsWith("DH_anon");
        if (anon && !otherAnon && !e.transformation.equals(NULL)) {
            return false;
        }
        if (otherAnon && !anon && !transformation.equals(NULL)) {
            return true;
        }
        if (keyMaterial != e.keyMaterial) {
            return keyMaterial > e.keyMaterial;
        }
        if (exportLimit != e.exportLimit) {
            return exportLimit > e.exportLimit;
        }
        if (mac.equals("SHA") && e.mac.equals("MD5")) {
            return true;
        }
        if (keyExchange.startsWith("DH_")) {
            return false;
        }
        return e.keyExchange.startsWith("DH_");
    }

    public boolean equals(Object o) {
        return o instanceof CipherSuite && ((CipherSuite) o).id == id;
    }

    public int hashCode() {
        return id;
    }

    public String toString() {
        return name;
    }
}
