package install;

import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.InvalidJadException;
import harness.Check;
import harness.Test;
import java.io.ByteArrayInputStream;
import java.io.IOException;

/** JAD and manifest reading: logical lines, name and value rules, merging, versions. */
public final class DescriptorTest implements Test {
    private static final String REQUIRED = "MIDlet-Name: Demo\nMIDlet-Vendor: V\n"
        + "MIDlet-Version: 1.0\nMIDlet-Jar-URL: demo.jar\nMIDlet-Jar-Size: 100\n";
    private static final String MANIFEST_TAIL = "MIDlet-1: Demo, , Demo\n"
        + "MicroEdition-Profile: MIDP-2.0\nMicroEdition-Configuration: CLDC-1.1\n";

    public void run() throws Throwable {
        lines();
        jadRules();
        merging();
        versions();
        reasonTexts();
    }

    /** {text, attribute, expected value} read without checks. */
    private void lines() throws IOException {
        String[][] cases = {
            {"MIDlet-Name: A\n B\n", "AB"},
            {"MIDlet-Name: A\r\n B\r\n", "AB"},
            {"MIDlet-Name: A\r B", "AB"},
            {"MIDlet-Name: A\n  B", "A B"},
            {"MIDlet-Name: A\n\tB: x\n", "A"},
            {"MIDlet-Name: A\u001A\n\u001A", "A"},
            {"\n\nMIDlet-Name:   A b  ", "A b"},
            {"MIDlet-Name: A", "A"},
            {"MIDlet-Name: MIDlet-Name: A", "MIDlet-Name: A"},
        };
        for (int i = 0; i < cases.length; i++) {
            DescriptorParser table = new DescriptorParser(false);
            table.parseJad(stream(cases[i][0]), null);
            Check.equal("line case " + i, cases[i][1], table.get("MIDlet-Name"));
        }
        DescriptorParser latin = new DescriptorParser(false);
        latin.parseJad(new ByteArrayInputStream(new byte[] {'N', ':', ' ', (byte) 0xE9}),
            "ISO-8859-1");
        Check.equal("charset", "\u00e9", latin.get("N"));
        DescriptorParser utf8 = new DescriptorParser(false);
        utf8.parseJad(new ByteArrayInputStream(new byte[] {'N', ':', (byte) 0xC3, (byte) 0xA9}),
            null);
        Check.equal("UTF-8 by default", "\u00e9", utf8.get("N"));
    }

    /** {extra JAD lines, expected reason}; 0 when the JAD parses. */
    private void jadRules() throws IOException {
        Object[][] cases = {
            {"MIDlet-Description: a\tb\n", new Integer(0)},
            {"MIDlet-Description: a\u0001b\n", new Integer(29)},
            {"MIDlet-Description: a\u007Fb\n", new Integer(29)},
            {"MIDlet-Name : x\n", new Integer(28)},
            {"Bad/Name: x\n", new Integer(28)},
            {"Bad(Name: x\n", new Integer(28)},
            {"no colon here\n", new Integer(28)},
            {": no name\n", new Integer(28)},
            {"MIDlet-\u00c9: x\n", new Integer(0)},
        };
        for (int i = 0; i < cases.length; i++) {
            int expected = ((Integer) cases[i][1]).intValue();
            Check.equal("JAD rule " + i, expected, jadReason(REQUIRED + cases[i][0]));
        }
        // The installed suite keeps its attributes as writeUTF strings (at most 65535 bytes
        // each): a value it could not store is refused with the descriptor, not after the
        // download at the install's commit.
        StringBuffer accents = new StringBuffer();
        for (int i = 0; i < 33000; i++) {
            accents.append('\u00e9');
        }
        Check.equal("value of 66000 bytes", 29,
            jadReason(REQUIRED + "MIDlet-Description: " + accents + "\n"));
        String fits = accents.toString().substring(0, 32000) + "abc";
        DescriptorParser stored = jad(REQUIRED + "MIDlet-Description: " + fits + "\n");
        java.io.ByteArrayOutputStream file = new java.io.ByteArrayOutputStream();
        stored.store(new java.io.DataOutputStream(file));
        DescriptorParser back = new DescriptorParser(false);
        back.load(new java.io.DataInputStream(new ByteArrayInputStream(file.toByteArray())));
        Check.equal("value of 64003 bytes stored", fits, back.get("MIDlet-Description"));
        Check.equal("JAR size missing", 21, jadReason("MIDlet-Name: Demo\nMIDlet-Vendor: V\n"
            + "MIDlet-Version: 1.0\nMIDlet-Jar-URL: demo.jar\n"));
        Check.equal("JAR URL empty", 18, jadReason("MIDlet-Jar-URL:\n" + REQUIRED
            .substring(0, REQUIRED.indexOf("MIDlet-Jar-URL")) + "MIDlet-Jar-Size: 1\n"));
        Check.equal("name missing first", 13, jadReason("MIDlet-Vendor: V\n"));
        DescriptorParser repeated = jad(REQUIRED + "MIDlet-Name: Other\nX:\nX: second\nX: third\n");
        Check.equal("first value wins", "Demo", repeated.get("MIDlet-Name"));
        Check.equal("empty value replaced", "second", repeated.get("X"));
        DescriptorParser lenient = new DescriptorParser(false);
        lenient.parseJad(stream("bad line\nMIDlet-Name: kept\n"), null);
        Check.equal("unchecked read keeps the good lines", "kept", lenient.get("MIDlet-Name"));
    }

