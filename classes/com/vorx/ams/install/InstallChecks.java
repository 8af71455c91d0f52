package com.vorx.ams.install;

import com.vorx.ams.Main;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.io.JarFile;
import com.vorx.suite.LinkLimits;
import com.vorx.suite.SuiteCompiler;
import com.vorx.util.PropertyTable;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;

/**
 * The checks an install applies to a suite's descriptor and manifest. Each failure records
 * the status the server is told and throws the reason; questions for the user are returned
 * through the job instead.
 */
final class InstallChecks {
    static final String ENVIRONMENT = "Runtime-Execution-Environment";
    static final String PROFILE = "MicroEdition-Profile";
    static final String CONFIGURATION = "MicroEdition-Configuration";
    static final String INSTALL_NOTIFY = "MIDlet-Install-Notify";
    static final String DELETE_NOTIFY = "MIDlet-Delete-Notify";
    static final String DATA_SIZE = "MIDlet-Data-Size";
    static final String INSTALL_CONFIRM = "MIDlet-Install-Confirm";
    static final String JAD_URL = "MIDlet-Jad-URL";
    private static final int MAX_NOTIFY_LENGTH = 256;
    private static final String MIDLET = "javax/microedition/midlet/MIDlet";

    private InstallChecks() {
    }

    /** Records the status reported for the failure and answers the failure to throw. */
    static InvalidJadException fail(SuiteDescriptor job, int status, InvalidJadException e) {
        try {
            InstallStatusReport.report(job, status, status == InstallStatusReport.LOSS_OF_SERVICE);
        } catch (IOException saving) {
            // The pending reports could not be saved; the install fails for its own reason.
        }
        return e;
    }

    static InvalidJadException fail(SuiteDescriptor job, int status, int reason, String detail) {
        return fail(job, status, new InvalidJadException(reason, detail));
    }

    /**
     * Parses the job's descriptor (a manifest for a JAR-only job) into its attribute table and
     * takes the suite's name from it.
     */
    static void parseDescriptor(SuiteDescriptor job) throws IOException {
        DescriptorParser table = new DescriptorParser(true);
        job.attributes = table;
        try {
            InputStream in = new ByteArrayInputStream(job.descriptor);
            if (job.jarOnly) {
                table.parseManifest(in);
            } else {
                table.parseJad(in, job.jadCharset);
            }
        } catch (InvalidJadException e) {
            String name = table.get(DescriptorParser.NAME);
            if (name != null) {
                job.suiteName = name;
            }
            int reason = e.getReason();
            boolean missing = reason == InvalidJadException.MISSING_SUITE_NAME
                || reason == InvalidJadException.MISSING_VENDOR
                || reason == InvalidJadException.MISSING_VERSION
                || reason == InvalidJadException.MISSING_MIDLET_1;
            throw fail(job, missing ? InstallStatusReport.MISSING_REQUIRED
                : InstallStatusReport.INVALID_DESCRIPTOR, e);
        }
        job.suiteName = table.get(DescriptorParser.NAME);
        checkEnvironment(job);
    }

    /** What a JAD must say about its JAR and notification URLs, then the version's syntax. */
    static void checkJadAttributes(SuiteDescriptor job) throws IOException {
        DescriptorParser table = job.attributes;
        if (!job.jarOnly) {
            String size = table.get(DescriptorParser.JAR_SIZE);
            if (size == null || size.length() == 0) {
                throw fail(job, InstallStatusReport.INVALID_DESCRIPTOR,
                    InvalidJadException.MISSING_JAR_SIZE, ".jad");
            }
            job.jarSize = parseInt(job, size);
            if (job.jarSize < 0) {
                throw fail(job, InstallStatusReport.INVALID_DESCRIPTOR,
                    InvalidJadException.INVALID_VALUE, size);
            }
            String url = table.get(DescriptorParser.JAR_URL);
            if (url == null || url.length() == 0) {
                throw fail(job, InstallStatusReport.INVALID_DESCRIPTOR,
                    InvalidJadException.MISSING_JAR_URL, ".jad");
            }
            url = encodeSpaces(url);
            if (!PropertyTable.storable(url)) {
                // Each space became three characters: the suite's attributes could not keep it.
                throw fail(job, InstallStatusReport.INVALID_DESCRIPTOR,
                    InvalidJadException.INVALID_VALUE, DescriptorParser.JAR_URL);
            }
            table.put(DescriptorParser.JAR_URL, url);
            resolveJarUrl(job, url);
            checkLength(job, INSTALL_NOTIFY, InvalidJadException.INSTALL_NOTIFY_TOO_LONG);
            String notify = table.get(INSTALL_NOTIFY);
            if (notify != null) {
                // Reported at the next resend unless the install reports for itself first.
                job.placeholder = InstallStatusReport.add(notify, null, 1,
                    InstallStatusReport.CANCELLED_LINE);
            }
            checkLength(job, DELETE_NOTIFY, InvalidJadException.DELETE_NOTIFY_TOO_LONG);
        }
        try {
            DescriptorParser.checkVersion(table.get(DescriptorParser.VERSION));
        } catch (NumberFormatException e) {
            throw fail(job, InstallStatusReport.INVALID_DESCRIPTOR,
                InvalidJadException.INVALID_VERSION, null);
        }
        job.signed = table.get(DescriptorParser.SIGNATURE) != null;
    }

