package net;

import com.vorx.ams.screens.InstallLocationForm;
import com.vorx.ams.screens.JadLinkFinder;
import harness.Check;
import harness.Test;
import java.io.IOException;

/**
 * The JAD link finder over pages nobody on the project wrote (directory listings of Python's
 * http.server and of nginx) and over a page of awkward links; the download locations' file.
 */
public final class LinkFinderTest implements Test {
    public void run() throws Exception {
        listing(Http.base("pyhttp") + "/");
        listing(Http.base("nginx") + "/");
        awkward();
        silentServer();
        locations();
    }

    /**
     * A server that stops answering: the load ends after the time-out limit (three seconds
     * here; the server keeps the connection 30 s), and a cancel while the page is read ends
     * the wait at once, without waiting for the read: a cancel that waited would let the
     * read end first, by the time-out.
     */
    private void silentServer() throws Exception {
        final JadLinkFinder timed = new JadLinkFinder(Http.base("http") + "/stall/head");
        long start = System.currentTimeMillis();
        try {
            timed.load();
            Check.fail("a silent page loaded");
        } catch (IOException e) {
            Check.that(System.currentTimeMillis() - start < 15000, "the load waited for the server");
        }
        final JadLinkFinder cancelled = new JadLinkFinder(Http.base("http") + "/stall/body");
        final Throwable[] ended = new Throwable[1];
        Thread loader = new Thread() {
            public void run() {
                try {
                    cancelled.load();
                } catch (Throwable t) {
                    ended[0] = t;
                }
            }
        };
        loader.start();
        Thread.sleep(1500);
        cancelled.cancel();
        for (int i = 0; i < 300 && loader.isAlive(); i++) {
            Thread.sleep(100);
        }
        Check.that(!loader.isAlive(), "the load goes on after the cancel");
        Check.that(ended[0] instanceof IOException, "a cancelled load ends with " + ended[0]);
        Check.that(!"read timed out".equals(((IOException) ended[0]).getMessage()),
                "the cancel waited for the read, which timed out");
    }

    /** The served folder holds app.jad, app.jar, page.html, notes.txt and a folder. */
    private void listing(String page) throws IOException {
        JadLinkFinder finder = new JadLinkFinder(page);
        finder.load();
        StringBuffer found = new StringBuffer();
        for (int i = 0; i < finder.getLinks().size() / 2; i++) {
            found.append(finder.linkText(i)).append(' ');
        }
        String text = found.toString();
        Check.that(text.indexOf("app.jad ") >= 0 && text.indexOf("app.jar ") >= 0
                && text.indexOf("page.html ") >= 0, page + " lists " + text);
        Check.that(text.indexOf("notes.txt") < 0, page + " leaves out " + text);
        for (int i = 0; i < finder.getLinks().size() / 2; i++) {
            if (finder.linkText(i).equals("app.jad")) {
                Check.equal("resolved against the page", page + "app.jad", finder.linkUrl(i));
                Check.that(!finder.isPage(i), "a suite");
            }
        }
    }

    private void awkward() throws IOException {
        JadLinkFinder finder = new JadLinkFinder(Http.base("http") + "/links/index.html");
        finder.load();
        String[] expected = {
            "a.jad", "Spaced  out",
            "http://example.invalid/b.JAR", "Upper case",
            "c.htm", "Folded lines &amp; spaces",
            "d.jad\" title=\"x.jad", "Extra attribute",
        };
        Check.equal("links", expected.length, finder.getLinks().size());
        for (int i = 0; i < expected.length && i < finder.getLinks().size(); i++) {
            Check.equal("link " + i, expected[i], finder.getLinks().elementAt(i));
        }
        Check.equal("a relative page", Http.base("http") + "/links/c.htm", finder.linkUrl(2));
        Check.that(finder.isPage(2), "c.htm is a page");
        Check.equal("an absolute link", "http://example.invalid/b.JAR", finder.linkUrl(1));
        finder.open(finder.linkUrl(2));
        Check.that(finder.back(), "back to the first page");
        Check.equal("the first page again", Http.base("http") + "/links/index.html", finder.getUrl());
        Check.that(!finder.back(), "no page before the first");
        // A page from a server lists web links only: no socket, message port or device file.
        JadLinkFinder schemes = new JadLinkFinder(Http.base("http") + "/links/schemes.html");
        schemes.load();
        Check.equal("web links only", 8, schemes.getLinks().size());
        // A link without a scheme takes the page's, its authority whatever it looks like.
        String[] opened = {
            "HTTPS://example.invalid/g.jad",
            "http://example.invalid/h.jar",
            "http://socket://127.0.0.1:9/y.html",
            "http://file:///Windows/JPreinstall/demo.jad",
        };
        for (int i = 0; i < opened.length && i < schemes.getLinks().size() / 2; i++) {
            Check.equal("link " + schemes.linkText(i), opened[i], schemes.linkUrl(i));
        }
        JadLinkFinder missing = new JadLinkFinder(Http.base("http") + "/nosuch.html");
        missing.load();
        Check.equal("a page without links", 0, missing.getLinks().size());
    }

