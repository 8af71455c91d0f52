package com.vorx.ams.screens;

import com.vorx.ams.CommandOutput;
import com.vorx.ams.CommandState;
import com.vorx.ams.Main;
import com.vorx.ams.install.Installer;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.lcdui.LcduiAccess;
import com.vorx.util.ObjectList;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;
import javax.microedition.midlet.MIDlet;

/**
 * The conformance test runner: installs the next test suite from the test server's
 * descriptor URL, has the next class side run it once (it is removed after its run), and is
 * started again afterwards for the next one, until the server delivers no more. Every class
 * side of a test run comes back here through the command state's test URL. Its choices of
 * URLs and domains can be edited on screen and are kept in a settings file of the base
 * directory.
 */
public class TCKRunner extends MIDlet implements CommandListener, Runnable {
    static final String DEFAULT_URL = "http://127.0.0.1:8000/test/getNextApp.jad";
    private static final String NEW_URL = "http://:8000/test/getNextApp.jad";
    private static final String DOMAINS = "domains:";
    /** Counted install failures in a row that end the test run. */
    private static final int MAX_FAILURES = 3;
    private static final int RETRY_MS = 2000;

    String url;
    String domain;
    final ObjectList domains = new ObjectList(4, 4);
    final ObjectList urls = new ObjectList(4, 4);

    private final Command startCommand = new Command("Start", Command.SCREEN, 1);
    private final Command setUrlCommand = new Command("Set url", Command.SCREEN, 3);
    private final Command okCommand = new Command("OK", Command.OK, 1);
    private final Command setDomainCommand = new Command("Set domain", Command.SCREEN, 2);
    private final Command cancelCommand = new Command("Cancel", Command.CANCEL, 10);
    private final Command newCommand = new Command("New", Command.SCREEN, 5);
    private final Command clearCommand = new Command("Clear", Command.SCREEN, 4);
    private final Command removeCommand = new Command("Remove TCK Runner From Menu",
            Command.SCREEN, 100);

    private List domainList;
    private List urlList;
    private Form domainForm;
    private Form urlForm;

    public TCKRunner() {
        url = System.getProperty("TCKRunnerMIDP.URL");
        CommandState state = Main.state;
        domain = state == null ? null : state.domain;
        String offered = System.getProperty("TCKRunnerMIDP.promptForDomain");
        if (offered != null) {
            String[] items = split(offered);
            for (int i = 0; i < items.length; i++) {
                domains.addElement(items[i]);
            }
        }
        if (state != null && state.testUrl != null) {
            url = state.testUrl;
            return;
        }
        if (url == null) {
            url = DEFAULT_URL;
            urls.addElement(url);
            if (domain == null && !domains.isEmpty()) {
                domain = (String) domains.elementAt(0);
            }
            return;
        }
        String[] items = split(url);
        for (int i = items.length - 1; i >= 0; i--) {
            String item = items[i];
            int at = item.indexOf('@', 1);
            if (at > 0) {
                urls.addElement(item.substring(0, at));
                domains.addElement(item.substring(at + 1));
            } else {
                urls.addElement(item);
            }
        }
        if (domain == null && !domains.isEmpty()) {
            domain = (String) domains.elementAt(domains.size() - 1);
        }
        if (!urls.isEmpty()) {
            url = (String) urls.elementAt(urls.size() - 1);
        }
    }

    /**
     * The manager's test-runner command: the runner as a second MIDlet of the manager's
     * session, which registers with the scheduler as it is made.
     */
    public static TCKRunner launch() {
        CommandState state = Main.state;
        state.allowSpawn = true;
        MIDletMap previous = MIDletMap.getCurrent();
        MIDletMap.setCurrent(new MIDletMap(true));
        try {
            Display display = LcduiAccess.lcdui().displayGetOrCreate(TCKRunner.class.getName(),
                    false);
            TCKRunner runner = new TCKRunner();
            LcduiAccess.lcdui().displayEndConstruction(display);
            return runner;
        } finally {
            MIDletMap.setCurrent(previous);
            state.allowSpawn = false;
        }
    }

