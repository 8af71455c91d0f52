package com.vorx.ams.install;

import com.vorx.ams.Localizer;
import com.vorx.ams.Main;
import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.session.PushDispatcher;
import com.vorx.crypto.Base64;
import com.vorx.crypto.X509Certificate;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.SuitePermissions;
import com.vorx.security.SuiteVerifier;
import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;
import javax.microedition.io.ConnectionNotFoundException;

/**
 * The protection domain and permissions a suite gets at install. Unsigned suites run in the
 * domain for suites of unverified origin ("tckma" for MIDP 1.0 suites, "tckma    " for the
 * others); a signed suite needs a certificate chain of its descriptor that leads to a root
 * trusted for suites, takes that root's domain, and its JAR must carry the signer's
 * signature.
 */
final class InstallTrust {
    static final String MIDP1_DOMAIN = "tckma";
    static final String UNSIGNED_DOMAIN = "tckma    ";
    private static final String UNKNOWN_GROUP = "Unknown Permission";
    /** The application-manager text that lists the groups needing consent. */
    private static final int PERMISSION_QUESTION_TEXT = 85;
    private static final String CERTIFICATE = "MIDlet-Certificate-";

    private InstallTrust() {
    }

    /** The domain: MIDP 1.0 or other unsigned; "-domain" replaces it; a signed suite's chain. */
    static void chooseDomain(SuiteDescriptor job) throws InvalidJadException {
        if (job.domain != null) {
            return;
        }
        String profile = job.attributes.get(InstallChecks.PROFILE);
        job.domain = Main.domainOr(profile != null && profile.indexOf("MIDP-1.0") >= 0
            ? MIDP1_DOMAIN : UNSIGNED_DOMAIN);
        if (job.signed) {
            verifyCertificates(job);
        }
    }

    /**
     * Looks for a certificate chain that verifies the signer: chain 1 must exist (reason 4);
     * with no chain trusted the install fails with the chains' errors (reason 56). The first
     * trusted chain gives the signer and the suite's domain.
     */
    static void verifyCertificates(SuiteDescriptor job) throws InvalidJadException {
        if (job.verifiedChain != null) {
            return;
        }
        for (int n = 1; ; n++) {
            int result = verifyCertificateChain(job, n);
            if (result == 1) {
                job.verifiedChain = job.signer.errors.toString();
                job.domain = job.signer.domain;
                return;
            }
            if (result < 0) {
                if (n == 1) {
                    throw InstallChecks.fail(job, InstallStatusReport.AUTHENTICATION_FAILURE,
                        InvalidJadException.MISSING_PROVIDER_CERT, CERTIFICATE);
                }
                throw InstallChecks.fail(job, InstallStatusReport.AUTHENTICATION_FAILURE,
                    InvalidJadException.UNTRUSTED_CHAIN, job.signer.errors.toString());
            }
        }
    }

    /** 1 when chain n leads to a trusted root, 0 when it does not, -1 when it is absent. */
    private static int verifyCertificateChain(SuiteDescriptor job, int n)
            throws InvalidJadException {
        Vector chain = new Vector(10);
        try {
            for (int m = 1; ; m++) {
                String text = job.attributes.get(CERTIFICATE + n + "-" + m);
                if (text == null) {
                    break;
                }
                chain.addElement(SuiteVerifier.getCertObject(Base64.decode(text), false, 0));
            }
            if (chain.isEmpty()) {
                return -1;
            }
            X509Certificate signer = SuiteVerifier.verifySigner(chain, job.signer);
            return signer != null ? 1 : 0;
        } catch (Exception e) {
            throw InstallChecks.fail(job, InstallStatusReport.AUTHENTICATION_FAILURE,
                InvalidJadException.CORRUPT_PROVIDER_CERT, CERTIFICATE + n);
        }
    }

    /** The signer's signature over the downloaded JAR (reason 8 or 9). */
    static void verifyJar(SuiteDescriptor job) throws IOException {
        verifyCertificates(job);
        InputStream jar = AmsStorage.openInput(job.tempJarPath);
        try {
            SuiteVerifier.verifyJarSignature(jar, job.attributes.get(DescriptorParser.SIGNATURE),
                                             job.signer.signer);
        } catch (InvalidJadException e) {
            throw InstallChecks.fail(job, InstallStatusReport.AUTHENTICATION_FAILURE, e);
        } finally {
            AmsStorage.closeInput(jar);
        }
    }

    /** The permissions the JAD asks for; a question when some need the user's consent. */
    static void checkJadPermissions(SuiteDescriptor job) throws InvalidJadException {
        if (job.attributes.get(DescriptorParser.PERMISSIONS) == null) {
            return;
        }
        StringBuffer consent = requestAll(job);
        job.permissionState = job.signed ? job.permissions.finishInstall()
            : job.permissions.permissionLetters();
        ask(job, consent);
    }

    /**
     * The permissions of a suite whose JAD did not list them (and of a JAR-only suite), and
     * the MIDlets its push connections name.
     */
    static void checkPermissions(SuiteDescriptor job) throws InvalidJadException {
        StringBuffer consent = null;
        if (job.permissions == null) {
            consent = requestAll(job);
            if (job.signed) {
                job.permissionState = job.permissions.finishInstall();
            }
        }
        checkPushAttributes(job, consent != null ? consent : new StringBuffer());
        if (consent != null) {
            ask(job, consent);
        }
    }

