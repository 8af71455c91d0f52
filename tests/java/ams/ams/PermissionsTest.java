package ams;

import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.security.QuestionText;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.SuitePermissions;
import harness.Check;
import harness.Test;

/** A suite's permissions: install classification, stored letters, answers, conflicts. */
public final class PermissionsTest implements Test {
    private static final String HTTP = "javax.microedition.io.Connector.http";
    private static final String SOCKET = "javax.microedition.io.Connector.socket";
    private static final String SEND = "javax.wireless.messaging.sms.send";
    private static final String RECEIVE = "javax.wireless.messaging.sms.receive";

    public void run() throws Throwable {
        install();
        storedLetters();
        messagingOneShot();
        blanketAnswerPersists();
        conflicts();
        questionText();
    }

    /**
     * What a suite spelled, inside a question: controls and direction characters escaped, the
     * length bounded with "..." (an escape and a surrogate pair are never cut in two), a text
     * that fits kept whole.
     */
    private void questionText() {
        String[][] cases = {
            {"a\nb\rc\u202Ed\u200Fe\u0085f\u2028g", "80",
                "a\\u000Ab\\u000Dc\\u202Ed\\u200Fe\\u0085f\\u2028g"},
            {"12345678901234567890", "20", "12345678901234567890"},
            {"123456789012345678901", "20", "12345678901234567..."},
            {"1234567890123456\n7890", "20", "1234567890123456..."},
            {"caf\u00e9 \u05d0\u05d1", "20", "caf\u00e9 \u05d0\u05d1"},
            {"1234567890123456\uD83D\uDE00890", "20", "1234567890123456..."},
            {"123456789012345\uD83D\uDE008901", "20", "123456789012345\uD83D\uDE00..."},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal("shown " + i, cases[i][2],
                QuestionText.shown(cases[i][0], Integer.parseInt(cases[i][1])));
        }
        // A user name long enough to push the server out of the cut: the server stays whole.
        String user = "http://bank.example:443&" + repeat('a', 110);
        String[][] urls = {
            {user + "@evil.example:8080/x.jad",
                "http://..." + repeat('a', 89) + "@evil.example:8080..."},
            {user + "@evil.example", "http://..." + repeat('a', 94) + "@evil.example"},
            {"http://victim@evil.example/" + repeat('d', 200),
                "http://victim@evil.example/" + repeat('d', 90) + "..."},
            {"http://victim@evil.example/", "http://victim@evil.example/"},
        };
        for (int i = 0; i < urls.length; i++) {
            Check.equal("URL shown " + i, urls[i][1],
                QuestionText.shownUrl(urls[i][0], QuestionText.RESOURCE_LIMIT));
        }
        SuitePermissions asking = new SuitePermissions("tckma    ", null, null);
        String[] questions = {asking.buildPromptText(HTTP, "Suite", urls[0][0], ""),
            asking.buildInstallPromptText("Suite", urls[0][0], ""),
            asking.buildBrowserPromptText("Suite", urls[0][0], "")};
        for (int i = 0; i < questions.length; i++) {
            Check.that(questions[i].indexOf("@evil.example:8080") > 0,
                "question " + i + " names the server: " + questions[i]);
        }
        StringBuffer path = new StringBuffer("file:////Temp/");
        while (path.length() < 3000) {
            path.append("d/");
        }
        SuitePermissions permissions = new SuitePermissions("tckma    ", null, null);
        String shortText = permissions.buildPromptText(HTTP, "Suite", "http://a/", "");
        String longText = permissions.buildPromptText(HTTP, "Suite\u202E", path + "\nYes.", "");
        String tail = shortText.substring(shortText.indexOf("http://a/") + 9);
        Check.that(longText.endsWith(tail), "the question's own words end it: " + longText);
        Check.that(longText.length() < shortText.length() + QuestionText.RESOURCE_LIMIT + 10,
            "the resource is cut: " + longText.length());
        Check.that(longText.indexOf('\n') < 0 && longText.indexOf('\u202E') < 0,
            "no control or direction character: " + longText);
    }

    private void install() {
        SuitePermissions permissions = new SuitePermissions("tckma    ", null, null);
        Check.equal("http asks", 0, permissions.requestPermission(HTTP));
        Check.equal("unknown", -1, permissions.requestPermission("x.y"));
        String letters = permissions.finishInstall();
        Check.equal("letters", "XXXXDXXXXXXXXXXXXXXXXXX", letters);
        Check.equal("socket denied", 0x280, permissions.getLevel(SOCKET));
        try {
            SecurityPolicy.checkLevel(permissions.getLevel(SOCKET));
            Check.fail("socket granted");
        } catch (SecurityException e) {
            Check.equal("socket", "Operation not permitted", e.getMessage());
        }
        Check.equal("manufacturer grants", 1,
                new SuitePermissions("manufacturer", null, null).requestPermission(HTTP));
    }