    protected void startApp() {
        CommandState state = Main.state;
        if ((state != null && state.testUrl != null)
                || (System.getProperty("TCKRunnerMIDP.prompt") == null
                        && System.getProperty("TCKRunnerMIDP.promptForDomain") == null)) {
            new Thread(this).start();
            return;
        }
        loadSettings();
        showMainForm();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    // The test cycle.

    /** Installs test suites from the URL until one is to run, or the server has no more. */
    public void run() {
        CommandState state = Main.state;
        state.testUrl = url;
        if (domain == null || CommandState.testSettings()) {
            state.domain = domain;
        } else {
            CommandOutput.console("TCK Runner domain " + CommandOutput.oneLine(domain)
                    + " ignored: it is a test setting (" + CommandState.TEST_SETTINGS + "=on)");
        }
        Display.getDisplay(this).setCurrent(infoForm());
        boolean loop = System.getProperty("TCKRunnerMIDP.loop") != null;
        Installer installer = Installer.getInstance();
        for (;;) {
            int failures = 0;
            SuiteDescriptor job = null;
            boolean installed = false;
            while (!installed && failures < MAX_FAILURES) {
                job = new SuiteDescriptor();
                job.init(url, true, SuiteDescriptor.FROM_TEST_RUNNER);
                try {
                    installed = installer.install(job);
                } catch (InvalidJadException e) {
                    installer.cleanUp(job);
                    int reason = e.getReason();
                    if (reason == InvalidJadException.JAD_SERVER_NOT_FOUND
                            || reason == InvalidJadException.JAD_NOT_FOUND
                            || reason == InvalidJadException.DEVICE_INCOMPATIBLE) {
                        failures++;
                    }
                } catch (Exception e) {
                    installer.cleanUp(job);
                    failures = 0;
                } catch (Error e) {
                    e.printStackTrace();
                    installer.cleanUp(job);
                    state.nextCommand = CommandState.IDLE;
                    notifyDestroyed();
                    return;
                }
                if (!installed) {
                    sleep(RETRY_MS);
                    if (failures == 0) {
                        break;
                    }
                }
            }
            if (!installed) {
                state.nextCommand = failures >= MAX_FAILURES ? CommandState.IDLE
                        : CommandState.MANAGER;
                notifyDestroyed();
                return;
            }
            String storageName = job.getStorageName();
            if (!loop) {
                state.nextCommand = CommandState.RUN;
                state.suite = storageName;
                state.midletNumber = 0;
                state.midletClass = null;
                state.midletName = job.getAttributes().get("MIDlet-Name");
                SelectorEntry suite = SelectorStream.findSuite(storageName);
                if (suite != null && SelectorStream.findChild(suite, state.midletName) == null) {
                    // A suite whose MIDlet is not named as the suite runs its first MIDlet.
                    state.midletName = null;
                    state.midletNumber = 1;
                }
                state.removeAfterRun = true;
                if (System.getProperty("TCKRunnerMIDP.single") != null) {
                    state.manage = false;
                }
                notifyDestroyed();
                return;
            }
            sleep(RETRY_MS);
            try {
                installer.removeSuite(storageName);
            } catch (Exception e) {
                state.nextCommand = CommandState.IDLE;
                notifyDestroyed();
                return;
            }
        }
    }

    static void sleep(int milliseconds) {
        try {
            Thread.sleep(milliseconds);
        } catch (InterruptedException e) {
            // The wait is only a pause between attempts.
        }
    }

    // Screens.

    private Form infoForm() {
        Form form = new Form("TCK Runner");
        form.append(new StringItem("Url:", url));
        form.append(new StringItem("Domain:", domain == null ? "" : domain));
        return form;
    }

    void showMainForm() {
        Form form = infoForm();
        form.addCommand(setUrlCommand);
        form.addCommand(setDomainCommand);
        form.addCommand(startCommand);
        form.addCommand(removeCommand);
        form.setCommandListener(this);
        Display.getDisplay(this).setCurrent(form);
    }

    private List showChoiceList(String title, ObjectList strings) {
        List list = new List(title, List.IMPLICIT);
        for (int i = 0; i < strings.size(); i++) {
            list.append((String) strings.elementAt(i), null);
        }
        list.addCommand(okCommand);
        list.addCommand(cancelCommand);
        list.addCommand(newCommand);
        list.setCommandListener(this);
        Display.getDisplay(this).setCurrent(list);
        return list;
    }

    private Form showTextForm(String title, String text) {
        Form form = new Form(title);
        form.append(new TextField("", text, 256, TextField.ANY));
        form.addCommand(okCommand);
        form.addCommand(clearCommand);
        form.setCommandListener(this);
        Display.getDisplay(this).setCurrent(form);
        return form;
    }

    private static String fieldText(Form form) {
        return ((TextField) form.get(0)).getString();
    }

    private void forgetScreens() {
        domainList = null;
        urlList = null;
        domainForm = null;
        urlForm = null;
    }

    public void commandAction(Command command, Displayable displayable) {
        if (command == cancelCommand && (displayable == domainList || displayable == urlList)) {
            forgetScreens();
            showMainForm();
        } else if (command == removeCommand) {
            SelectorStream.enabletckrunner = false;
            try {
                SelectorStream.write(SelectorStream.rootFolder());
            } catch (IOException e) {
                // The switch stays off for this run; the database keeps its last state.
            }
            Display.getDisplay(this).setCurrent(
                    new Alert("Disabled", "TCK Runner disabled", null, AlertType.INFO));
        } else if (command == startCommand) {
            new Thread(this).start();
        } else if (command == setUrlCommand) {
            urlList = showChoiceList("Choose url:", urls);
        } else if (command == setDomainCommand) {
            domainList = showChoiceList("Choose domain:", domains);
        } else if (command == newCommand && displayable == domainList) {
            domainForm = showTextForm("Add domain:", "");
        } else if (command == newCommand && displayable == urlList) {
            urlForm = showTextForm("Add url:", NEW_URL);
        } else if (command == clearCommand && (displayable == urlForm
                || displayable == domainForm)) {
            ((TextField) ((Form) displayable).get(0)).setString("");
        } else if (command == okCommand) {
            chosen(displayable);
        }
    }

    private void chosen(Displayable displayable) {
        if (displayable == urlList) {
            url = urlList.getString(urlList.getSelectedIndex());
        } else if (displayable == domainList) {
            domain = domainList.getString(domainList.getSelectedIndex());
        } else if (displayable == urlForm || displayable == domainForm) {
            boolean isDomain = displayable == domainForm;
            String text = fieldText((Form) displayable);
            if (!settingsHold(text, isDomain)) {
                AlertType.ERROR.playSound(Display.getDisplay(this));
                return;
            }
            ObjectList list = isDomain ? domains : urls;
            if (isDomain) {
                domain = text;
            } else {
                url = text;
            }
            if (!list.contains(text)) {
                list.addElement(text);
                saveSettings();
            }
        } else {
            return;
        }
        forgetScreens();
        showMainForm();
    }

    // Settings.

    private static String settingsPath() {
        String name = System.getProperty("TCKRunnerMIDP.filename");
        return AmsStorage.path(name == null ? "tckrunner.txt" : name);
    }

    /** Adds the URLs and domains of the settings file; an unreadable file adds nothing. */
    void loadSettings() {
        readSettings(settingsPath(), urls, domains);
    }

    /** Writes every URL and the domains; a file that cannot be written is left alone. */
    void saveSettings() {
        writeSettings(settingsPath(), urls, domains);
    }

    /**
     * Whether the settings file gives the text back as it is, as a URL or as a domain: not
     * empty or blank at either end (a line's pieces are trimmed), no line end (one ends a URL),
     * no ',' in a domain (one ends it), no URL beginning "domains:" or '#' (the domain line, a
     * comment), and nothing the file's encoding (the default one) cannot write.
     */
    public static boolean settingsHold(String text, boolean domain) {
        if (text.length() == 0 || !text.trim().equals(text) || text.indexOf('\n') >= 0
                || text.indexOf('\r') >= 0 || (domain && text.indexOf(',') >= 0)
                || (!domain && (text.startsWith(DOMAINS) || text.startsWith("#")))) {
            return false;
        }
        return new String(text.getBytes()).equals(text);
    }

    /** Adds the URLs and domains of the file at path; an unreadable file adds nothing. */
    public static void readSettings(String path, ObjectList urls, ObjectList domains) {
        String text;
        try {
            InputStream in = AmsStorage.openInput(path);
            try {
                ByteArrayOutputStream bytes = new ByteArrayOutputStream();
                byte[] buffer = new byte[512];
                for (int n; (n = in.read(buffer)) > 0;) {
                    bytes.write(buffer, 0, n);
                }
                text = new String(bytes.toByteArray());
            } finally {
                in.close();
            }
        } catch (IOException e) {
            return;
        }
        // A file edited by hand may end its lines with a carriage return alone.
        String[] lines = split(text.replace('\r', '\n'), '\n');
        for (int i = 0; i < lines.length; i++) {
            String line = lines[i];
            if (line.length() == 0 || line.startsWith("#")) {
                continue;
            }
            if (line.startsWith(DOMAINS)) {
                String[] items = split(line.substring(DOMAINS.length()));
                for (int j = items.length - 1; j >= 0; j--) {
                    if (!domains.contains(items[j])) {
                        domains.addElement(items[j]);
                    }
                }
            } else {
                urls.addElement(line);
            }
        }
    }

    /**
     * Writes the URLs a line each, then "domains:" and each domain followed by ','; a file
     * that cannot be written is left alone. A text the file would not give back as it is
     * (settingsHold: one given on the command line) stays out of the file.
     */
    public static void writeSettings(String path, ObjectList urls, ObjectList domains) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < urls.size(); i++) {
            String url = (String) urls.elementAt(i);
            if (settingsHold(url, false)) {
                text.append(url).append('\n');
            }
        }
        StringBuffer line = new StringBuffer(DOMAINS);
        for (int i = 0; i < domains.size(); i++) {
            String domain = (String) domains.elementAt(i);
            if (settingsHold(domain, true)) {
                line.append(domain).append(',');
            }
        }
        if (line.length() > DOMAINS.length()) {
            text.append(line);
        }
        try {
            OutputStream out = AmsStorage.openOutput(path);
            try {
                out.write(text.toString().getBytes());
            } finally {
                out.close();
            }
        } catch (IOException e) {
            // The lists keep what they hold; the file is written at the next change.
        }
    }

    private static String[] split(String text) {
        return split(text, ',');
    }

    /** The pieces between separators, trimmed, empty ones left out. */
    private static String[] split(String text, char separator) {
        ObjectList pieces = new ObjectList(4, 4);
        int start = 0;
        while (start <= text.length()) {
            int end = text.indexOf(separator, start);
            if (end < 0) {
                end = text.length();
            }
            String piece = text.substring(start, end).trim();
            if (piece.length() > 0) {
                pieces.addElement(piece);
            }
            start = end + 1;
        }
        String[] result = new String[pieces.size()];
        for (int i = 0; i < result.length; i++) {
            result[i] = (String) pieces.elementAt(i);
        }
        return result;
    }
}
