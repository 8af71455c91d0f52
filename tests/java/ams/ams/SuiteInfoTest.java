package ams;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.CommandState;
import com.vorx.ams.Main;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import harness.Check;
import harness.Test;

/** A suite record: its attribute file, its archive choice, signing, permissions. */
public final class SuiteInfoTest implements Test {
    public void run() throws Throwable {
        attributes();
        builtIn();
        archiveChoice();
        domainFromCommandLine();
    }

    private void attributes() throws Exception {
        SelectorEntry suite = entry("s50_");
        Files.write(AmsStorage.path("s50_suite.utf"), Files.utf(new String[] {
            "MIDlet-Name", "Fifty", "MIDlet-Jar-RSA-SHA1", "", "MIDlet-Name", "Again",
            "MIDlet-Jad-URL"}));
        SuiteInfo info = new SuiteInfo(suite, null);
        Check.equal("first of a key", "Fifty", info.getAttribute("MIDlet-Name"));
        Check.equal("both kept", 3, info.attributes.size());
        Check.equal("key without value dropped", null, info.getJadUrl());
        Check.that(info.isSigned(), "signed with an empty signature");
        SuiteInfo.storeAttributes(info.attributes, info.storagePath);
        Check.equal("stored again", 3, new SuiteInfo(suite, null).attributes.size());
    }

    /** A built-in record's attributes are the class image's own manifest. */
    private void builtIn() {
        SuiteInfo manager = SuiteInfo.builtIn("manager_", "com.vorx.ams.Manager", null);
        Check.equal("the image's name", "Brevanic Java", manager.getAttribute("MIDlet-Name"));
        Check.equal("the image's vendor", "Brevanic", manager.getAttribute("MIDlet-Vendor"));
    }

    /** The load-optimised copy when present, else the JAR; resources from it when closed. */
    private void archiveChoice() throws Exception {
        SelectorEntry suite = entry("s51_");
        Files.write(AmsStorage.path("s51_suite.utf"), Files.utf(new String[0]));
        byte[] jar = Jars.withEntry("a.txt", "plain");
        byte[] jah = Jars.withEntry("a.txt", "optimised");
        Files.write(AmsStorage.path("s51_suite.jar"), jar);
        SuiteInfo info = new SuiteInfo(suite, null);
        info.openJar();
        Check.equal("only the JAR", "plain", new String(info.getResourceBytes("/a.txt")));
        info.closeJar();
        Files.write(AmsStorage.path("s51_.jah"), jah);
        info.openJar();
        Check.equal("the copy first", "optimised", new String(info.getResourceBytes("a.txt")));
        info.closeJar();
        Check.equal("closed: from the copy", "optimised",
                new String(info.getResourceBytes("a.txt")));
    }

    private void domainFromCommandLine() throws Exception {
        SelectorEntry suite = entry("s52_");
        Files.write(AmsStorage.path("s52_suite.utf"), Files.utf(new String[0]));
        suite.domain = "trusted";
        suite.fgPermissions = "DDDDADD";
        suite.permissions = "DDDDADDDDDDDDDDDDDDDDDD";
        Main.state = new CommandState();
        Main.state.domain = "trusted";
        Check.equal("same domain keeps the letters", 'A',
                new SuiteInfo(suite, null).getPermissions().getGroupMode(4));
        Main.state.domain = "operator";
        SuiteInfo forced = new SuiteInfo(suite, null);
        Check.equal("other domain", "operator", forced.getPermissions().getDomainName());
        Check.equal("without the letters", 'D', forced.getPermissions().getGroupMode(4));
        Main.state = null;
    }

    private static SelectorEntry entry(String storageName) {
        SelectorStream.load();
        SelectorEntry suite = SelectorStream.findOrCreateSuite(storageName, true);
        suite.name = storageName;
        return suite;
    }
}
