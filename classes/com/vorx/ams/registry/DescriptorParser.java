package com.vorx.ams.registry;

import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;
import java.util.Vector;

/**
 * A suite's attributes: a JAD, with the manifest of its JAR merged in later, or a manifest
 * alone. In checking mode (the installer's) the names and values must follow the descriptor
 * rules, the required attributes must be there and the manifest must agree with the JAD;
 * without checking (readers of installed suites) only the well-formed lines are kept.
 */
public class DescriptorParser extends DescriptorTable {
    public static final String NAME = "MIDlet-Name";
    public static final String VENDOR = "MIDlet-Vendor";
    public static final String VERSION = "MIDlet-Version";
    public static final String JAR_URL = "MIDlet-Jar-URL";
    public static final String JAR_SIZE = "MIDlet-Jar-Size";
    public static final String PERMISSIONS = "MIDlet-Permissions";
    public static final String PERMISSIONS_OPT = "MIDlet-Permissions-Opt";
    public static final String SIGNATURE = "MIDlet-Jar-RSA-SHA1";

    private static final String[] JAD_REQUIRED = {NAME, VERSION, VENDOR, JAR_URL, JAR_SIZE};
    private static final int[] JAD_REASONS = {
        InvalidJadException.MISSING_SUITE_NAME, InvalidJadException.MISSING_VERSION,
        InvalidJadException.MISSING_VENDOR, InvalidJadException.MISSING_JAR_URL,
        InvalidJadException.MISSING_JAR_SIZE};
    private static final String[] MANIFEST_REQUIRED = {NAME, VERSION, VENDOR};
    private static final int[] MANIFEST_REASONS = {
        InvalidJadException.MISSING_SUITE_NAME, InvalidJadException.MISSING_VERSION,
        InvalidJadException.MISSING_VENDOR};
    private static final String[] MERGED_REQUIRED = {
        "MIDlet-1", "MicroEdition-Profile", "MicroEdition-Configuration"};
    private static final int[] MERGED_REASONS = {
        InvalidJadException.MISSING_MIDLET_1, InvalidJadException.MISSING_PROFILE,
        InvalidJadException.MISSING_CONFIGURATION};

    private boolean merging;
    private boolean signed;
    private Hashtable manifestRequired;
    private final boolean checking;
    private boolean jadPermissions;
    private boolean jadPermissionsOpt;
    private boolean manifestPermissions;
    private boolean manifestPermissionsOpt;

    public DescriptorParser(boolean checking) {
        this.checking = checking;
    }

    /**
     * Reads a JAD in the charset given (UTF-8 for null). In checking mode a line that breaks
     * the rules, or a missing required attribute, throws.
     */
    public synchronized void parseJad(InputStream in, String charset) throws IOException {
        int reason = load(in, charset);
        if (checking) {
            if (reason != 0) {
                throw new InvalidJadException(reason);
            }
            checkRequired(JAD_REQUIRED, JAD_REASONS);
        }
    }

    /**
     * Merges a manifest (UTF-8) into the table. Answers 0 when it agrees with the JAD read
     * before, else the reason of the first disagreement. In checking mode a required
     * attribute that the manifest itself lacks, or one missing after the merge, throws.
     */
    public synchronized int parseManifest(InputStream in) throws IOException {
        merging = true;
        signed = get(SIGNATURE) != null;
        if (!checking) {
            return load(in, null);
        }
        manifestRequired = new Hashtable(4);
        try {
            int reason = load(in, null);
            if (reason == 0 && signed) {
                reason = checkPermissionAttributes();
            }
            for (int i = 0; i < MANIFEST_REQUIRED.length; i++) {
                String value = (String) manifestRequired.get(MANIFEST_REQUIRED[i]);
                if (value == null || value.length() == 0) {
                    throw new InvalidJadException(MANIFEST_REASONS[i], MANIFEST_REQUIRED[i]);
                }
            }
            checkRequired(MERGED_REQUIRED, MERGED_REASONS);
            return reason;
        } finally {
            manifestRequired = null;
        }
    }

    protected int addAttribute(String name, String value) {
        return merging ? addManifestAttribute(name, value) : addJadAttribute(name, value);
    }