    /**
     * A JAR URL with the encoded spaces at its ends removed ("%20", as often as they occur)
     * and each space inside encoded.
     */
    static String encodeSpaces(String url) {
        while (url.startsWith("%20")) {
            url = url.substring(3);
        }
        while (url.endsWith("%20")) {
            url = url.substring(0, url.length() - 3);
        }
        StringBuffer encoded = new StringBuffer(url.length() + 8);
        for (int i = 0; i < url.length(); i++) {
            char c = url.charAt(i);
            if (c == ' ') {
                encoded.append("%20");
            } else {
                encoded.append(c);
            }
        }
        return encoded.toString();
    }

    /**
     * The absolute JAR URL: relative to the URL installed from, or, for a local copy of a
     * published JAD, to where the JAD was published.
     */
    static void resolveJarUrl(SuiteDescriptor job, String url)
            throws InvalidJadException {
        if (job.jarUrl != null) {
            return;
        }
        if (SuiteUrl.isFile(url) && (job.url == null || !SuiteUrl.isFile(job.url))) {
            // A descriptor from the network names no device file: its server would learn from
            // the status it is told which files the device holds, and of what size.
            throw fail(job, InstallStatusReport.INVALID_JAR,
                InvalidJadException.JAR_SERVER_NOT_FOUND, url);
        }
        // A URL without a scheme is relative, one that names its server ("//host/path") too.
        SuiteUrl parsed = SuiteUrl.parse(url);
        if (parsed.scheme == null && job.url != null && job.originalJadUrl == null) {
            url = SuiteUrl.resolve(url, job.url);
        }
        if (job.originalJadUrl != null && !SuiteUrl.isFile(url) && parsed.scheme == null) {
            url = SuiteUrl.resolve(url, job.originalJadUrl);
        }
        job.jarUrl = url;
    }

    /**
     * An update must come from the network domain of the installed suite's JAD, else the
     * user is asked (unless the job is forced). The domains are compared whole: one that
     * merely starts with the installed one is another domain.
     */
    static void checkUpdateDomain(SuiteDescriptor job) {
        if (job.installed == null || job.installedJadUrl == null || job.force) {
            return;
        }
        String installed = SuiteUrl.parse(job.installedJadUrl).networkDomain();
        String url = job.originalJadUrl != null ? job.originalJadUrl : job.url;
        String domain = SuiteUrl.parse(url).networkDomain();
        boolean same = installed == null ? domain == null
            : domain != null && domain.toLowerCase().equals(installed.toLowerCase());
        if (!same) {
            job.question = new InvalidJadException(InvalidJadException.JAD_MOVED,
                job.installedJadUrl);
        }
    }

    /**
     * The manifest of the downloaded JAR merged into the table, then what it says about the
     * device it needs and its MIDlets.
     */
    static void checkManifest(SuiteDescriptor job, byte[] manifest) throws IOException {
        DescriptorParser table = job.attributes;
        int reason;
        try {
            if (manifest == null) {
                throw new IOException();
            }
            reason = table.parseManifest(new ByteArrayInputStream(manifest));
        } catch (IOException e) {
            throw fail(job, InstallStatusReport.CORRUPT_JAR, InvalidJadException.CORRUPT_JAR,
                null);
        }
        String name = table.get(DescriptorParser.NAME);
        if (name != null) {
            job.suiteName = name;
        }
        if (reason != 0) {
            String detail = null;
            if (reason == InvalidJadException.SUITE_NAME_MISMATCH) {
                detail = DescriptorParser.NAME;
            } else if (reason == InvalidJadException.VERSION_MISMATCH) {
                detail = DescriptorParser.VERSION;
            } else if (reason == InvalidJadException.VENDOR_MISMATCH) {
                detail = DescriptorParser.VENDOR;
            }
            throw fail(job, InstallStatusReport.ATTRIBUTE_MISMATCH, reason, detail);
        }
        checkEnvironment(job);
        String profile = table.get(PROFILE);
        checkProfile(job, profile);
        if (profile != null && profile.indexOf("MIDP-1.0") >= 0 && !job.signed) {
            job.domain = Main.domainOr(InstallTrust.MIDP1_DOMAIN);
        }
        checkConfiguration(job, table.get(CONFIGURATION));
        checkMidletAttributes(job);
    }

