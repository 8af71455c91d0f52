package com.vorx.ams.screens;

import com.vorx.ams.Localizer;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.net.ParsedUrl;
import com.vorx.net.RequestText;
import com.vorx.net.http.HttpConnectionBase;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.InterruptedIOException;
import java.io.Reader;
import java.util.Vector;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.StreamConnection;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.List;

/**
 * Finds the suites a web page links to: loads the page over the connection framework, scans
 * its HTML for "href =" values and the text after each tag, and keeps the links to JAD and JAR
 * files and to further pages (".html", ".htm") with their texts. A chosen page link becomes
 * the current page, the one before it going to the history; a chosen suite link is resolved
 * against the page into the URL the installer gets.
 *
 * For the manager it is also the screens: a wait screen while the first page loads, the
 * list of a page's links (Open installs a suite link on the install task screen or loads a
 * page link, the manager's Cancel goes back a page or to the suite list), and the error
 * alert of a page that could not be read or links to nothing.
 */
public class JadLinkFinder implements Runnable, CommandListener {
    private static final String PATTERN = "href =";
    private static final String[] SUFFIXES = {".jad", ".jar", ".html", ".htm"};

    /** The page being shown or loaded. */
    String url;
    /** Earlier pages, the most recent last. */
    final Vector history = new Vector();
    /** For each link of the current page, its URL and then its text. */
    Vector links = new Vector();
    volatile boolean cancelled;
    /**
     * The open connection, then the stream under the reader, while a page loads. A cancel
     * closes the stream, not the reader: the reader's close would wait for the read that
     * holds its lock.
     */
    private volatile Object connection;
    private Reader in;

    /** The manager whose screens show the pages; null for the page scan alone. */
    private final Manager manager;
    private final Command openCommand = Localizer.makeCommand(236, 19, Command.SCREEN, 1);
    private Form waitForm;
    private List list;

    public JadLinkFinder(String url) {
        this(null, url);
    }

    JadLinkFinder(Manager manager, String url) {
        this.manager = manager;
        this.url = url;
    }

    /** The manager's first load: the wait screen, and the page loaded on a thread of its own. */
    void start() {
        waitForm = manager.progressForm(Localizer.amsTextNoArgs(118), url, null);
        waitForm.setCommandListener(this);
        manager.getDisplay().setCurrent(waitForm);
        new Thread(this).start();
    }

    /** Loads the current page and shows its links, or the alert saying why there are none. */
    public void run() {
        String error = null;
        try {
            load();
            if (links.size() == 0) {
                error = Localizer.amsTextNoArgs(128);
            }
        } catch (IOException e) {
            error = Localizer.amsTextNoArgs(129);
        } catch (IllegalArgumentException e) {
            error = Localizer.amsTextNoArgs(129);
        } catch (Throwable t) {
            error = Localizer.amsTextOneArg(82, t.toString());
        }
        if (cancelled) {
            return;
        }
        if (error != null) {
            manager.showMessage(error, false, null);
            return;
        }
        List shown = new List(Localizer.amsTextNoArgs(127), Choice.IMPLICIT);
        for (int i = 0; i < links.size() / 2; i++) {
            shown.append(linkText(i), null);
        }
        shown.addCommand(manager.cancelCommand());
        shown.addCommand(openCommand);
        shown.setCommandListener(this);
        list = shown;
        manager.getDisplay().setCurrent(shown);
    }

    public void commandAction(Command c, Displayable d) {
        if (d == waitForm) {
            // Any command of the wait screen stops the load.
            waitForm = null;
            cancel();
            manager.showMessage(Localizer.amsTextNoArgs(58), false, null);
        } else if (c == openCommand || c == List.SELECT_COMMAND) {
            int chosen = list.getSelectedIndex();
            if (chosen < 0) {
                return;
            }
            String link = linkUrl(chosen);
            if (isPage(chosen)) {
                open(link);
                new Thread(this).start();
            } else {
                manager.startTask(linkText(chosen), jobFor(link), false);
            }
        } else if (c == manager.cancelCommand()) {
            if (back()) {
                new Thread(this).start();
            } else {
                manager.showList();
            }
        }
    }

