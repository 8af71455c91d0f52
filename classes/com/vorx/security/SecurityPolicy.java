package com.vorx.security;

import com.vorx.ams.Localizer;

/**
 * The fixed vocabulary of the security model: the protection domains, the permissions and the
 * function groups that bundle them, the built-in level of every group in every domain, and
 * how a level word decides.
 *
 * A level word is 16 bits: bit 15 undecided (the user has not answered; bits 0-2 hold the
 * default answer), bit 9 fixed by the system, bits 3-8 the answers the user may give
 * (blanket grant, refusal, session grant, session refusal, one-shot grant, one-shot
 * refusal), bits 0-2 the answer: 5 blanket, 4 session, 3 one-shot grant, 2 one-shot
 * refusal, 1 session refusal, 0 refusal.
 */
public class SecurityPolicy {
    public static final int UNDECIDED = 0x8000;
    public static final int FIXED = 0x200;
    public static final int ALLOW_BLANKET = 0x100;
    public static final int ALLOW_REFUSAL = 0x80;
    public static final int ALLOW_SESSION = 0x40;
    public static final int ALLOW_SESSION_REFUSAL = 0x20;
    public static final int ALLOW_ONESHOT = 0x10;
    public static final int ALLOW_ONESHOT_REFUSAL = 0x08;
    /** The allowed answers and the fixed bit. */
    public static final int CHOICES = 0x7FF8;
    public static final int ANSWER = 7;
    /** Allowed without asking, fixed. */
    public static final int ALLOWED = 0x305;
    /** Denied, fixed. */
    public static final int DENIED = 0x280;

    public static final int BLANKET = 5;
    public static final int SESSION = 4;
    public static final int ONESHOT = 3;
    public static final int ONESHOT_REFUSAL = 2;
    public static final int SESSION_REFUSAL = 1;
    public static final int REFUSAL = 0;

    static final String[] PERMISSIONS = {
        "javax.microedition.io.Connector.comm",
        "javax.microedition.io.Connector.sms",
        "javax.microedition.io.Connector.datagram",
        "javax.microedition.io.Connector.datagramreceiver",
        "javax.microedition.io.Connector.http",
        "javax.microedition.io.Connector.https",
        "javax.microedition.io.Connector.file.read",
        "javax.microedition.io.Connector.file.write",
        "javax.microedition.pim.ContactList.read",
        "javax.microedition.pim.EventList.read",
        "javax.microedition.pim.ToDoList.read",
        "javax.microedition.pim.ContactList.write",
        "javax.microedition.pim.EventList.write",
        "javax.microedition.pim.ToDoList.write",
        "javax.microedition.io.PushRegistry",
        "javax.wireless.messaging.sms.receive",
        "javax.microedition.media.control.RecordControl",
        "javax.microedition.io.Connector.rtsp",
        "javax.wireless.messaging.sms.send",
        "javax.microedition.io.Connector.serversocket",
        "javax.microedition.io.Connector.socket",
        "javax.microedition.io.Connector.ssl",
        "javax.microedition.media.control.VideoControl.getSnapshot",
    };
    public static final int PERMISSION_COUNT = 23;
    /** The sending member of the Messaging group, which is asked apart from receiving. */
    public static final int SMS_SEND = 18;

    static final int[] PERMISSION_GROUP = {
        1, 2, 4, 4, 4, 4, 5, 6, 5, 5, 5, 6, 6, 6, 0, 2, 3, 4, 2, 4, 4, 4, 3,
    };

    static final String[] GROUPS = {
        "AppAutoInvocation", "LocalConnectivity", "Messaging", "MultimediaRecording",
        "NetAccess", "ReadUserDataAccess", "WriteUserDataAccess",
    };
    public static final int GROUP_COUNT = 7;
    public static final int APP_AUTO_INVOCATION = 0;
    public static final int MESSAGING = 2;
    public static final int MULTIMEDIA_RECORDING = 3;
    public static final int NET_ACCESS = 4;
    static final int[] GROUP_LABELS = {288, 289, 287, 290, 286, 350, 329};
    static final int[] GROUP_TEMPLATES = {3, 0, 2, 1, 2, 4, 5};
    static final int[][] GROUP_MEMBERS = {
        {14}, {0}, {1, 15, 18}, {16, 22}, {2, 3, 4, 5, 17, 19, 20, 21}, {6, 8, 9, 10},
        {7, 11, 12, 13},
    };

    /** Section label and prompt text ids by template. */
    static final int[] SECTION_LABELS = {150, 293, 149, 151, 351, 330};
    static final int[] PROMPTS = {154, 295, 153, 155, 352, 331};

    static final String UNSIGNED_BLOCK = "tckma    ";
    static final String TRUSTED_BLOCK = "trusted";
    private static final String[] ROW_NAMES = {"manufacturer", "operator", TRUSTED_BLOCK,
        UNSIGNED_BLOCK};
    private static final int[][] DEFAULT_ROWS = {
        {0x8105, 0x8105, 0x8105, 0x8105, 0x8105, 0x8105, 0x8105},
        {0x8105, 0x8105, 0x8105, 0x8105, 0x8105, 0x8105, 0x8105},
        {0x81FC, 0x81E4, 0x809B, 0x81E4, 0x81FC, 0x81FB, 0x81FB},
        {0x80FC, 0x81FC, 0x809B, 0x80FB, 0x80FC, 0x809B, 0x809B},
    };