    /** {extra JAD lines, manifest, merge reason; negated when the merge throws it}. */
    private void merging() throws IOException {
        String manifest = "MIDlet-Name: Demo\nMIDlet-Vendor: V\nMIDlet-Version: 1.0.0\n"
            + MANIFEST_TAIL;
        String signed = "MIDlet-Jar-RSA-SHA1: c2ln\n";
        Object[][] cases = {
            {"", manifest, new Integer(0)},
            {"", manifest + "MIDlet-Description: other\n", new Integer(0)},
            {signed, manifest + "MIDlet-Description: other\n", new Integer(0)},
            {signed + "MIDlet-Description: one\n", manifest + "MIDlet-Description: other\n",
                new Integer(53)},
            {"", "MIDlet-Name: Other\n" + manifest, new Integer(25)},
            {"", manifest + "MIDlet-Name: Other\n", new Integer(25)},
            {"", manifest.replace('0', '1'), new Integer(26)},
            {"", "MIDlet-Vendor: W\n" + manifest, new Integer(27)},
            {"MIDlet-Permissions: a.b, c.d\n", manifest + "MIDlet-Permissions: c.d,a.b\n",
                new Integer(0)},
            {"MIDlet-Permissions: a.b, c.d\n", manifest + "MIDlet-Permissions: c.d\n",
                new Integer(53)},
            {"MIDlet-Permissions-Opt: a.b\n", manifest + "MIDlet-Permissions-Opt: x.y\n",
                new Integer(53)},
            {signed + "MIDlet-Permissions: a.b\n", manifest, new Integer(53)},
            {"", manifest + "Bad.Name: x\n", new Integer(28)},
            {"", "MIDlet-Name: Demo\nMIDlet-Version: 1.0\n" + MANIFEST_TAIL,
                new Integer(-14)},
            {"", "MIDlet-Vendor: V\nMIDlet-Version: 1.0\n" + MANIFEST_TAIL, new Integer(-13)},
            {"", "MIDlet-Name: Demo\nMIDlet-Vendor: V\nMIDlet-Version:\n" + MANIFEST_TAIL,
                new Integer(-15)},
            {"", "MIDlet-Name: Demo\nMIDlet-Vendor: V\nMIDlet-Version: 1.0\n",
                new Integer(-80)},
            {"MIDlet-1: Demo, , Demo\n", "MIDlet-Name: Demo\nMIDlet-Vendor: V\n"
                + "MIDlet-Version: 1.0\nMicroEdition-Profile: MIDP-2.0\n", new Integer(-41)},
        };
        for (int i = 0; i < cases.length; i++) {
            DescriptorParser table = jad(REQUIRED + cases[i][0]);
            int expected = ((Integer) cases[i][2]).intValue();
            int reason;
            try {
                reason = table.parseManifest(stream((String) cases[i][1]));
            } catch (InvalidJadException e) {
                reason = -e.getReason();
            }
            Check.equal("merge " + i, expected, reason);
        }
        DescriptorParser table = jad(REQUIRED + "MIDlet-Description: JAD's\n");
        table.parseManifest(stream(manifest + "MIDlet-Description: manifest's\nExtra: e\n"));
        Check.equal("JAD value kept", "JAD's", table.get("MIDlet-Description"));
        Check.equal("manifest adds", "e", table.get("Extra"));
        Check.equal("JAD version kept", "1.0", table.get("MIDlet-Version"));
        DescriptorParser alone = new DescriptorParser(true);
        alone.parseManifest(stream("Manifest-Version: 1.0\n" + manifest));
        Check.equal("a manifest alone", "Demo", alone.get("MIDlet-Name"));
    }