    public String getUrl() {
        return url;
    }

    /** The links of the current page: URL, text, URL, text ... */
    public Vector getLinks() {
        return links;
    }

    /**
     * Loads the current page and collects its links; closes the connection in every case. The
     * connection has time-outs: a server that stops answering ends the load after the limit.
     */
    public void load() throws IOException {
        Vector found = new Vector();
        StreamConnection c = (StreamConnection) Connector.open(url, Connector.READ, true);
        if (c instanceof HttpConnection) {
            HttpConnectionBase.markPlatformRequest((HttpConnection) c);
        }
        connection = c;
        try {
            InputStream stream = c.openInputStream();
            connection = stream;
            c.close();
            if (cancelled) {
                throw new InterruptedIOException();
            }
            in = new InputStreamReader(stream, "ISO8859_1");
            while (true) {
                String href = nextHref();
                if (href == null) {
                    break;
                }
                String text = linkText();
                if (text == null) {
                    break;
                }
                if (isListed(href) && mayOpen(href)) {
                    found.addElement(href);
                    found.addElement(text);
                }
            }
        } finally {
            closeConnection();
        }
        links = found;
    }

    /** Stops a load that runs at once: its connection or stream is closed. */
    public void cancel() {
        cancelled = true;
        closeConnection();
    }

    private void closeConnection() {
        Object open = connection;
        connection = null;
        try {
            if (open instanceof InputStream) {
                ((InputStream) open).close();
            } else if (open instanceof Connection) {
                ((Connection) open).close();
            }
        } catch (IOException e) {
            // Closing only.
        }
    }

    /**
     * Whether a link of this page may be opened: one that names no scheme of its own (the
     * page's is taken), a web URL, or a device file when the page is one. A page from a
     * server names no socket, message port or file of the device.
     */
    private boolean mayOpen(String href) {
        int colon = href.indexOf(':');
        for (int i = 0; i < colon; i++) {
            if ("/?#".indexOf(href.charAt(i)) >= 0) {
                return true;
            }
        }
        String file = "file:";
        return colon <= 0 || RequestText.isWebUrl(href)
                || (href.toLowerCase().startsWith(file) && url.toLowerCase().startsWith(file));
    }

    private static boolean isListed(String href) {
        String lower = href.toLowerCase();
        for (int i = 0; i < SUFFIXES.length; i++) {
            if (lower.endsWith(SUFFIXES[i])) {
                return true;
            }
        }
        return false;
    }

    /**
     * The URL of link n of the current page, resolved against the page when it has no scheme
     * (a URL that cannot be parsed is taken as it stands). A link that names its server
     * ("//host/path") takes the page's scheme too: written back without one, "//file:///x"
     * would name a device file and "//socket://h:1/x" a socket.
     */
    public String linkUrl(int n) {
        String link = (String) links.elementAt(2 * n);
        try {
            ParsedUrl parsed = new ParsedUrl(link);
            if (parsed.scheme == null) {
                parsed.resolveReference(url);
                return parsed.toString();
            }
        } catch (RuntimeException e) {
            // Used unchanged.
        }
        return link;
    }

    public String linkText(int n) {
        return (String) links.elementAt(2 * n + 1);
    }

    /** Whether link n is a further page rather than a suite. */
    public boolean isPage(int n) {
        String lower = linkUrl(n).toLowerCase();
        return lower.endsWith(".html") || lower.endsWith(".htm");
    }

    /** Follows a page link: the current page goes to the history. */
    public void open(String page) {
        history.addElement(url);
        url = page;
    }

    /** Goes back to the page before; false when there is none. */
    public boolean back() {
        int last = history.size() - 1;
        if (last < 0) {
            return false;
        }
        url = (String) history.elementAt(last);
        history.removeElementAt(last);
        return true;
    }

