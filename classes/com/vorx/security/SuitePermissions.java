package com.vorx.security;

import com.vorx.ams.Localizer;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import java.io.DataInputStream;
import java.io.IOException;

/**
 * One suite's permission levels: the level word of every permission and every function group
 * for the suite's domain, after the built-in defaults, the policy file and the user's stored
 * choices. The choices persist as one letter per permission ("permissions") and one per group
 * ("fg_permissions") in the suite's database entry: 'D' none, 'A' blanket grant, 'N'
 * refusal, 'X' not requested (denied), 'M' allowed, 'S' and 's' session answers kept for
 * messaging, 'P' kept.
 */
public class SuitePermissions extends SecurityPolicy {
    private final int[] levels = new int[PERMISSION_COUNT];
    private final int[] groupLevels = new int[GROUP_COUNT];
    private final String domain;
    private boolean policyLoaded;
    private boolean modesApplied;
    private final char[] permissionModes = new char[PERMISSION_COUNT];
    private final char[] groupModes = new char[GROUP_COUNT];
    /** The permissions a suite being installed asked for. */
    private boolean[] requested;

    public SuitePermissions(String domain, String permissionLetters, String groupLetters) {
        this.domain = domain;
        int index = domainIndex(domain);
        int[] defaults = defaultLevels(domain, index == 0 || index == -1 ? UNSIGNED_BLOCK
                : TRUSTED_BLOCK);
        for (int g = 0; g < GROUP_COUNT; g++) {
            groupLevels[g] = defaults[g];
            groupModes[g] = 'D';
            for (int m = 0; m < GROUP_MEMBERS[g].length; m++) {
                levels[GROUP_MEMBERS[g][m]] = defaults[g];
            }
        }
        for (int i = 0; i < PERMISSION_COUNT; i++) {
            permissionModes[i] = 'D';
        }
        copyLetters(permissionLetters, permissionModes);
        copyLetters(groupLetters, groupModes);
        policyLoaded = domain == null;
    }

    private static void copyLetters(String letters, char[] modes) {
        if (letters != null) {
            letters.getChars(0, Math.min(letters.length(), modes.length), modes, 0);
        }
    }

    public String getDomainName() {
        return domain;
    }

    /** Applies the policy file and the stored letters, once each. */
    public void ensureLoaded() {
        if (!policyLoaded) {
            try {
                parsePolicy(this, SecurityFiles.openPolicyStream());
            } catch (IOException e) {
                // no policy file: the built-in levels stay
            }
            policyLoaded = true;
        }
        if (!modesApplied) {
            modesApplied = true;
            applyModes(permissionModes, levels);
            applyModes(groupModes, groupLevels);
        }
    }

    public int getLevel(String permission) {
        ensureLoaded();
        return levels[permissionIndex(permission)];
    }

    public int getGroupLevel(int group) {
        ensureLoaded();
        return groupLevels[group];
    }

    public char getGroupMode(int group) {
        return groupModes[group];
    }

    public String permissionLetters() {
        return new String(permissionModes);
    }

    public String groupLetters() {
        return new String(groupModes);
    }

    /** Applies stored letters to the matching levels (the permissions' or the groups'). */
    public void applyModes(char[] modes, int[] target) {
        boolean ofPermissions = modes == permissionModes;
        for (int i = 0; i < modes.length; i++) {
            int level = target[i];
            switch (modes[i]) {
                case 'D':
                case 'P':
                case 'S':
                case 's':
                    break;
                case 'A':
                    if ((level & ALLOW_BLANKET) != 0
                            || (ofPermissions && isReceivingMessaging(i))) {
                        target[i] = (level & CHOICES) | BLANKET;
                    } else {
                        modes[i] = 'D';
                    }
                    break;
                case 'N':
                    if ((level & ALLOW_REFUSAL) != 0) {
                        target[i] = level & CHOICES;
                    } else {
                        modes[i] = 'D';
                    }
                    break;
                case 'X':
                    target[i] = DENIED;
                    break;
                case 'M':
                    target[i] = ALLOWED;
                    break;
                default:
                    target[i] = level & CHOICES;
            }
        }
    }