    private void locations() {
        InstallLocationForm form = new InstallLocationForm();
        Check.equal("built-in entries", 3, form.size());
        while (form.size() > 0) {
            form.delete(0);
        }
        form.add("One", "http://one/");
        form.add("Two", "http://two/x.html");
        form.save();
        InstallLocationForm again = new InstallLocationForm();
        Check.equal("entries read back", 2, again.size());
        Check.equal("second name", "Two", again.nameAt(1));
        Check.equal("second URL", "http://two/x.html", again.urlAt(1));
        again.delete(0);
        again.delete(0);
        again.save();
        Check.equal("an empty file gives the built-in entries", 3, new InstallLocationForm().size());
        texts();
        full();
    }

    /**
     * What the form takes as a name or address (writable) comes back from the file as it was;
     * what the file would change is refused.
     */
    private void texts() {
        // {text, whether the form takes it}
        Object[][] cases = {
            {"plain name", Boolean.TRUE},
            {"a=b;\0 c:d \\ \u00e9\u4e2d", Boolean.TRUE},
            {"name=x", Boolean.TRUE},
            {"a,b", Boolean.FALSE},
            {"a\nurl=http://evil/", Boolean.FALSE},
            {"a\rb", Boolean.FALSE},
            {"eof\u001amark", Boolean.FALSE},
            {" padded", Boolean.FALSE},
            {"padded\t", Boolean.FALSE},
        };
        for (int i = 0; i < cases.length; i++) {
            String text = (String) cases[i][0];
            boolean taken = ((Boolean) cases[i][1]).booleanValue();
            Check.that(taken == InstallLocationForm.writable(text), "taken " + i);
            if (!taken) {
                continue;
            }
            InstallLocationForm form = new InstallLocationForm();
            while (form.size() > 0) {
                form.delete(0);
            }
            Check.that(form.store(-1, text, "http://h/" + text), "stored " + i);
            InstallLocationForm again = new InstallLocationForm();
            Check.equal("entries " + i, 1, again.size());
            Check.equal("name " + i, text, again.nameAt(0));
            Check.equal("URL " + i, "http://h/" + text, again.urlAt(0));
        }
    }

    /**
     * The file is one writeUTF string: the entry that would take the list past 65535 bytes is
     * refused, the table and the file keep the entries before it, and they are read back.
     */
    private void full() {
        InstallLocationForm form = new InstallLocationForm();
        while (form.size() > 0) {
            form.delete(0);
        }
        StringBuffer path = new StringBuffer("http://long.example/");
        while (path.length() < 6000) {
            path.append("segment/");
        }
        int stored = 0;
        while (form.store(-1, "Long " + stored, path.toString() + stored)) {
            stored++;
        }
        Check.that(stored >= 10 && stored <= 11, "entries stored before the limit: " + stored);
        Check.equal("the refused entry is not kept", stored, form.size());
        Check.that(!form.store(0, "Longer", path.toString() + path.toString()),
            "an edit past the limit is refused");
        Check.equal("the refused edit keeps the entry", "Long 0", form.nameAt(0));
        InstallLocationForm again = new InstallLocationForm();
        Check.equal("entries read back after the refusals", stored, again.size());
        Check.equal("last entry read back", "Long " + (stored - 1), again.nameAt(stored - 1));
        while (again.size() > 0) {
            again.delete(0);
        }
        Check.that(again.save(), "an empty list is saved");
    }
}
