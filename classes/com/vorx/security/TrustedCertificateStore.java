package com.vorx.security;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.Main;
import com.vorx.crypto.PemBase64;
import com.vorx.crypto.X509Certificate;
import com.vorx.io.NativeFile;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;

/**
 * The trusted root certificates: the ".cer" files of the certificate folders under the
 * device root and the certificates of the device's "Root" and "My" stores, filtered by
 * purpose, each with the protection domain it confers. Two stores are built once per run: one
 * for TLS (server authentication) and one for suite signing. Both read the user's flags
 * ("certs.dat" in the security root) from one table, so a root the user takes out of use on
 * the settings form is offered neither for new installs nor to TLS servers from then on.
 */
public final class TrustedCertificateStore {
    public static final int PURPOSE_TLS = 2;
    public static final int PURPOSE_SUITES = 8;
    public static final int AUTHORIZED = 1;
    public static final int OPERATOR_ROOT_MISSING = 2;
    public static final int ROOT_DISABLED = 3;
    public static final int MANUFACTURER_ROOT_CHANGED = 4;

    /** Scanned in this order; the first copy of a certificate wins. */
    private static final String[] FOLDERS = {
        "certs/SIM/WIM/trustedCertificates/", "certs/SIM/DF/trustedCertificates/", "certs/DEVICE/",
    };
    private static final int[] ORIGINS = {
        TrustedCertificateEntry.ORIGIN_WIM, TrustedCertificateEntry.ORIGIN_DF,
        TrustedCertificateEntry.ORIGIN_DEVICE,
    };
    private static final String FLAGS_FILE = "certs.dat";

    private static TrustedCertificateStore tlsStore;
    private static TrustedCertificateStore suiteStore;
    /** The flags of "certs.dat" that the two stores of the run share. */
    private static Hashtable userFlags;

    private TrustedCertificateEntry[] entries = new TrustedCertificateEntry[0];
    private Hashtable operatorRoots;
    private Hashtable flags;
    private TrustedCertificateEntry manufacturerRoot;

    private TrustedCertificateStore() {
    }

    public static synchronized TrustedCertificateStore getForTls() {
        if (tlsStore == null) {
            tlsStore = load(PURPOSE_TLS, userFlags());
        }
        return tlsStore;
    }

    public static synchronized TrustedCertificateStore getForSuites() {
        if (suiteStore == null) {
            suiteStore = load(PURPOSE_SUITES, userFlags());
        }
        return suiteStore;
    }

    private static Hashtable userFlags() {
        if (userFlags == null) {
            userFlags = new Hashtable();
            readFlags(userFlags);
        }
        return userFlags;
    }

    /** A new store of the certificates that serve the purpose mask, with the flags read now. */
    public static TrustedCertificateStore load(int mask) {
        Hashtable flags = new Hashtable();
        readFlags(flags);
        return load(mask, flags);
    }

    private static TrustedCertificateStore load(int mask, Hashtable flags) {
        TrustedCertificateStore store = new TrustedCertificateStore();
        boolean suites = (mask & PURPOSE_SUITES) != 0;
        Hashtable domainMap = new Hashtable();
        store.flags = flags;
        if (suites) {
            store.operatorRoots = new Hashtable();
            readDomainMap(domainMap);
        }
        String forced = Main.domain();
        Vector taken = new Vector();
        Hashtable fingerprints = new Hashtable();
        Vector candidates = candidates();
        for (int i = 0; i < candidates.size(); i++) {
            TrustedCertificateEntry entry = (TrustedCertificateEntry) candidates.elementAt(i);
            try {
                entry.certificate = new X509Certificate(entry.encoding);
            } catch (IOException e) {
                continue;
            }
            entry.fingerprint = fingerprint(entry.encoding);
            entry.encoding = null;
            int purposes = entry.certificate.getPurposeMask();
            if (purposes != -1 && mask != -1 && (purposes & mask) != mask) {
                continue;
            }
            if (fingerprints.containsKey(entry.fingerprint)) {
                continue;
            }
            String mapped = (String) domainMap.get(entry.fingerprint);
            entry.domain = forced != null ? forced : mapped != null ? mapped : "trusted";
            if (suites) {
                int index = SecurityPolicy.domainIndex(entry.domain);
                if (entry.origin == TrustedCertificateEntry.ORIGIN_DEVICE && index == 1
                    && mapped == null) {
                    continue;
                }
                if (index == 2) {
                    entry.keyHash = hashText(entry.certificate.getPublicKeyHash());
                    store.operatorRoots.put(entry.keyHash, entry);
                } else if (index == 3) {
                    if (store.manufacturerRoot != null) {
                        taken.removeElement(store.manufacturerRoot);
                    }
                    store.manufacturerRoot = entry;
                }
            }
            fingerprints.put(entry.fingerprint, entry);
            taken.addElement(entry);
        }
        store.entries = new TrustedCertificateEntry[taken.size()];
        taken.copyInto(store.entries);
        return store;
    }

