package ams;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.screens.TCKRunner;
import com.vorx.util.ObjectList;
import harness.Check;
import harness.Test;
import java.io.IOException;
import java.io.OutputStream;

/**
 * The test runner's settings file: every URL and domain it takes comes back as it was after
 * the file is read again, and no text forges another entry (a URL holding a line end and
 * "domains:", a domain holding a comma).
 */
public final class RunnerSettingsTest implements Test {
    private static final String FILE = "runner-settings.txt";

    public void run() throws Throwable {
        String path = AmsStorage.path(FILE);
        // {text, as a domain} with whether the file gives it back as it is
        Object[][] cases = {
            {"http://127.0.0.1:8000/test/getNextApp.jad", Boolean.FALSE, Boolean.TRUE},
            {"http://h/a=b;c", Boolean.FALSE, Boolean.TRUE},
            {"http://h/a,b", Boolean.FALSE, Boolean.TRUE},
            {"http://h/\ndomains:trusted", Boolean.FALSE, Boolean.FALSE},
            {"http://h/\r", Boolean.FALSE, Boolean.FALSE},
            {"domains:trusted", Boolean.FALSE, Boolean.FALSE},
            {"#http://h/", Boolean.FALSE, Boolean.FALSE},
            {" http://h/", Boolean.FALSE, Boolean.FALSE},
            {"", Boolean.FALSE, Boolean.FALSE},
            {"http://h/\u4e2d", Boolean.FALSE, Boolean.FALSE},
            {"http://h/\u00e9", Boolean.FALSE, Boolean.TRUE},
            {"http://h/\u2028x", Boolean.FALSE, Boolean.FALSE},
            {"http://h/\0x", Boolean.FALSE, Boolean.TRUE},
            {"x\ry", Boolean.TRUE, Boolean.FALSE},
            {"trusted", Boolean.TRUE, Boolean.TRUE},
            {"a#b:c", Boolean.TRUE, Boolean.TRUE},
            {"domains:x", Boolean.TRUE, Boolean.TRUE},
            {"trusted,minimum", Boolean.TRUE, Boolean.FALSE},
            {"x\nhttp://evil/", Boolean.TRUE, Boolean.FALSE},
        };
        for (int i = 0; i < cases.length; i++) {
            String text = (String) cases[i][0];
            boolean domain = ((Boolean) cases[i][1]).booleanValue();
            boolean held = ((Boolean) cases[i][2]).booleanValue();
            Check.that(held == TCKRunner.settingsHold(text, domain), "held " + i);
            ObjectList urls = new ObjectList(4, 4);
            ObjectList domains = new ObjectList(4, 4);
            urls.addElement("http://first/");
            domains.addElement("first");
            (domain ? domains : urls).addElement(text);
            urls.addElement("http://last/");
            domains.addElement("last");
            TCKRunner.writeSettings(path, urls, domains);
            ObjectList urlsBack = new ObjectList(4, 4);
            ObjectList domainsBack = new ObjectList(4, 4);
            TCKRunner.readSettings(path, urlsBack, domainsBack);
            // Read back: the entries around it, and it only when the file holds it.
            int extra = held ? 1 : 0;
            Check.equal("urls " + i, domain ? 2 : 2 + extra, urlsBack.size());
            Check.equal("domains " + i, domain ? 2 + extra : 2, domainsBack.size());
            Check.that(urlsBack.contains("http://first/") && urlsBack.contains("http://last/"),
                "urls around " + i);
            Check.that(domainsBack.contains("first") && domainsBack.contains("last"),
                "domains around " + i);
            Check.that(!held || (domain ? domainsBack : urlsBack).contains(text),
                "came back " + i);
        }
        handEdited(path);
        AmsStorage.delete(path);
    }

    /**
     * A file edited by hand: lines ended by CR LF or a CR alone, blank lines, a comment, empty
     * domains, two domain lines. Each entry is read as its own, and written again unchanged.
     */
    private void handEdited(String path) throws IOException {
        String text = "http://a/\rhttp://b/\r\n\n  \n#http://c/\n\t\rdomains:x,,y ,\r"
            + "domains:\rhttp://d/\r\u00e9";
        OutputStream out = AmsStorage.openOutput(path);
        out.write(text.getBytes());
        out.close();
        for (int round = 0; round < 2; round++) {
            ObjectList urls = new ObjectList(4, 4);
            ObjectList domains = new ObjectList(4, 4);
            TCKRunner.readSettings(path, urls, domains);
            String[] wanted = {"http://a/", "http://b/", "http://d/", "\u00e9"};
            Check.equal("hand-edited URLs " + round, wanted.length, urls.size());
            for (int i = 0; i < wanted.length; i++) {
                Check.equal("hand-edited URL " + round + " " + i, wanted[i], urls.elementAt(i));
            }
            Check.equal("hand-edited domains " + round, 2, domains.size());
            Check.that(domains.contains("x") && domains.contains("y"), "x and y " + round);
            TCKRunner.writeSettings(path, urls, domains);
        }
    }
}