    private void versions() {
        String[] valid = {"1", "1.0", "1.0.2", "10.20.30", "0.0.0"};
        String[] invalid = {"", "1.", "1.0.", ".1", "1..2", "1.0.2.3", "1.a", "v1"};
        for (int i = 0; i < valid.length; i++) {
            DescriptorParser.checkVersion(valid[i]);
        }
        for (int i = 0; i < invalid.length; i++) {
            try {
                DescriptorParser.checkVersion(invalid[i]);
                Check.fail("version accepted: \"" + invalid[i] + "\"");
            } catch (NumberFormatException expected) {
                // Refused.
            }
        }
        String[][] compares = {
            {"1.0", "1.0.0"}, {"1", "1.0.0"}, {"1.0.1", "1.0"}, {"1.2", "1.10"}, {"2", "1.9.9"},
            {"1.0.2", "1.0.3"}, {null, null}, {null, "0"}, {"0", null}, {"1.0.2.9", "1.0.2.1"},
        };
        int[] order = {0, 0, 1, -1, 1, -1, 0, -1, 1, 0};
        for (int i = 0; i < compares.length; i++) {
            Check.equal("compare " + compares[i][0] + " with " + compares[i][1],
                order[i], DescriptorParser.compareVersions(compares[i][0], compares[i][1]));
        }
        try {
            DescriptorParser.compareVersions("1.x", "1.0");
            Check.fail("a letter compared");
        } catch (NumberFormatException expected) {
            // Refused.
        }
    }

    /**
     * {reason, detail 1, detail 2, with the reason, expected}: the texts the screens show,
     * filled with the word "MIDlet", a path and the details, and their hint lines.
     */
    private void reasonTexts() {
        String path = "/p/a.jad";
        Object[][] cases = {
            {new Integer(InvalidJadException.DEVICE_INCOMPATIBLE), null, null, Boolean.FALSE,
                "This device cannot run the MIDlet /p/a.jad: its configuration or profile is"
                + " not supported."},
            {new Integer(InvalidJadException.OLD_VERSION), "2.0", "1.0", Boolean.FALSE,
                "A newer version of this MIDlet (2.0) is installed. Replace it with version"
                + " 1.0?\nContact the provider of the application."},
            {new Integer(InvalidJadException.JAD_SERVER_NOT_FOUND), null, null, Boolean.TRUE,
                "The descriptor of the MIDlet /p/a.jad cannot be found. - 1\nCheck the"
                + " address and the connection, then try again."},
            {new Integer(InvalidJadException.DOWNLOAD_FULL), "12", null, Boolean.FALSE,
                "There is not enough storage to download the MIDlet /p/a.jad (12 KB)."
                + "\nContact the provider of the application."},
            {new Integer(InvalidJadException.DOWNLOAD_FULL), null, null, Boolean.FALSE,
                "There is not enough storage to download the MIDlet /p/a.jad."
                + "\nContact the provider of the application."},
            {new Integer(InvalidJadException.UNAUTHORIZED), null, null, Boolean.TRUE,
                "Reason = 33"},
        };
        for (int i = 0; i < cases.length; i++) {
            InvalidJadException e = new InvalidJadException(((Integer) cases[i][0]).intValue(),
                (String) cases[i][1], (String) cases[i][2]);
            Check.equal("reason text " + i, cases[i][4], e.getLocalizedText("MIDlet", path,
                ((Boolean) cases[i][3]).booleanValue()));
        }
    }

    private static int jadReason(String text) throws IOException {
        try {
            jad(text);
            return 0;
        } catch (InvalidJadException e) {
            return e.getReason();
        }
    }

    private static DescriptorParser jad(String text) throws IOException {
        DescriptorParser table = new DescriptorParser(true);
        table.parseJad(stream(text), null);
        return table;
    }

    private static ByteArrayInputStream stream(String text) {
        try {
            return new ByteArrayInputStream(text.getBytes("UTF-8"));
        } catch (java.io.UnsupportedEncodingException e) {
            throw new RuntimeException(e.toString());
        }
    }
}