    private static StringBuffer requestAll(SuiteDescriptor job) throws InvalidJadException {
        job.permissions = new SuitePermissions(Main.domainOr(job.domain), null, null);
        StringBuffer consent = new StringBuffer();
        request(job, job.attributes.get(DescriptorParser.PERMISSIONS), consent, true);
        request(job, job.attributes.get(DescriptorParser.PERMISSIONS_OPT), consent, false);
        return consent;
    }

    /**
     * Asks the domain for each permission of the list: a required one it never allows fails
     * the install; the groups that need consent are listed in the buffer once each, unless
     * listed already when the list started.
     */
    private static void request(SuiteDescriptor job, String list, StringBuffer consent,
            boolean required) throws InvalidJadException {
        if (list == null || list.length() == 0) {
            return;
        }
        String before = consent.toString();
        Vector items = DescriptorParser.splitList(list);
        for (int i = 0; i < items.size(); i++) {
            String permission = (String) items.elementAt(i);
            String group = groupOf(permission);
            if (before.indexOf(group) >= 0) {
                continue;
            }
            int answer = job.permissions.requestPermission(permission);
            if (answer < 0 && required) {
                throw InstallChecks.fail(job, InstallStatusReport.AUTHORIZATION_FAILURE,
                    InvalidJadException.PERMISSION_DENIED, permission);
            }
            if (answer == 0) {
                consent.append(group).append('\n');
            }
        }
    }

    private static String groupOf(String permission) {
        try {
            return SecurityPolicy.getGroupName(SecurityPolicy.groupOfPermission(
                SecurityPolicy.permissionIndex(permission)));
        } catch (SecurityException e) {
            return UNKNOWN_GROUP;
        }
    }

    private static void ask(SuiteDescriptor job, StringBuffer consent) {
        if (consent.length() > 0 && !job.force) {
            job.question = new InvalidJadException(InvalidJadException.CONFIRM_PERMISSIONS,
                Localizer.amsTextOneArg(PERMISSION_QUESTION_TEXT, consent.toString()));
        }
    }

    /**
     * Registers each MIDlet-Push-n as a pending push connection of the job's suite: it must
     * name the class of one of the suite's MIDlets, pass the registry's checks and have the
     * permissions of its connection and of push in the suite's domain. Groups that need the
     * user's consent are added to the buffer when it was empty on entry. Registrations of
     * suites that no longer exist are dropped first.
     */
    private static void checkPushAttributes(SuiteDescriptor job, StringBuffer consent)
            throws InvalidJadException {
        dropStalePushEntries();
        if (job.installed != null) {
            PushDispatcher.flagSuite(job.storageName, true);
        }
        boolean emptyOnEntry = consent.length() == 0;
        for (int n = 1; ; n++) {
            String push = job.attributes.get("MIDlet-Push-" + n);
            if (push == null) {
                break;
            }
            String[] parts = InstallChecks.splitMidlet(push);
            String className = parts[1];
            boolean found = false;
            for (int m = 1; !found; m++) {
                String midlet = job.attributes.get("MIDlet-" + m);
                if (midlet == null) {
                    throw InstallChecks.fail(job, InstallStatusReport.PUSH_FAILURE,
                        InvalidJadException.PUSH_CLASS_FAILURE,
                        "No MIDlet \"" + className + "\" found.");
                }
                found = InstallChecks.splitMidlet(midlet)[2].equals(className);
            }
            try {
                PushDispatcher.register(parts[0], parts[2], className, job.storageName,
                    job.signed, false);
                checkPushPermission(job, SecurityPolicy.permissionForUrl(parts[0]), consent,
                    emptyOnEntry);
                checkPushPermission(job, PushDispatcher.PUSH_PERMISSION, consent, emptyOnEntry);
            } catch (SecurityException e) {
                throw InstallChecks.fail(job, InstallStatusReport.AUTHORIZATION_FAILURE,
                    InvalidJadException.PUSH_PERMISSION_DENIED, e.getMessage());
            } catch (IllegalArgumentException e) {
                throw InstallChecks.fail(job, InstallStatusReport.PUSH_FAILURE,
                    InvalidJadException.PUSH_INVALID_CONNECTION, push);
            } catch (ConnectionNotFoundException e) {
                throw InstallChecks.fail(job, InstallStatusReport.PUSH_FAILURE,
                    InvalidJadException.PUSH_DUPLICATE, push);
            } catch (IOException e) {
                throw InstallChecks.fail(job, InstallStatusReport.PUSH_FAILURE,
                    InvalidJadException.PUSH_FORMAT_FAILURE, push);
            }
        }
        String group = groupOf(PushDispatcher.PUSH_PERMISSION);
        if (emptyOnEntry && consent.length() > 0 && consent.toString().indexOf(group) < 0) {
            consent.append(group).append('\n');
        }
    }

    /**
     * The level of the permission in the job's domain: a denial throws SecurityException, a
     * level that asks lists its group once.
     */
    private static void checkPushPermission(SuiteDescriptor job, String permission,
            StringBuffer consent, boolean emptyOnEntry) {
        int level;
        try {
            level = job.permissions.getLevel(permission);
        } catch (SecurityException e) {
            throw new SecurityException(permission);
        }
        if (SecurityPolicy.checkLevel(level) == 0 && emptyOnEntry) {
            String group = groupOf(permission);
            if (consent.toString().indexOf(group) < 0) {
                consent.append(group).append('\n');
            }
        }
    }

    /** Drops the push registrations of storage names that no suite of the database has. */
    private static void dropStalePushEntries() {
        String[] names = PushDispatcher.storageNames();
        for (int i = 0; i < names.length; i++) {
            String name = names[i];
            if (name != null && SelectorStream.findSuite(name) == null) {
                PushDispatcher.flagSuite(name, false);
            }
        }
    }
}