    private int addJadAttribute(String name, String value) {
        for (int i = 0; i < name.length(); i++) {
            if (!isTokenChar(name.charAt(i))) {
                return InvalidJadException.INVALID_KEY;
            }
        }
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if ((c < 0x20 && c != '\t') || c == 0x7F) {
                return InvalidJadException.INVALID_VALUE;
            }
        }
        String old = get(name);
        if (old != null && old.length() > 0) {
            return 0;
        }
        put(name, value);
        if (name.equals(PERMISSIONS)) {
            jadPermissions = true;
        } else if (name.equals(PERMISSIONS_OPT)) {
            jadPermissionsOpt = true;
        }
        return 0;
    }

    private int addManifestAttribute(String name, String value) {
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    || c == '_' || c == '-')) {
                return InvalidJadException.INVALID_KEY;
            }
        }
        boolean permissionList = false;
        if (name.equals(PERMISSIONS)) {
            manifestPermissions = true;
            permissionList = true;
        } else if (name.equals(PERMISSIONS_OPT)) {
            manifestPermissionsOpt = true;
            permissionList = true;
        }
        int mismatch = 0;
        if (name.equals(NAME)) {
            mismatch = InvalidJadException.SUITE_NAME_MISMATCH;
        } else if (name.equals(VERSION)) {
            mismatch = InvalidJadException.VERSION_MISMATCH;
        } else if (name.equals(VENDOR)) {
            mismatch = InvalidJadException.VENDOR_MISMATCH;
        } else if (permissionList || signed) {
            mismatch = InvalidJadException.ATTRIBUTE_MISMATCH;
        }
        if (manifestRequired != null && mismatch >= InvalidJadException.SUITE_NAME_MISMATCH
                && mismatch <= InvalidJadException.VENDOR_MISMATCH) {
            manifestRequired.put(name, value);
        }
        String old = get(name);
        if (old == null) {
            put(name, value);
            return 0;
        }
        boolean agrees;
        if (name.equals(VERSION)) {
            try {
                agrees = compareVersions(old, value) == 0;
            } catch (NumberFormatException e) {
                agrees = false;
            }
        } else if (permissionList) {
            agrees = sameItems(old, value);
        } else {
            agrees = old.equals(value);
        }
        return agrees ? 0 : mismatch;
    }

    /** A signed JAD's permission attributes must be repeated in its manifest. */
    private int checkPermissionAttributes() {
        if ((jadPermissions && !manifestPermissions)
                || (jadPermissionsOpt && !manifestPermissionsOpt)) {
            return InvalidJadException.ATTRIBUTE_MISMATCH;
        }
        return 0;
    }

    /** Printable ASCII and not one of the separators of a descriptor name. */
    private static boolean isTokenChar(char c) {
        return c > 0x20 && c != 0x7F && "()<>@,;:'\"/[]?={}".indexOf(c) < 0;
    }

    /** Two comma-separated lists of the same size, each item of the second in the first. */
    private static boolean sameItems(String jad, String manifest) {
        Vector jadItems = splitList(jad);
        Vector manifestItems = splitList(manifest);
        if (jadItems.size() != manifestItems.size()) {
            return false;
        }
        for (int i = 0; i < manifestItems.size(); i++) {
            if (!jadItems.contains(manifestItems.elementAt(i))) {
                return false;
            }
        }
        return true;
    }

    /** The items of a comma-separated list, trimmed, without empty ones. */
    public static Vector splitList(String list) {
        Vector items = new Vector(4);
        int start = 0;
        while (start <= list.length()) {
            int comma = list.indexOf(',', start);
            int end = comma < 0 ? list.length() : comma;
            String item = list.substring(start, end).trim();
            if (item.length() > 0) {
                items.addElement(item);
            }
            start = end + 1;
        }
        return items;
    }

    /**
     * Checks a version text: one to three decimal components separated by dots, none empty.
     */
    public static void checkVersion(String version) {
        if (version == null || version.length() == 0) {
            throw new NumberFormatException();
        }
        int start = 0;
        for (int count = 1; ; count++) {
            if (count > 3) {
                throw new NumberFormatException(version);
            }
            int dot = version.indexOf('.', start);
            String part = dot < 0 ? version.substring(start) : version.substring(start, dot);
            if (part.length() == 0) {
                throw new NumberFormatException(version);
            }
            Integer.parseInt(part);
            if (dot < 0) {
                return;
            }
            start = dot + 1;
        }
    }

    /**
     * Compares two versions by their first three components, a missing one counting as 0:
     * -1, 0 or 1. Null is equal to null and smaller than any version.
     */
    public static int compareVersions(String a, String b) {
        if (a == null || b == null) {
            return a == b ? 0 : (a == null ? -1 : 1);
        }
        int aStart = 0;
        int bStart = 0;
        for (int i = 0; i < 3; i++) {
            int aEnd = componentEnd(a, aStart);
            int bEnd = componentEnd(b, bStart);
            int x = aStart > a.length() ? 0 : Integer.parseInt(a.substring(aStart, aEnd));
            int y = bStart > b.length() ? 0 : Integer.parseInt(b.substring(bStart, bEnd));
            if (x != y) {
                return x < y ? -1 : 1;
            }
            aStart = aEnd + 1;
            bStart = bEnd + 1;
        }
        return 0;
    }

    private static int componentEnd(String version, int start) {
        if (start > version.length()) {
            return start;
        }
        int dot = version.indexOf('.', start);
        return dot < 0 ? version.length() : dot;
    }
}