    /** A job for a suite link: not forced, from the link finder. */
    public SuiteDescriptor jobFor(String link) {
        SuiteDescriptor job = new SuiteDescriptor();
        job.init(link, false, SuiteDescriptor.FROM_LINK_FINDER);
        return job;
    }

    // The scanner: one character at a time, no going back.

    private int read() throws IOException {
        return in.read();
    }

    /** Reads up to a character equal to c ignoring case; strict tries only the next one. */
    boolean matchChar(char c, boolean strict) throws IOException {
        char wanted = Character.toLowerCase(c);
        int r;
        while ((r = read()) != -1) {
            if (Character.toLowerCase((char) r) == wanted) {
                return true;
            }
            if (strict) {
                return false;
            }
        }
        return false;
    }

    /**
     * Reads past the pattern; a space in it stands for any run of spaces and tabs. A
     * mismatch starts a free search for the first character again. False at the end.
     */
    boolean find(String pattern) throws IOException {
        while (true) {
            if (!matchChar(pattern.charAt(0), false)) {
                return false;
            }
            int pending = -1;
            int i = 1;
            boolean matched = true;
            while (i < pattern.length()) {
                char p = pattern.charAt(i);
                int r = pending >= 0 ? pending : read();
                pending = -1;
                if (r == -1) {
                    return false;
                }
                if (p == ' ') {
                    while (r == ' ' || r == '\t') {
                        r = read();
                    }
                    if (i == pattern.length() - 1) {
                        return true;  // complete at a trailing space
                    }
                    if (r == -1) {
                        return false;
                    }
                    pending = r;
                    i++;
                    continue;
                }
                if (Character.toLowerCase((char) r) != p) {
                    matched = false;
                    break;
                }
                i++;
            }
            if (matched) {
                return true;
            }
        }
    }

    /** The value of the next "href =" up to the tag's ">", without its outer quotes; null for none. */
    String nextHref() throws IOException {
        if (!find(PATTERN)) {
            return null;
        }
        StringBuffer value = new StringBuffer();
        int r;
        while ((r = read()) != '>') {
            if (r == -1) {
                return null;
            }
            value.append((char) r);
        }
        String text = value.toString().trim();
        if (text.length() >= 2 && text.charAt(0) == '"' && text.charAt(text.length() - 1) == '"') {
            text = text.substring(1, text.length() - 1);
        }
        return text.length() == 0 ? null : text;
    }

    /**
     * The text after the tag up to the next "<", blanks folded to single spaces (leading ones
     * dropped), numeric character references decoded; null for none.
     */
    String linkText() throws IOException {
        StringBuffer text = new StringBuffer();
        boolean blank = false;
        int r;
        while ((r = read()) != '<') {
            if (r == -1) {
                return null;
            }
            if (r <= ' ') {
                blank = text.length() > 0;
            } else {
                if (blank) {
                    text.append(' ');
                    blank = false;
                }
                text.append((char) r);
            }
        }
        if (text.length() == 0) {
            return null;
        }
        return decodeReferences(text.toString());
    }

    /** "&#NN;" and "&#xHH;" become their characters; any other "&...;" stays. */
    static String decodeReferences(String s) {
        StringBuffer out = new StringBuffer(s.length());
        int i = 0;
        while (i < s.length()) {
            char c = s.charAt(i);
            int semicolon = c == '&' ? s.indexOf(';', i) : -1;
            if (semicolon > i + 2 && s.charAt(i + 1) == '#') {
                boolean hex = s.charAt(i + 2) == 'x' || s.charAt(i + 2) == 'X';
                String digits = s.substring(i + (hex ? 3 : 2), semicolon);
                try {
                    if (digits.length() > 0 && digits.charAt(0) != '-' && digits.charAt(0) != '+') {
                        int code = Integer.parseInt(digits, hex ? 16 : 10);
                        if (code <= 0xffff) {
                            out.append((char) code);
                            i = semicolon + 1;
                            continue;
                        }
                    }
                } catch (NumberFormatException e) {
                    // Left as it stands.
                }
            }
            out.append(c);
            i++;
        }
        return out.toString();
    }
}