    /**
     * Every ".cer" file of the folders, in folder order (an unreadable file ends its folder),
     * then the certificates of the device's stores.
     */
    private static Vector candidates() {
        Vector found = new Vector();
        String root = System.getProperty("File.rootdir");
        if (root == null) {
            root = "/";
        }
        for (int f = 0; f < FOLDERS.length; f++) {
            try {
                Vector files = NativeFile.list(root + FOLDERS[f]);
                for (int i = 0; i < files.size(); i++) {
                    String path = (String) files.elementAt(i);
                    if (path.endsWith(".cer")) {
                        found.addElement(new TrustedCertificateEntry(SecurityFiles.readFile(path),
                                                                     ORIGINS[f], false));
                    }
                }
            } catch (IOException e) {
                // the rest of this folder is skipped
            }
        }
        NativeCertStore.open();
        try {
            for (byte[] encoding = NativeCertStore.next(true); encoding != null;
                 encoding = NativeCertStore.next(false)) {
                found.addElement(new TrustedCertificateEntry(encoding,
                        TrustedCertificateEntry.ORIGIN_DF, true));
            }
        } finally {
            NativeCertStore.close();
        }
        return found;
    }

    private static void readDomainMap(Hashtable map) {
        String[] lines = SecurityFiles.readDomainMapLines();
        if (lines == null) {
            return;
        }
        for (int i = 0; i + 1 < lines.length; i += 2) {
            map.put(lines[i], lines[i + 1]);
        }
    }

    /** The 28-character Base64 text of the SHA-1 digest of the encoding. */
    public static String fingerprint(byte[] encoding) {
        return hashText(X509Certificate.sha1(encoding));
    }

    private static String hashText(byte[] digest) {
        return digest == null ? null : PemBase64.encode(digest).trim();
    }

    /** The certificates of the enabled entries whose subject text is the given one (or all). */
    public X509Certificate[] getCertificates(String subject) {
        Vector out = new Vector();
        for (int i = 0; i < entries.length; i++) {
            X509Certificate c = entries[i].certificate;
            if (!flags.containsKey(entries[i].fingerprint)
                && (subject == null || subject.equals(c.getSubject()))) {
                out.addElement(c);
            }
        }
        X509Certificate[] array = new X509Certificate[out.size()];
        out.copyInto(array);
        return array;
    }

    /** The entries of the domain (all for null), enabled or not. */
    public TrustedCertificateEntry[] getEntries(String domain) {
        Vector out = new Vector();
        for (int i = 0; i < entries.length; i++) {
            if (domain == null || domain.equals(entries[i].domain)) {
                out.addElement(entries[i]);
            }
        }
        TrustedCertificateEntry[] array = new TrustedCertificateEntry[out.size()];
        out.copyInto(array);
        return array;
    }

    private TrustedCertificateEntry entryOf(X509Certificate certificate) {
        for (int i = 0; i < entries.length; i++) {
            if (entries[i].certificate.equals(certificate)) {
                return entries[i];
            }
        }
        return null;
    }

    public String getDomainOf(X509Certificate certificate) {
        TrustedCertificateEntry e = entryOf(certificate);
        return e == null ? null : e.domain;
    }

