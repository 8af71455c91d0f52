package com.vorx.security;

import com.vorx.ams.Localizer;
import java.util.Calendar;
import java.util.TimeZone;
import java.util.Vector;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.StringItem;

/**
 * The user's choice of trusted roots. The roots of the "trusted" domain, those of the
 * suite-signing store and those only TLS servers may use, are a multiple choice; a root taken
 * out of the choice gets a record in "certs.dat" on save: not offered for new installations
 * and connections, and, when the user says so, disabled for the suites it authorised too.
 * Roots of other domains are shown, not changed. Details lists the roots and shows the one
 * chosen, with what it is used for.
 */
public final class CertificateSettingsForm extends Form
        implements CommandListener, ItemStateListener {
    private static final String[] FOLDERS = {
        "certs/DEVICE/", "certs/SIM/WIM/trustedCertificates/", "certs/SIM/DF/trustedCertificates/",
    };

    private final CertificateSettingsHost manager;
    private final Display display;
    private final TrustedCertificateStore store;
    private final TrustedCertificateStore tlsStore;
    private final Command okCommand = Localizer.makeCommand(219, 1, Command.OK, 1);
    private final Command cancelCommand = Localizer.makeCommand(222, 4, Command.CANCEL, 2);
    private final Command disableCommand = Localizer.makeCommand(231, 13, Command.OK, 1);
    private final Command keepCommand = Localizer.makeCommand(232, 14, Command.CANCEL, 2);
    private final Command detailsCommand = Localizer.makeCommand(238, 21, Command.SCREEN, 3);
    private final Command backCommand = Localizer.makeCommand(5, 5, Command.BACK, 2);
    private final ChoiceGroup choice;
    /** The roots of the choice, in its order, and per root its selection and enabled flag. */
    private final TrustedCertificateEntry[] listed;
    private final boolean[] selected;
    private final boolean[] enabled;
    private int changed = -1;
    private boolean saveShown;
    private List detailsList;
    /** Every root of the two stores, in the order of the details list. */
    private TrustedCertificateEntry[] all;

    public CertificateSettingsForm(CertificateSettingsHost manager) {
        super(Localizer.amsTextNoArgs(318));
        this.manager = manager;
        display = manager.getDisplay();
        store = TrustedCertificateStore.getForSuites();
        tlsStore = TrustedCertificateStore.getForTls();
        choice = new ChoiceGroup(Localizer.amsTextNoArgs(319), Choice.MULTIPLE);
        listed = join(store.getEntries("trusted"), tlsOnly());
        selected = new boolean[listed.length];
        enabled = new boolean[listed.length];
        for (int i = 0; i < listed.length; i++) {
            choice.append(store.describeEntry(listed[i]), null);
            selected[i] = store.hasNoFlag(listed[i]);
            enabled[i] = store.isEntryEnabled(listed[i]);
            choice.setSelectedIndex(i, selected[i]);
        }
        append(choice);
        append(new StringItem(Localizer.amsTextNoArgs(362), ""));
        TrustedCertificateEntry[] others = otherDomains();
        for (int i = 0; i < others.length; i++) {
            append(new StringItem(null, store.describeEntry(others[i]) + "\n"));
        }
        all = join(listed, others);
        addCommand(cancelCommand);
        addCommand(detailsCommand);
        setCommandListener(this);
        setItemStateListener(this);
    }

    /** Makes the form current. */
    public void show() {
        display.setCurrent(this);
    }

    /** The TLS roots the suite-signing store does not hold, in "trusted" domain or none. */
    private TrustedCertificateEntry[] tlsOnly() {
        TrustedCertificateEntry[] tls = tlsStore.getEntries(null);
        Vector out = new Vector();
        for (int i = 0; i < tls.length; i++) {
            if (find(store, tls[i].fingerprint) == null
                && SecurityPolicy.domainIndex(tls[i].domain) == 1) {
                out.addElement(tls[i]);
            }
        }
        TrustedCertificateEntry[] array = new TrustedCertificateEntry[out.size()];
        out.copyInto(array);
        return array;
    }

    private TrustedCertificateEntry[] otherDomains() {
        TrustedCertificateEntry[] entries = store.getEntries(null);
        Vector out = new Vector();
        for (int i = 0; i < entries.length; i++) {
            if (!"trusted".equals(store.getEntryDomain(entries[i]))) {
                out.addElement(entries[i]);
            }
        }
        TrustedCertificateEntry[] array = new TrustedCertificateEntry[out.size()];
        out.copyInto(array);
        return array;
    }

    private static TrustedCertificateEntry[] join(TrustedCertificateEntry[] a,
                                                  TrustedCertificateEntry[] b) {
        TrustedCertificateEntry[] out = new TrustedCertificateEntry[a.length + b.length];
        System.arraycopy(a, 0, out, 0, a.length);
        System.arraycopy(b, 0, out, a.length, b.length);
        return out;
    }

    private static TrustedCertificateEntry find(TrustedCertificateStore in, String fingerprint) {
        TrustedCertificateEntry[] entries = in.getEntries(null);
        for (int i = 0; i < entries.length; i++) {
            if (entries[i].fingerprint.equals(fingerprint)) {
                return entries[i];
            }
        }
        return null;
    }

    /** What the root is used for: TLS servers, suite signing or both. */
    private String purposes(TrustedCertificateEntry entry) {
        boolean tls = find(tlsStore, entry.fingerprint) != null;
        boolean signing = find(store, entry.fingerprint) != null;
        String tlsText = Localizer.amsTextNoArgs(911);
        String signingText = Localizer.amsTextNoArgs(912);
        return tls && signing ? tlsText + ", " + signingText : tls ? tlsText : signingText;
    }

    public void itemStateChanged(Item item) {
        if (item != choice) {
            return;
        }
        if (!saveShown) {
            addCommand(okCommand);
            saveShown = true;
        }
        for (int i = 0; i < listed.length; i++) {
            boolean now = choice.isSelected(i);
            if (now == selected[i]) {
                continue;
            }
            changed = i;
            selected[i] = now;
            Alert alert;
            if (now) {
                alert = new Alert(Localizer.amsTextNoArgs(50), Localizer.amsTextNoArgs(326), null,
                                  AlertType.INFO);
            } else {
                alert = new Alert(Localizer.amsTextNoArgs(268), Localizer.amsTextNoArgs(327),
                                  null, AlertType.CONFIRMATION);
                alert.setTimeout(Alert.FOREVER);
                alert.addCommand(disableCommand);
                alert.addCommand(keepCommand);
                alert.setCommandListener(this);
            }
            display.setCurrent(alert, this);
            return;
        }
    }

    public void commandAction(Command c, Displayable d) {
        if (c == disableCommand || c == keepCommand) {
            if (changed >= 0) {
                enabled[changed] = c == keepCommand;
            }
            display.setCurrent(this);
        } else if (c == okCommand) {
            save();
        } else if (c == cancelCommand) {
            manager.showList();
        } else if (c == detailsCommand) {
            showDetailsList();
        } else if (d == detailsList) {
            if (c == backCommand) {
                display.setCurrent(this);
            } else if (detailsList.getSelectedIndex() >= 0) {
                showDetails(all[detailsList.getSelectedIndex()]);
            }
        } else if (c == backCommand) {
            display.setCurrent(detailsList);
        }
    }

    /** Stores the choice in "certs.dat" and returns to the suite list. */
    private void save() {
        for (int i = 0; i < listed.length; i++) {
            store.setFlag(listed[i], selected[i], enabled[i]);
        }
        manager.refresh();
        manager.showList();
        if (!store.saveFlags()) {
            manager.showMessage(Localizer.amsTextNoArgs(297), false, null);
        }
    }

    private void showDetailsList() {
        detailsList = new List(Localizer.amsTextNoArgs(318), Choice.IMPLICIT);
        for (int i = 0; i < all.length; i++) {
            detailsList.append(store.describeEntry(all[i]), null);
        }
        detailsList.addCommand(backCommand);
        detailsList.setCommandListener(this);
        display.setCurrent(detailsList);
    }

    private void showDetails(TrustedCertificateEntry entry) {
        Form details = new Form(entry.certificate.getDisplayName());
        addLine(details, 901, entry.certificate.getSubject());
        addLine(details, 902, entry.certificate.getIssuer());
        addLine(details, 903, entry.certificate.getSerialNumber());
        addLine(details, 904, dateText(entry.certificate.getNotBefore()));
        addLine(details, 905, dateText(entry.certificate.getNotAfter()));
        addLine(details, 906, entry.fingerprint);
        addLine(details, 907, purposes(entry));
        addLine(details, 908, entry.domain);
        addLine(details, 909, entry.deviceStore ? Localizer.amsTextNoArgs(913)
                                                : FOLDERS[entry.origin]);
        int state = 914;
        if (!store.hasNoFlag(entry)) {
            state = store.isEntryEnabled(entry) ? 915 : 916;
        }
        addLine(details, 910, Localizer.amsTextNoArgs(state));
        details.addCommand(backCommand);
        details.setCommandListener(this);
        display.setCurrent(details);
    }

    /** A time as its UTC date, "2026-12-15". */
    private static String dateText(long time) {
        Calendar calendar = Calendar.getInstance(TimeZone.getTimeZone("GMT"));
        calendar.setTime(new java.util.Date(time));
        int month = calendar.get(Calendar.MONTH) + 1;
        int day = calendar.get(Calendar.DAY_OF_MONTH);
        return calendar.get(Calendar.YEAR) + (month < 10 ? "-0" : "-") + month
               + (day < 10 ? "-0" : "-") + day;
    }

    private static void addLine(Form form, int label, String text) {
        form.append(new StringItem(Localizer.amsTextNoArgs(label), text));
    }
}
