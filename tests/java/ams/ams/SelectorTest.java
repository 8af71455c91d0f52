package ams;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import harness.Check;
import harness.Test;
import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;

/** The suite database: its text both ways, faults in it, the file, storage names, look-ups. */
public final class SelectorTest implements Test {
    static final String SEP = ", \\\n\t";

    public void run() throws Throwable {
        roundTrip();
        badSuiteCountStopsTheRead();
        illegalTagsAreSkipped();
        counterWithoutHeader();
        hiddenFolders();
        fileAndInterruptedWrite();
        largeDatabase();
    }

    /** A folder holding a suite whose names carry commas and backslashes. */
    private void roundTrip() throws IOException {
        String text = "nextroot=3\n"
                + "folder=Games" + SEP + "modifiable=Y" + SEP + "removable=N" + SEP
                + "modifiableContent=Y\n"
                + "suite=A\\, b\\\\c" + SEP + "real-name=Real" + SEP + "vendor=V\\,1" + SEP
                + "root=s2_" + SEP + "num=2" + SEP + "preinstalled=N" + SEP + "domain=trusted"
                + SEP + "removable=Y" + SEP + "permissions=DDX" + SEP + "fg_permissions=AN"
                + SEP + "install_time=1234567890123" + SEP + "version=1.0.1\n"
                + "midlet=First" + SEP + "class=a.First\n"
                + "midlet=Second" + SEP + "icon=/i.png" + SEP + "class=a.Second\n"
                + "endfolder=\n"
                + "command=Browser\n";
        SelectorEntry root = new SelectorEntry(SelectorEntry.FOLDER, "root");
        SelectorStream.parse(text, root);
        Check.equal("written back", text, SelectorStream.format(root, true));
        SelectorEntry folder = root.firstChild;
        SelectorEntry suite = folder.firstChild;
        Check.that(!(folder.removable), "folder removable");
        Check.equal("name", "A, b\\c", suite.name);
        Check.equal("vendor", "V,1", suite.vendor);
        Check.equal("midlets", 2, suite.childCount);
        Check.equal("second index", 2, suite.childAt(2).index);
        Check.equal("install time", 1234567890123L, suite.installTime);
        Check.equal("command after folder", "Browser", folder.next.name);
        Check.equal("by class", suite.childAt(2),
                SelectorStream.findChildByField(suite, "a.Second"));
        Check.equal("next storage name", "s3_", SelectorStream.newStorageName());

        SelectorEntry spaced = new SelectorEntry(SelectorEntry.FOLDER, "root");
        SelectorStream.parse("folder=  padded name  " + SEP + "modifiable=Y\nendfolder=\n",
                spaced);
        Check.equal("trimmed", "padded name", spaced.firstChild.name);
    }

    /** "num" 2 with one MIDlet: the read stops at the next record; what came before stays. */
    private void badSuiteCountStopsTheRead() {
        String text = "suite=S" + SEP + "root=s0_" + SEP + "num=2\n" + "midlet=Only\n"
                + "suite=Lost" + SEP + "root=s1_" + SEP + "num=0\n";
        SelectorEntry root = new SelectorEntry(SelectorEntry.FOLDER, "root");
        try {
            SelectorStream.parse(text, root);
            Check.fail("a suite short of MIDlets was accepted");
        } catch (IOException expected) {
            // stopped
        }
        Check.equal("kept suite", "S", root.firstChild.name);
        Check.equal("its MIDlet", "Only", root.firstChild.firstChild.name);
        Check.equal("lost later records", null, root.firstChild.next);

        SelectorEntry noRoot = new SelectorEntry(SelectorEntry.FOLDER, "root");
        try {
            SelectorStream.parse("suite=S" + SEP + "num=0\n", noRoot);
            Check.fail("a suite without storage name was accepted");
        } catch (IOException expected) {
            // stopped at the end of the text
        }
        try {
            SelectorStream.parse("suite=S" + SEP + "root=s0_" + SEP + "num=x\n",
                    new SelectorEntry(SelectorEntry.FOLDER, "root"));
            Check.fail("a bad number was accepted");
        } catch (NumberFormatException expected) {
            // stopped
        } catch (IOException e) {
            Check.fail("bad number: " + e);
        }
    }