    /** Every item of the profile list must be a MIDP version the device runs. */
    static void checkProfile(SuiteDescriptor job, String profiles) throws InvalidJadException {
        if (profiles == null) {
            return;
        }
        int start = 0;
        while (start < profiles.length()) {
            int space = profiles.indexOf(' ', start);
            int end = space < 0 ? profiles.length() : space;
            String item = profiles.substring(start, end);
            if (item.length() > 0 && !item.equals("MIDP-1.0") && !item.equals("MIDP-2.0")) {
                throw fail(job, InstallStatusReport.INCOMPATIBLE,
                    InvalidJadException.DEVICE_INCOMPATIBLE, null);
            }
            start = end + 1;
        }
    }

    /** The configuration must be a CLDC version no newer than the device's. */
    static void checkConfiguration(SuiteDescriptor job, String configuration)
            throws InvalidJadException {
        int device = parseVersionNumber(System.getProperty("microedition.configuration"),
            "CLDC-");
        int suite = parseVersionNumber(configuration, "CLDC-");
        if (suite < 0 || suite > device) {
            throw fail(job, InstallStatusReport.INCOMPATIBLE,
                InvalidJadException.DEVICE_INCOMPATIBLE, null);
        }
    }

    /** prefix + major + "." + minor as major * 1000 + minor; -1 for anything else. */
    static int parseVersionNumber(String text, String prefix) {
        if (text == null || !text.startsWith(prefix)) {
            return -1;
        }
        int dot = text.indexOf('.', prefix.length());
        if (dot < 0) {
            return -1;
        }
        int major = decimal(text.substring(prefix.length(), dot));
        int minor = decimal(text.substring(dot + 1));
        return major < 0 || minor < 0 ? -1 : major * 1000 + minor;
    }

    /**
     * Each MIDlet-n up to the first missing one needs a name and a class, and the class must
     * be one the suite's JAR brings: named as a class is loaded (dotted, not a file path or
     * an array), a class file of the JAR, not a name the platform holds or a package of the
     * platform's (where the suite defines nothing, so the name would reach a platform class),
     * and a MIDlet of the suite's own.
     */
    static void checkMidletAttributes(SuiteDescriptor job) throws InvalidJadException {
        for (int n = 1; ; n++) {
            String value = job.attributes.get("MIDlet-" + n);
            if (value == null) {
                return;
            }
            String[] parts = splitMidlet(value);
            if (parts[0].length() == 0 || parts[2].length() == 0) {
                throw fail(job, InstallStatusReport.INVALID_JAR,
                    InvalidJadException.INVALID_VALUE, "MIDlet-" + n);
            }
            String fault = !isClassName(parts[2]) || !inJar(job, parts[2]) ? parts[2]
                : notMidlet(job, parts[2]);
            if (fault != null) {
                throw fail(job, InstallStatusReport.INVALID_JAR,
                    InvalidJadException.INVALID_VALUE, fault);
            }
        }
    }