    private static boolean isReceivingMessaging(int permission) {
        return PERMISSION_GROUP[permission] == MESSAGING && permission != SMS_SEND;
    }

    /**
     * Notes a permission the suite being installed asks for: -1 never allowed (or unknown), 1
     * allowed without asking, 0 the user will be asked.
     */
    public int requestPermission(String permission) {
        ensureLoaded();
        int index;
        try {
            index = permissionIndex(permission);
        } catch (SecurityException e) {
            return -1;
        }
        if (requested == null) {
            requested = new boolean[PERMISSION_COUNT];
        }
        requested[index] = true;
        int choices = levels[index] & CHOICES;
        if (choices == ALLOW_REFUSAL) {
            return -1;
        }
        return choices == ALLOW_BLANKET ? 1 : 0;
    }

    /** Denies every permission the suite did not ask for; answers the permission letters. */
    public String finishInstall() {
        for (int i = 0; i < PERMISSION_COUNT; i++) {
            if (requested == null || !requested[i]) {
                permissionModes[i] = 'X';
                levels[i] = DENIED;
            }
        }
        requested = null;
        return new String(permissionModes);
    }

    /**
     * Records the user's answer for a group: session answers live in this object, blanket
     * answers and refusals also in the entry's letters when an entry is given, which is then
     * written to the suite database. One-shot answers change nothing.
     */
    public void setGroupSetting(int group, int answer, SelectorEntry entry) throws IOException {
        ensureLoaded();
        if (group < 0 || group >= GROUP_COUNT) {
            return;
        }
        if (group == MESSAGING) {
            setMessaging(answer, entry);
            return;
        }
        if (answer == ONESHOT || answer == ONESHOT_REFUSAL) {
            return;
        }
        groupLevels[group] = (groupLevels[group] & CHOICES) | answer;
        int[] members = GROUP_MEMBERS[group];
        for (int m = 0; m < members.length; m++) {
            if ((levels[members[m]] & FIXED) == 0) {
                levels[members[m]] = groupLevels[group];
            }
        }
        groupModes[group] = answer == BLANKET ? 'A' : answer == REFUSAL ? 'N' : 'D';
        if (entry != null) {
            for (int m = 0; m < members.length; m++) {
                if ((levels[members[m]] & FIXED) == 0) {
                    permissionModes[members[m]] = groupModes[group];
                }
            }
            persist(entry);
        }
    }

    /**
     * Messaging: an answer covers the whole group, sending and receiving alike. A one-shot
     * answer changes nothing and a session answer lasts for the session: neither becomes a
     * lasting grant (a one-shot "yes" to one message used to grant receiving for good).
     */
    private void setMessaging(int answer, SelectorEntry entry) throws IOException {
        if (answer == ONESHOT || answer == ONESHOT_REFUSAL) {
            return;
        }
        groupLevels[MESSAGING] = (groupLevels[MESSAGING] & CHOICES) | answer;
        int used = groupLevels[MESSAGING];
        char receiving = answer == REFUSAL ? 'N' : answer == BLANKET ? 'A'
                : answer == SESSION ? 'S' : answer == SESSION_REFUSAL ? 's' : 'D';
        char sending = receiving;
        int[] members = GROUP_MEMBERS[MESSAGING];
        for (int m = 0; m < members.length; m++) {
            if ((levels[members[m]] & FIXED) == 0) {
                levels[members[m]] = used;
            }
        }
        boolean sendFixed = (levels[SMS_SEND] & FIXED) != 0;
        if (!sendFixed) {
            levels[SMS_SEND] = groupLevels[MESSAGING];
        }
        if (entry != null) {
            for (int m = 0; m < members.length; m++) {
                if (members[m] != SMS_SEND && (levels[members[m]] & FIXED) == 0) {
                    permissionModes[members[m]] = receiving;
                }
            }
            if (!sendFixed) {
                permissionModes[SMS_SEND] = sending;
            }
            persist(entry);
        }
    }