    /** Groups that may not both be granted for good, and those that only warn. */
    static final int[][] REFUSING_PAIRS = {{NET_ACCESS, APP_AUTO_INVOCATION}};
    static final int[][] WARNING_PAIRS = {
        {MESSAGING, MULTIMEDIA_RECORDING}, {NET_ACCESS, MULTIMEDIA_RECORDING},
        {1, MULTIMEDIA_RECORDING},
    };
    static final int REFUSING_TEXT = 292;
    static final int WARNING_TEXT = 291;

    /**
     * 0 for unsigned suites (null, "tckma", and "tck" names but "tcktrusted"), 1 trusted, 2
     * operator, 3 manufacturer, -1 any other domain.
     */
    public static int domainIndex(String domain) {
        if (domain == null || domain.equals(UNSIGNED_BLOCK) || domain.equals("tckma")) {
            return 0;
        }
        if (domain.equals("trusted") || domain.equals("tcktrusted")) {
            return 1;
        }
        if (domain.startsWith("tck")) {
            return 0;
        }
        if (domain.equals("operator")) {
            return 2;
        }
        return domain.equals("manufacturer") ? 3 : -1;
    }

    /** The default group levels of the domain's own row, else of the block's row, else null. */
    public static int[] defaultLevels(String domain, String block) {
        for (int i = 0; i < ROW_NAMES.length; i++) {
            if (ROW_NAMES[i].equals(domain)) {
                return DEFAULT_ROWS[i];
            }
        }
        for (int i = 0; i < ROW_NAMES.length; i++) {
            if (ROW_NAMES[i].equals(block)) {
                return DEFAULT_ROWS[i];
            }
        }
        return null;
    }

    public static int permissionIndex(String name) {
        if (name != null) {
            for (int i = 0; i < PERMISSION_COUNT; i++) {
                if (PERMISSIONS[i].equals(name)) {
                    return i;
                }
            }
        }
        throw new SecurityException("Permission " + name + " is unknown");
    }

    public static String permissionName(int index) {
        return PERMISSIONS[index];
    }

    public static int groupOfPermission(int index) {
        if (index < 0 || index >= PERMISSION_COUNT) {
            throw new SecurityException("unknown permission");
        }
        return PERMISSION_GROUP[index];
    }

    /** The group with that name, else with that localised label. */
    public static int getGroupIndex(String nameOrLabel) {
        if (nameOrLabel != null) {
            for (int i = 0; i < GROUP_COUNT; i++) {
                if (GROUPS[i].equals(nameOrLabel)) {
                    return i;
                }
            }
            for (int i = 0; i < GROUP_COUNT; i++) {
                if (getGroupLabel(i).equals(nameOrLabel)) {
                    return i;
                }
            }
        }
        throw new SecurityException("unknown permission");
    }

    public static String getGroupName(int group) {
        return GROUPS[group];
    }

    public static String getGroupLabel(int group) {
        if (group < 0 || group >= GROUP_COUNT) {
            throw new SecurityException("unknown permission");
        }
        return Localizer.amsTextNoArgs(GROUP_LABELS[group]);
    }

    public static String getPromptSectionLabel(int template) {
        return Localizer.amsTextNoArgs(SECTION_LABELS[template]);
    }

    public static int groupTemplate(int group) {
        return GROUP_TEMPLATES[group];
    }

    public static int groupCount() {
        return GROUP_COUNT;
    }

    /** The name after its second-to-last point ("Connector.http"), or "Unknown Permission". */
    public static String shortPermissionName(String name) {
        try {
            permissionIndex(name);
        } catch (SecurityException e) {
            return "Unknown Permission";
        }
        int last = name.lastIndexOf('.');
        return name.substring(name.lastIndexOf('.', last - 1) + 1);
    }

    /**
     * 1 when the level grants without asking, 0 when the user must be asked;
     * SecurityException when it denies.
     */
    public static int checkLevel(int level) {
        if ((level & UNDECIDED) == 0) {
            int answer = level & ANSWER;
            if (answer <= 2) {
                throw new SecurityException("Operation not permitted");
            }
            return answer <= 5 ? 1 : 0;
        }
        int choices = level & CHOICES;
        if (choices == ALLOW_BLANKET) {
            return 1;
        }
        if (choices == ALLOW_REFUSAL) {
            throw new SecurityException("Operation never permitted");
        }
        return 0;
    }

    /** The permission a Connector URL (in any case) needs. */
    public static String permissionForUrl(String url) {
        int colon = url.indexOf(':');
        if (colon < 0) {
            throw new IllegalArgumentException();
        }
        // Only the scheme is compared in lower case (the rest of a long URL need not be).
        String suffix = url.substring(0, colon).toLowerCase();
        boolean server = url.startsWith("//:", colon + 1);
        if (server && suffix.equals("socket")) {
            suffix = "serversocket";
        } else if (server && suffix.equals("datagram")) {
            suffix = "datagramreceiver";
        } else if (suffix.equals("apdu")) {
            return url.toLowerCase().indexOf("sat") >= 0 ? "javax.microedition.apdu.sat"
                    : "javax.microedition.apdu.aid";
        } else if (suffix.equals("jcrmi")) {
            return "javax.microedition.jcrmi";
        }
        return "javax.microedition.io.Connector." + suffix;
    }
}
