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
        namesComeBackWhole();
        faultsHideNothingElse();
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

    /**
     * Names and the other texts of a suite's and a MIDlet's records (domain, signer, version,
     * id, class, icon) with what the text form uses itself (commas, backslashes, line feeds),
     * control characters, blanks at the ends and 100 KB come back as they were.
     */
    private void namesComeBackWhole() {
        StringBuffer long100k = new StringBuffer();
        while (long100k.length() < 100 * 1024) {
            long100k.append("name, \\ ");
        }
        String[] names = {"two\nlines", "carriage\rreturn", "nul\0inside", "\0",
            "\n", "  padded  ", "tab\tend\t", "tckma    ", "\\u0041 not an escape", "eof\032mark",
            "\u4e2d\u6587", long100k.toString()};
        for (int i = 0; i < names.length; i++) {
            SelectorEntry root = new SelectorEntry(SelectorEntry.FOLDER, "root");
            SelectorEntry suite = new SelectorEntry(SelectorEntry.SUITE, names[i]);
            suite.realName = "real " + names[i];
            suite.vendor = names[i];
            suite.root = "s0_";
            // The 100 KB text as names only: in every field the record passes the heap.
            String other = names[i].length() > 1000 ? "other" : names[i];
            suite.domain = other;
            suite.signingInfo = other;
            suite.version = other;
            SelectorStream.append(suite, root);
            suite.suiteId = other;
            SelectorEntry midlet = new SelectorEntry(SelectorEntry.MIDLET, names[i]);
            midlet.className = other;
            midlet.icon = other;
            SelectorStream.append(midlet, suite);
            String text = SelectorStream.format(root, false);
            SelectorEntry back = new SelectorEntry(SelectorEntry.FOLDER, "root");
            SelectorStream.parse(text, back);
            String what = "name " + i;
            Check.equal(what + ": suites", 1, back.childCount);
            Check.equal(what, names[i], back.firstChild.name);
            Check.equal(what + " (real)", "real " + names[i], back.firstChild.realName);
            Check.equal(what + " (vendor)", names[i], back.firstChild.vendor);
            Check.equal(what + " (domain)", other, back.firstChild.domain);
            Check.equal(what + " (signer)", other, back.firstChild.signingInfo);
            Check.equal(what + " (version)", other, back.firstChild.version);
            Check.equal(what + " (id)", other, back.firstChild.suiteId);
            Check.equal(what + " (class)", other, back.firstChild.firstChild.className);
            Check.equal(what + " (icon)", other, back.firstChild.firstChild.icon);
            Check.equal(what + " (MIDlet)", names[i], back.firstChild.firstChild.name);
            Check.equal(what + ": written again", text, SelectorStream.format(back, false));
        }
    }

    /**
     * Records that cannot be read are reported and skipped; the suites after them are read.
     * A name's line feed that an older version wrote as it stands continues the name.
     */
    private void faultsHideNothingElse() {
        String later = "suite=Later" + SEP + "root=s3_" + SEP + "num=0\n";
        String[] faults = {
            "suite=Short" + SEP + "root=s0_" + SEP + "num=2\n" + "midlet=Only\n",
            "suite=NoRoot" + SEP + "num=0\n",
            "suite=BadNumber" + SEP + "root=s0_" + SEP + "num=x\n",
            "suite=NoKey" + SEP + "root=s0_" + SEP + "just text" + SEP + "num=0\n",
        };
        String[] kept = {"Short", null, "BadNumber", "NoKey"};
        for (int i = 0; i < faults.length; i++) {
            SelectorEntry root = new SelectorEntry(SelectorEntry.FOLDER, "root");
            SelectorStream.parse(faults[i] + later, root);
            SelectorEntry last = root.firstChild;
            if (kept[i] != null) {
                Check.equal("kept " + kept[i], kept[i], last.name);
                last = last.next;
            }
            Check.equal("after " + faults[i], "Later", last == null ? null : last.name);
            Check.equal("after " + faults[i] + ": storage", "s3_", last == null ? null : last.root);
        }

        SelectorEntry root = new SelectorEntry(SelectorEntry.FOLDER, "root");
        SelectorStream.parse("suite=two\nlines" + SEP + "root=s0_" + SEP + "num=1\n"
                + "midlet=ends in a line feed\n" + SEP + "class=a.B\n"
                + "suite=x\n" + SEP + "root=s1_" + SEP + "num=0\n" + later, root);
        Check.equal("old line feed", "two\nlines", root.firstChild.name);
        Check.equal("its storage", "s0_", root.firstChild.root);
        Check.equal("its MIDlet", "ends in a line feed\n", root.firstChild.firstChild.name);
        Check.equal("its class", "a.B", root.firstChild.firstChild.className);
        Check.equal("a line feed at the end of a name", "x\n", root.firstChild.next.name);
        Check.equal("its storage", "s1_", root.firstChild.next.root);
        Check.equal("then", "Later", root.firstChild.next.next.name);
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
        // A key of another kind of entry is as unknown: a suite's on a folder or a MIDlet, a
        // MIDlet's "class" on a suite; "network" is a suite's and read past.
        root = new SelectorEntry(SelectorEntry.FOLDER, "root");
        SelectorStream.parse("folder=F" + SEP + "root=s1_" + SEP + "hidden=Y\nendfolder=\n"
                + "suite=S" + SEP + "root=s2_" + SEP + "num=1" + SEP + "network=Y" + SEP
                + "class=x.Y" + SEP + "hidden=Y\n"
                + "midlet=M" + SEP + "vendor=V" + SEP + "hidden=Y\n"
                + "suite=T" + SEP + "root=s3_" + SEP + "num=0" + SEP + "network=Y" + SEP
                + "hidden=Y\n", root);
        SelectorEntry folder = root.firstChild;
        SelectorEntry suite = folder.next;
        Check.equal("no storage of a folder", null, folder.root);
        Check.that(!folder.hidden, "the folder's fields after a suite's key are dropped");
        Check.equal("the suite's storage", "s2_", suite.root);
        Check.equal("no class of a suite", null, suite.className);
        Check.that(!suite.hidden, "the suite's fields after a MIDlet's key are dropped");
        Check.equal("no vendor of a MIDlet", null, suite.firstChild.vendor);
        Check.that(!suite.firstChild.hidden, "the MIDlet's fields after a suite's key are dropped");
        Check.that(suite.next.hidden, "a suite's fields after \"network\" are read");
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