    private void persist(SelectorEntry entry) throws IOException {
        entry.permissions = new String(permissionModes);
        entry.fgPermissions = new String(groupModes);
        SelectorStream.write(entry);
    }

    /**
     * The settings form's change of a group's letter, given to every member whose level is
     * not fixed; the levels stay until the letters are next applied. "Ask every time" for
     * messaging asks for receiving too (it once became a lasting grant to receive).
     */
    public void setGroupModeChar(int group, char letter) {
        groupModes[group] = letter;
        int[] members = GROUP_MEMBERS[group];
        for (int m = 0; m < members.length; m++) {
            if ((levels[members[m]] & FIXED) == 0) {
                permissionModes[members[m]] = letter;
            }
        }
    }

    /**
     * Whether giving group the letter conflicts with the letters of other groups: bit 31 and
     * the refusal text in buffer for a combination that is refused, bit 30 and the warning
     * text for one that only warns, with a bit per conflicting group; 0 for none.
     */
    public long findConflicts(int group, char letter, char[] letters, StringBuffer buffer) {
        long hits = pairConflicts(REFUSING_PAIRS, group, letter, letters, buffer);
        if (hits != 0) {
            replaceWithText(buffer, REFUSING_TEXT);
            return hits | (1L << 31);
        }
        hits = pairConflicts(WARNING_PAIRS, group, letter, letters, buffer);
        if (hits != 0) {
            replaceWithText(buffer, WARNING_TEXT);
            return hits | (1L << 30);
        }
        return 0;
    }

    private static long pairConflicts(int[][] pairs, int group, char letter, char[] letters,
            StringBuffer buffer) {
        long hits = 0;
        for (int p = 0; p < pairs.length; p++) {
            for (int direction = 0; direction < 2; direction++) {
                int a = pairs[p][direction];
                int b = pairs[p][1 - direction];
                if (a == group && letter == 'A' && letters[b] == 'A') {
                    if (buffer.length() > 0) {
                        buffer.append(", ");
                    }
                    buffer.append(getGroupLabel(b));
                    hits |= 1L << b;
                }
            }
        }
        return hits;
    }

    private static void replaceWithText(StringBuffer buffer, int textId) {
        String text = Localizer.amsTextOneArg(textId, buffer.toString());
        buffer.setLength(0);
        buffer.append(text);
    }

    /**
     * The conflict check of an answer chosen in a permission question. A blanket grant is
     * checked as the settings form checks "always allowed", so the question cannot make a
     * combination the form refuses; other grants last at most a session and never conflict.
     */
    public long checkAnswerConflicts(int group, int answer, StringBuffer buffer) {
        if (answer == REFUSAL) {
            return 0;
        }
        char letter = answer == BLANKET ? 'A' : (answer & 4) != 0 ? 'S' : 'O';
        return findConflicts(group, letter, groupModes, buffer);
    }

    /** The question put to the user for a permission the suite asks to use. */
    public String buildPromptText(String permission, String suiteName, String resource,
            String vendor) {
        resource = QuestionText.shownUrl(resource, QuestionText.RESOURCE_LIMIT);
        int index = permissionIndex(permission);
        int group = PERMISSION_GROUP[index];
        int question = index == SMS_SEND ? 294 : PROMPTS[GROUP_TEMPLATES[group]];
        return Localizer.amsText(question, new String[] {subject(suiteName, vendor),
            getGroupLabel(group), resource});
    }

    /** The question whether the suite at the URL may be installed for the suite named. */
    public String buildInstallPromptText(String suiteName, String url, String vendor) {
        return Localizer.amsText(725, new String[] {subject(suiteName, vendor),
            QuestionText.shownUrl(url, QuestionText.RESOURCE_LIMIT)});
    }