    /**
     * Whether the text is a class name as Class.forName takes one: identifiers joined by
     * single dots. Letters beyond ASCII are left to the lookup in the JAR.
     */
    static boolean isClassName(String name) {
        boolean start = true;
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            if (c == '.') {
                if (start) {
                    return false;
                }
                start = true;
            } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'
                       || c >= 0x80 || (!start && c >= '0' && c <= '9')) {
                start = false;
            } else {
                return false;
            }
        }
        return !start;
    }

    /**
     * Whether the class of this dotted name that the suite will load is its own: a class file
     * of the job's JAR, of a name the platform does not hold.
     */
    private static boolean inJar(SuiteDescriptor job, String className) {
        if (SuiteCompiler.isPlatformClass(className)) {
            return false;
        }
        try {
            if (job.jar == null) {
                job.jar = JarFile.openPath(job.tempJarPath);
            }
        } catch (IOException e) {
            return false;
        }
        return job.jar.findEntry(className.replace('.', '/') + ".class", false) != null;
    }

    /**
     * What keeps the suite's class of this name, as the suite will load it, from being a
     * MIDlet; null when nothing does. Its class file, and those of its superclasses in the
     * JAR, must lead to MIDlet itself, never to a class of the platform's that extends it (the
     * application manager), to one that is nowhere or back to a class of the chain: else the
     * class is the answer. A class more than LinkLimits.MAX_LINK_NESTING classes below MIDlet
     * may fail to link (the linker links no more classes inside one another), and the answer
     * names that bound. A class file that does not read is left to the compile, which
     * reports it.
     */
    private static String notMidlet(SuiteDescriptor job, String className) {
        String name = className.replace('.', '/');
        Hashtable chain = new Hashtable();
        while (chain.put(name, name) == null) {
            if (chain.size() > LinkLimits.MAX_LINK_NESTING) {
                return className + " is more than " + LinkLimits.MAX_LINK_NESTING
                    + " classes below " + MIDLET.replace('/', '.');
            }
            String[] names;
            try {
                byte[] bytes = job.jar.readEntryFully(name + ".class", false);
                if (bytes == null) {
                    return className;
                }
                names = SuperclassReader.names(bytes);
            } catch (IOException e) {
                return null;
            }
            if (!names[0].equals(name) || names[1] == null) {
                return className;
            }
            if (names[1].equals(MIDLET)) {
                return null;
            }
            name = names[1];
            if (!inJar(job, name.replace('/', '.'))) {
                return className;
            }
        }
        return className;
    }

    /** A MIDlet-n value as name, icon and class, trimmed; missing parts are "". */
    static String[] splitMidlet(String value) {
        String[] parts = {"", "", ""};
        int start = 0;
        for (int i = 0; i < 3 && start <= value.length(); i++) {
            int comma = i == 2 ? -1 : value.indexOf(',', start);
            int end = comma < 0 ? value.length() : comma;
            parts[i] = value.substring(start, end).trim();
            start = end + 1;
        }
        return parts;
    }

    /**
     * Room for the suite: twice the descriptor, the JAR and its record-store data must fit
     * the free space of the base directory's volume. A suite that asks to be confirmed
     * stops the job with a question unless it is forced.
     */
    static void checkStorage(SuiteDescriptor job, long freeBytes) throws InvalidJadException {
        String dataSize = job.attributes.get(DATA_SIZE);
        long needed = 2L * job.descriptor.length + (dataSize == null ? 0
            : parseInt(job, dataSize));
        if (!job.jarOnly) {
            needed += job.jarSize;
        }
        if (needed > freeBytes) {
            throw fail(job, InstallStatusReport.INSUFFICIENT_MEMORY,
                InvalidJadException.INSUFFICIENT_STORAGE, kilobytes(needed));
        }
        String confirm = job.attributes.get(INSTALL_CONFIRM);
        if (confirm != null && !job.force) {
            job.question = new InvalidJadException(InvalidJadException.CONFIRM_INSTALL, confirm);
        }
    }

    /** The decimal text of a byte count in kilobytes, rounded up. */
    static String kilobytes(long bytes) {
        return Long.toString((bytes + 1023) / 1024);
    }

    private static void checkEnvironment(SuiteDescriptor job) throws InvalidJadException {
        String environment = job.attributes.get(ENVIRONMENT);
        if (environment != null && !environment.equals("MIDP.CLDC")) {
            throw fail(job, InstallStatusReport.INCOMPATIBLE,
                InvalidJadException.UNSUPPORTED_ENVIRONMENT, environment);
        }
    }

    private static void checkLength(SuiteDescriptor job, String name, int reason)
            throws InvalidJadException {
        String value = job.attributes.get(name);
        if (value != null && value.length() > MAX_NOTIFY_LENGTH) {
            throw fail(job, InstallStatusReport.INVALID_DESCRIPTOR, reason, name);
        }
    }

    private static int parseInt(SuiteDescriptor job, String text) throws InvalidJadException {
        try {
            return Integer.parseInt(text);
        } catch (NumberFormatException e) {
            throw fail(job, InstallStatusReport.INVALID_DESCRIPTOR,
                InvalidJadException.INVALID_VALUE, text);
        }
    }

    /** A non-negative decimal number without sign, or -1. */
    private static int decimal(String text) {
        if (text.length() == 0 || text.length() > 9) {
            return -1;
        }
        for (int i = 0; i < text.length(); i++) {
            if (text.charAt(i) < '0' || text.charAt(i) > '9') {
                return -1;
            }
        }
        return Integer.parseInt(text);
    }
}