    /** An "endfolder" at the top, a MIDlet outside a suite and unknown keys are skipped. */
    private void illegalTagsAreSkipped() throws IOException {
        String text = "endfolder=\n" + "midlet=Stray" + SEP + "class=x.Y\n"
                + "folder=F" + SEP + "colour=red" + SEP + "modifiable=N\nendfolder=\n";
        SelectorEntry root = new SelectorEntry(SelectorEntry.FOLDER, "root");
        SelectorStream.parse(text, root);
        Check.equal("one entry", 1, root.childCount);
        Check.equal("the folder", "F", root.firstChild.name);
        Check.that(root.firstChild.modifiable, "its fields after the unknown key are dropped");
    }

    /** Without a "nextroot" line the counter stays at -1. */
    private void counterWithoutHeader() throws IOException {
        SelectorStream.nextroot = -1;
        SelectorStream.parse("command=C\n", new SelectorEntry(SelectorEntry.FOLDER, "root"));
        Check.equal("first", "s-1_", SelectorStream.newStorageName());
        Check.equal("then", "s0_", SelectorStream.newStorageName());
        Check.equal("number", 12, SelectorStream.storageNumber("s12_"));
    }

    /** A hidden folder's suites are in the whole list only. */
    private void hiddenFolders() throws IOException {
        writeDatabase("nextroot=2\n" + "suite=Top" + SEP + "root=s0_" + SEP + "num=0\n"
                + "folder=Secret" + SEP + "hidden=Y" + SEP + "modifiable=Y\n"
                + "suite=Inside" + SEP + "vendor=Me" + SEP + "root=s1_" + SEP + "num=0\n"
                + "endfolder=\n");
        SelectorStream.load();
        Check.equal("visible", 1, SelectorStream.listSuites(null).size());
        Check.equal("all", 2, SelectorStream.listAllSuites().size());
        Check.equal("found by storage name", "Inside", SelectorStream.findSuite("s1_").name);
        Check.equal("by vendor and name", "s1_",
                SelectorStream.findSuiteByVendorName("Me", "Inside").root);
        Check.equal("folders", 2, SelectorStream.listAllFolders().size());
        Check.equal("visible folders", 1, SelectorStream.listFolders(null).size());
    }

    /** A write replaces the file; a left-over temporary file becomes the database. */
    private void fileAndInterruptedWrite() throws IOException {
        writeDatabase("nextroot=0\n");
        SelectorStream.load();
        SelectorEntry suite = SelectorStream.findOrCreateSuite(SelectorStream.newStorageName(),
                true);
        suite.name = "New";
        suite.realName = "New";
        SelectorStream.write(suite);
        AmsStorage.rename(AmsStorage.path("selector.utf"), AmsStorage.path("selector.wrt"));
        SelectorStream.load();
        Check.equal("adopted", "New", SelectorStream.findSuite("s0_").name);
        Check.that(AmsStorage.exists(AmsStorage.path("selector.utf")), "renamed");
        Check.equal("counter", 1, SelectorStream.nextroot);
        SelectorStream.remove(SelectorStream.findSuite("s0_"));
        SelectorStream.write(SelectorStream.rootFolder());
        SelectorStream.load();
        Check.equal("removed", 0, SelectorStream.listAllSuites().size());
    }

    /** A database past 64 KB is written whole and read back whole. */
    private void largeDatabase() throws IOException {
        writeDatabase("nextroot=0\n");
        SelectorStream.load();
        StringBuffer longName = new StringBuffer();
        for (int i = 0; i < 200; i++) {
            longName.append("\u00e9,");
        }
        for (int i = 0; i < 120; i++) {
            SelectorEntry suite = SelectorStream.findOrCreateSuite(
                    SelectorStream.newStorageName(), true);
            suite.name = longName.toString() + i;
            suite.realName = suite.name;
        }
        SelectorStream.write(SelectorStream.rootFolder());
        SelectorStream.load();
        Check.equal("all suites back", 120, SelectorStream.listAllSuites().size());
        Check.equal("last name", longName.toString() + 119,
                SelectorStream.findSuite("s119_").name);
    }

    static void writeDatabase(String text) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        new DataOutputStream(bytes).writeUTF(text);
        Files.write(AmsStorage.path("selector.utf"), bytes.toByteArray());
        AmsStorage.delete(AmsStorage.path("selector.wrt"));
    }
}