    /** The question whether the web URL may be opened in the browser for the suite named. */
    public String buildBrowserPromptText(String suiteName, String url, String vendor) {
        return Localizer.amsText(726, new String[] {subject(suiteName, vendor),
            QuestionText.shownUrl(url, QuestionText.RESOURCE_LIMIT)});
    }

    /** "The application NAME", with its signer for a suite of a trusted domain. */
    private String subject(String suiteName, String vendor) {
        suiteName = QuestionText.shown(suiteName, QuestionText.NAME_LIMIT);
        vendor = QuestionText.shown(vendor, QuestionText.NAME_LIMIT);
        return domainIndex(domain) == 0 ? Localizer.amsTextOneArg(324, suiteName)
                : Localizer.amsText(325, new String[] {suiteName, vendor});
    }

    /**
     * Applies a policy file to the permissions: block headers "modes:domain" give the level
     * of the TAB-indented names that follow, for the permissions of that exact domain.
     */
    public static void parsePolicy(SuitePermissions permissions, DataInputStream in) {
        if (in == null) {
            return;
        }
        String modes = "";
        String blockDomain = "";
        try {
            while (true) {
                String line = in.readUTF();
                String trimmed = line.trim();
                if (trimmed.length() == 0 || trimmed.charAt(0) == '#') {
                    continue;
                }
                if (line.charAt(0) != '\t') {
                    int colon = trimmed.indexOf(':');
                    if (colon >= 0) {
                        modes = trimmed.substring(0, colon);
                        blockDomain = trimmed.substring(colon + 1);
                    }
                    continue;
                }
                if (blockDomain.equals(permissions.domain)) {
                    int level = levelOfModes(modes);
                    if (level >= 0) {
                        permissions.setPolicyLevel(trimmed, level);
                    }
                }
            }
        } catch (IOException e) {
            // the end of the file, or a line that is not text
        } finally {
            try {
                in.close();
            } catch (IOException e) {
                // nothing more to read
            }
        }
    }

    /** The level word of a header's modes text, or -1 when it gives none. */
    static int levelOfModes(String modes) {
        if (modes.indexOf('M') >= 0) {
            return ALLOWED;
        }
        if (modes.indexOf('X') >= 0) {
            return DENIED;
        }
        int open = modes.indexOf('(');
        if (open < 0 || modes.indexOf(')') < 0) {
            return -1;
        }
        int level = UNDECIDED;
        for (int i = 0; i < open; i++) {
            int bit = "AoOsSN".indexOf(modes.charAt(i));
            if (bit >= 0) {
                level |= new int[] {ALLOW_BLANKET, ALLOW_ONESHOT_REFUSAL, ALLOW_ONESHOT,
                    ALLOW_SESSION_REFUSAL, ALLOW_SESSION, ALLOW_REFUSAL}[bit];
            }
        }
        if (open + 1 < modes.length()) {
            int answer = "NsoOSA".indexOf(modes.charAt(open + 1));
            if (answer >= 0) {
                level |= answer;
            }
        }
        return level;
    }

    /** Sets the level of a group ("*" every group) and then of the matching permissions. */
    public void setPolicyLevel(String name, int level) {
        for (int g = 0; g < GROUP_COUNT; g++) {
            if (name.equals("*") || GROUPS[g].equals(name)) {
                groupLevels[g] = level;
                for (int m = 0; m < GROUP_MEMBERS[g].length; m++) {
                    levels[GROUP_MEMBERS[g][m]] = level;
                }
            }
        }
        int star = name.indexOf('*');
        String prefix = star < 0 ? null : name.substring(0, star);
        for (int i = 0; i < PERMISSION_COUNT; i++) {
            if (prefix == null ? PERMISSIONS[i].equals(name) : PERMISSIONS[i].startsWith(prefix)) {
                levels[i] = level;
            }
        }
    }
}