    /** Letters applied to levels, and letters the level does not allow reset to 'D'. */
    private void storedLetters() {
        // NetAccess of unsigned suites (0x80FC) allows no blanket grant; trusted (0x81FC) does.
        SuitePermissions unsigned = new SuitePermissions("tckma    ", "XXXXA", "ANNNN");
        Check.equal("A not allowed", 0x80FC, unsigned.getLevel(HTTP));
        Check.equal("letter reset", "XXXXD", unsigned.permissionLetters().substring(0, 5));
        Check.equal("X", 0x280, unsigned.getLevel("javax.microedition.io.Connector.comm"));
        Check.equal("group N", 0x00F8, unsigned.getGroupLevel(4));
        SuitePermissions trusted = new SuitePermissions("trusted", "DDDDADDDDDDDDDDDDDDDDDM",
                null);
        Check.equal("A allowed", 0x01FD, trusted.getLevel(HTTP));
        Check.equal("M", 0x305,
                trusted.getLevel("javax.microedition.media.control.VideoControl.getSnapshot"));
        Check.equal("granted", 1, SecurityPolicy.checkLevel(trusted.getLevel(HTTP)));
    }

    /**
     * A one-shot grant to messaging grants nothing lasting: receiving and sending keep
     * asking and no letter changes; a session grant is kept as a session letter for both.
     */
    private void messagingOneShot() throws Exception {
        SelectorEntry suite = suiteEntry("s40_");
        SuitePermissions permissions = new SuitePermissions("trusted", null, null);
        String before = permissions.permissionLetters();
        permissions.setGroupSetting(SecurityPolicy.MESSAGING, SecurityPolicy.ONESHOT, suite);
        Check.equal("receive still asks", 0, SecurityPolicy.checkLevel(permissions.getLevel(RECEIVE)));
        Check.equal("send asks", 0, SecurityPolicy.checkLevel(permissions.getLevel(SEND)));
        Check.equal("letters unchanged", before, permissions.permissionLetters());
        permissions.setGroupSetting(SecurityPolicy.MESSAGING, SecurityPolicy.SESSION, suite);
        Check.equal("receive for the session", 1,
                    SecurityPolicy.checkLevel(permissions.getLevel(RECEIVE)));
        Check.equal("receive letter", 'S', suite.permissions.charAt(15));
        Check.equal("send letter", 'S', suite.permissions.charAt(18));
        SelectorStream.load();
        Check.equal("persisted", suite.permissions, SelectorStream.findSuite("s40_").permissions);
        SuitePermissions next = new SuitePermissions("trusted", suite.permissions, null);
        Check.equal("next session asks again", 0, SecurityPolicy.checkLevel(next.getLevel(RECEIVE)));
    }

    private void blanketAnswerPersists() throws Exception {
        SelectorEntry suite = suiteEntry("s41_");
        SuitePermissions permissions = new SuitePermissions("trusted", null, null);
        permissions.setGroupSetting(4, SecurityPolicy.BLANKET, suite);
        Check.equal("group letter", 'A', suite.fgPermissions.charAt(4));
        Check.equal("member letter", 'A', suite.permissions.charAt(4));
        SuitePermissions again = new SuitePermissions("trusted", suite.permissions,
                suite.fgPermissions);
        Check.equal("granted next time", 1, SecurityPolicy.checkLevel(again.getLevel(SOCKET)));
        SuitePermissions session = new SuitePermissions("trusted", null, null);
        session.setGroupSetting(4, SecurityPolicy.SESSION, suite);
        Check.equal("session letter", 'D', session.getGroupMode(4));
    }

    private void conflicts() {
        SuitePermissions permissions = new SuitePermissions("trusted", null, null);
        char[] letters = "ADDDADD".toCharArray();
        StringBuffer text = new StringBuffer();
        long refused = permissions.findConflicts(4, 'A', letters, text);
        Check.equal("refused", (1L << 31) | 1L, refused);
        letters = "DDDDADD".toCharArray();
        text.setLength(0);
        long warned = permissions.findConflicts(3, 'A', letters, text);
        Check.equal("warned", (1L << 30) | (1L << 4), warned);
        Check.equal("none", 0L, permissions.findConflicts(3, 'N', letters, new StringBuffer()));
    }

    private static SelectorEntry suiteEntry(String storageName) {
        SelectorStream.load();
        SelectorEntry suite = SelectorStream.findOrCreateSuite(storageName, true);
        suite.name = storageName;
        return suite;
    }

    private static String repeat(char c, int n) {
        StringBuffer b = new StringBuffer(n);
        for (int i = 0; i < n; i++) {
            b.append(c);
        }
        return b.toString();
    }
}