    public String getKeyHashOf(X509Certificate certificate) {
        TrustedCertificateEntry e = entryOf(certificate);
        return e == null ? null : e.keyHash;
    }

    public String getFingerprintOf(X509Certificate certificate) {
        TrustedCertificateEntry e = entryOf(certificate);
        return e == null ? null : e.fingerprint;
    }

    /** The display name of the root for operator and manufacturer suites, else of the signer. */
    public String getSigningInfo(String domain, X509Certificate signer, X509Certificate root) {
        int index = SecurityPolicy.domainIndex(domain);
        return (index == 2 || index == 3 ? root : signer).getDisplayName();
    }

    /** Whether a suite recorded under this root may still run: AUTHORIZED or why not. */
    public int getAuthorizationStatus(String keyHash, String fingerprint, String domain) {
        int index = SecurityPolicy.domainIndex(domain);
        if (index == 2) {
            if (keyHash == null) {
                throw new SecurityException("Missing root key hash");
            }
            return operatorRoots.containsKey(keyHash) ? AUTHORIZED : OPERATOR_ROOT_MISSING;
        }
        if (index == 3 && (manufacturerRoot == null
                           || !manufacturerRoot.fingerprint.equals(fingerprint))) {
            return MANUFACTURER_ROOT_CHANGED;
        }
        Boolean flag = (Boolean) flags.get(fingerprint);
        return flag != null && !flag.booleanValue() ? ROOT_DISABLED : AUTHORIZED;
    }

    public boolean isEnabled(String fingerprint) {
        Boolean flag = (Boolean) flags.get(fingerprint);
        return flag == null || flag.booleanValue();
    }

    public boolean hasNoFlag(TrustedCertificateEntry entry) {
        return !flags.containsKey(entry.fingerprint);
    }

    public boolean isEntryEnabled(TrustedCertificateEntry entry) {
        return isEnabled(entry.fingerprint);
    }

    /** Removes the entry's record, or records the value. */
    public void setFlag(TrustedCertificateEntry entry, boolean remove, boolean value) {
        if (remove) {
            flags.remove(entry.fingerprint);
        } else {
            flags.put(entry.fingerprint, value ? Boolean.TRUE : Boolean.FALSE);
        }
    }

    /**
     * Writes "certs.dat" through a temporary file renamed over it, so a failed write keeps
     * the flags that were there; true when written.
     */
    public synchronized boolean saveFlags() {
        try {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            DataOutputStream data = new DataOutputStream(bytes);
            for (Enumeration keys = flags.keys(); keys.hasMoreElements();) {
                String fingerprint = (String) keys.nextElement();
                data.writeUTF(fingerprint);
                data.writeBoolean(((Boolean) flags.get(fingerprint)).booleanValue());
            }
            String path = SecurityFiles.getSecurityRoot() + FLAGS_FILE;
            String temporary = path + ".wrt";
            java.io.OutputStream out = AmsStorage.openOutput(temporary);
            try {
                out.write(bytes.toByteArray());
            } finally {
                out.close();
            }
            AmsStorage.rename(temporary, path);
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    /** Fills the table from "certs.dat"; a missing file gives no records. */
    public static void readFlags(Hashtable table) {
        byte[] file;
        try {
            file = SecurityFiles.readFile(SecurityFiles.getSecurityRoot() + FLAGS_FILE);
        } catch (IOException e) {
            return;
        }
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(file));
        try {
            while (true) {
                String fingerprint = in.readUTF();
                table.put(fingerprint, in.readBoolean() ? Boolean.TRUE : Boolean.FALSE);
            }
        } catch (IOException e) {
            // the end of the records
        }
    }

    /** The display name of the entry's certificate, a blank and its serial number. */
    public String describeEntry(TrustedCertificateEntry entry) {
        return entry.certificate.getDisplayName() + " " + entry.certificate.getSerialNumber();
    }

    public String getEntryDomain(TrustedCertificateEntry entry) {
        return entry.domain;
    }
}
