package ams;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.SuitePermissions;
import harness.Check;
import harness.Test;
import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.IOException;

/** The fixed tables, level words, URL mapping and the policy file. */
public final class PolicyTest implements Test {
    private static final String HTTP = "javax.microedition.io.Connector.http";

    public void run() throws Throwable {
        domains();
        levelWords();
        urls();
        names();
        policyBlocks();
        policyFileOnDisk();
    }

    private void domains() {
        Object[][] cases = {
            {"tckma    ", new Integer(0)}, {"tckma", new Integer(0)}, {"tckfoo", new Integer(0)},
            {null, new Integer(0)}, {"tcktrusted", new Integer(1)}, {"trusted", new Integer(1)},
            {"operator", new Integer(2)}, {"manufacturer", new Integer(3)},
            {"trusted_thirdparty", new Integer(-1)},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal("domain " + cases[i][0], ((Integer) cases[i][1]).intValue(),
                    SecurityPolicy.domainIndex((String) cases[i][0]));
        }
    }

    private void levelWords() {
        int[][] answers = {{0x8105, 1}, {0x809B, 0}, {0x009C, 1}, {0x0006, 0}, {0x305, 1}};
        for (int i = 0; i < answers.length; i++) {
            Check.equal("level " + Integer.toHexString(answers[i][0]), answers[i][1],
                    SecurityPolicy.checkLevel(answers[i][0]));
        }
        Object[][] denials = {{new Integer(0x8080), "Operation never permitted"},
            {new Integer(0x0098), "Operation not permitted"},
            {new Integer(0x280), "Operation not permitted"}};
        for (int i = 0; i < denials.length; i++) {
            try {
                SecurityPolicy.checkLevel(((Integer) denials[i][0]).intValue());
                Check.fail("granted " + denials[i][0]);
            } catch (SecurityException e) {
                Check.equal("denial " + denials[i][0], denials[i][1], e.getMessage());
            }
        }
    }

    private void urls() {
        String[][] cases = {
            {"SOCKET://:5000", "javax.microedition.io.Connector.serversocket"},
            {"socket://host:80", "javax.microedition.io.Connector.socket"},
            {"datagram://:99", "javax.microedition.io.Connector.datagramreceiver"},
            {"datagram://host:99", "javax.microedition.io.Connector.datagram"},
            {"apdu:0;target=SAT", "javax.microedition.apdu.sat"},
            {"apdu:0;target=a0", "javax.microedition.apdu.aid"},
            {"jcrmi:0", "javax.microedition.jcrmi"},
            {"http://x/", HTTP},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal(cases[i][0], cases[i][1], SecurityPolicy.permissionForUrl(cases[i][0]));
        }
        try {
            SecurityPolicy.permissionForUrl("nocolon");
            Check.fail("a URL without scheme was mapped");
        } catch (IllegalArgumentException expected) {
            Check.equal("no message", null, expected.getMessage());
        }
    }

    private void names() {
        Check.equal("short", "io.PushRegistry",
                SecurityPolicy.shortPermissionName("javax.microedition.io.PushRegistry"));
        Check.equal("short unknown", "Unknown Permission",
                SecurityPolicy.shortPermissionName("x.y"));
        try {
            SecurityPolicy.permissionIndex("x.y");
            Check.fail("unknown permission accepted");
        } catch (SecurityException e) {
            Check.equal("unknown", "Permission x.y is unknown", e.getMessage());
        }
        Check.equal("group by name", 4, SecurityPolicy.getGroupIndex("NetAccess"));
    }

    /** Policy texts as the host JDK's writeUTF writes them, applied to one domain each. */
    private void policyBlocks() throws IOException {
        Object[][] cases = {
            // lines, domain, permission, level
            {new String[] {"A(A):trusted", "\tjavax.microedition.io.Connector.*"}, "trusted",
                HTTP, new Integer(0x8105)},
            {new String[] {"X:trusted", "\tMessaging"}, "trusted",
                "javax.wireless.messaging.sms.send", new Integer(0x280)},
            {new String[] {"NSO(O):operator", "\t" + HTTP}, "operator", HTTP, new Integer(0x80D3)},
            {new String[] {"M:tckma    ", "\t*"}, "tckma    ", HTTP, new Integer(0x80FC)},
            {new String[] {"M:tckma", "\t*"}, "tckma", HTTP, new Integer(0x305)},
            {new String[] {"\t" + HTTP, "M:trusted"}, "trusted", HTTP, new Integer(0x81FC)},
            {new String[] {"A(A): trusted", "\t*"}, "trusted", HTTP, new Integer(0x81FC)},
            {new String[] {"# comment", "", "X:operator", "no colon", "\tNetAccess"}, "operator",
                HTTP, new Integer(0x280)},
            {new String[] {"A:operator", "\tNetAccess"}, "operator", HTTP, new Integer(0x8105)},
        };
        for (int i = 0; i < cases.length; i++) {
            SuitePermissions permissions = new SuitePermissions((String) cases[i][1], null, null);
            SuitePermissions.parsePolicy(permissions, new DataInputStream(
                    new ByteArrayInputStream(Files.utf((String[]) cases[i][0]))));
            Check.equal("policy " + i, ((Integer) cases[i][3]).intValue(),
                    permissions.getLevel((String) cases[i][2]));
        }
        SuitePermissions all = new SuitePermissions("trusted", null, null);
        SuitePermissions.parsePolicy(all, new DataInputStream(new ByteArrayInputStream(
                Files.utf(new String[] {"X:trusted", "\t*"}))));
        for (int g = 0; g < SecurityPolicy.groupCount(); g++) {
            Check.equal("star group " + g, 0x280, all.getGroupLevel(g));
        }
    }

    /** The file under the security root is applied on first use. */
    private void policyFileOnDisk() throws IOException {
        Files.write(AmsStorage.path("policy.utf"),
                Files.utf(new String[] {"X:operator", "\tNetAccess"}));
        Check.equal("from the file", 0x280,
                new SuitePermissions("operator", null, null).getLevel(HTTP));
        Check.equal("null domain reads none", 0x80FC,
                new SuitePermissions(null, null, null).getLevel(HTTP));
        AmsStorage.delete(AmsStorage.path("policy.utf"));
    }
}
