package com.vorx.ams.screens;

import com.vorx.ams.AmsUtil;
import com.vorx.ams.CommandOutput;
import com.vorx.ams.Localizer;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.ams.session.PushDispatcher;
import com.vorx.security.SecurityPolicy;
import java.util.Vector;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;

/** The information screens of the manager: a suite's details and the removal questions. */
final class EntryDetails {
    private static final String DELETE_CONFIRM = "MIDlet-Delete-Confirm";

    private EntryDetails() {
    }

    /**
     * The details of an installed suite (entry given) or of one being installed (entry null,
     * its attributes given): name, vendor, version, size, trust, MIDlets and push connections.
     */
    static Form detailsForm(Manager manager, SelectorEntry entry, DescriptorParser attributes) {
        SuiteInfo info = null;
        String name;
        int size;
        if (entry != null) {
            info = new SuiteInfo(entry, null);
            attributes = info.attributes;
            size = info.storageSize();
            name = entry.name;
        } else {
            name = attributes.get("MIDlet-Name");
            size = 0;
            try {
                size = Integer.parseInt(attributes.get(DescriptorParser.JAR_SIZE));
            } catch (RuntimeException e) {
                e.printStackTrace();
            }
        }
        Form form = AmsUtil.newForm(Localizer.amsTextNoArgs(50) + ": " + name);
        if (entry != null) {
            Image icon = entry.iconImage;
            if (icon == null && entry.childCount == 1) {
                icon = entry.firstChild.iconImage;
            }
            if (icon != null) {
                form.append(new ImageItem(null, icon, Item.LAYOUT_CENTER
                        | Item.LAYOUT_NEWLINE_BEFORE | Item.LAYOUT_NEWLINE_AFTER, null));
            }
        }
        plain(form, Localizer.amsTextNoArgs(116), attributes.get("MIDlet-Name"));
        plain(form, Localizer.amsTextNoArgs(53) + ":", attributes.get("MIDlet-Vendor"));
        plain(form, Localizer.amsTextNoArgs(52) + ":", attributes.get("MIDlet-Version"));
        plain(form, Localizer.amsTextNoArgs(51) + ":", Integer.toString(size));
        if (info != null) {
            // The names the installer gives suites of unverified origin are the policy's own:
            // the user knows that domain as the untrusted one.
            String domain = SecurityPolicy.domainIndex(entry.domain) == 0 ? "untrusted"
                    : entry.domain;
            if (info.isSigned()) {
                plain(form, Localizer.amsTextNoArgs(284) + ":", domain);
                signer(form, 312, attributes.get("::Signer"));
                signer(form, 313, attributes.get("::SignerSerNo"));
                signer(form, 314, attributes.get("::SignerIssuer"));
                signer(form, 315, attributes.get("::AuthorisOr"));
            } else {
                plain(form, Localizer.amsTextNoArgs(285) + ":", domain);
            }
        }
        if (attributes.get("MIDlet-2") != null) {
            plain(form, Localizer.amsTextNoArgs(56), "");
            for (int n = 1; attributes.get("MIDlet-" + n) != null; n++) {
                AmsUtil.appendText(form, "  " + midletName(attributes.get("MIDlet-" + n))
                        + "\n");
            }
        }
        if (entry != null) {
            String[] connections = PushDispatcher.listSuiteConnections(false, false,
                    entry.root);
            if (connections.length > 0) {
                plain(form, Localizer.amsTextNoArgs(61) + ":", "");
                for (int i = 0; i < connections.length; i++) {
                    AmsUtil.appendText(form, "  " + connections[i] + "\n");
                }
            }
        }
        return form;
    }

    private static void plain(Form form, String label, String text) {
        form.append(new StringItem(label, text, Item.PLAIN));
    }

    private static void signer(Form form, int textId, String value) {
        AmsUtil.appendText(form, Localizer.amsTextOneArg(textId, value) + "\n");
    }

    /** A MIDlet-n value's name: up to its first comma, unless the comma comes first. */
    static String midletName(String value) {
        int comma = value.indexOf(',');
        return comma > 0 ? value.substring(0, comma) : value;
    }

    /** The form shown while a page or file is fetched: picture, gauge, the URL's last part. */
    static Form progressForm(Manager manager, String title, String url, Gauge gauge) {
        Form form = AmsUtil.newForm(title);
        Image picture = AmsUtil.loadImage("_dt_8.png");
        if (picture != null) {
            form.append(new ImageItem(null, picture, Item.LAYOUT_CENTER
                    | Item.LAYOUT_NEWLINE_BEFORE | Item.LAYOUT_NEWLINE_AFTER, null));
        }
        if (gauge != null) {
            gauge.setLayout(Item.LAYOUT_LEFT);
            form.append(gauge);
        }
        form.append(new Spacer(0, 2));
        form.append(url.substring(url.lastIndexOf('/') + 1));
        form.addCommand(manager.cancelCommand());
        return form;
    }

    /** The question before a suite (or another entry) is removed. */
    static Alert confirmRemove(Manager manager, SelectorEntry suite) {
        StringBuffer text = new StringBuffer();
        text.append(Localizer.amsTextOneArg(99, suite.name)).append("\n\n");
        if (suite.kind == SelectorEntry.SUITE) {
            String confirm = new SuiteInfo(suite, null).getAttribute(DELETE_CONFIRM);
            if (confirm != null) {
                text.append(confirm).append("\n\n");
            }
            if (suite.childCount > 1) {
                text.append(Localizer.amsTextNoArgs(100));
                for (SelectorEntry m = suite.firstChild; m != null; m = m.next) {
                    text.append("  ").append(m.name).append("\n");
                }
                text.append("\n");
            }
        }
        text.append(Localizer.amsTextNoArgs(101));
        return question(manager, 472, text.toString(), manager.confirmRemoveCommand);
    }

    /** The question before a folder is removed or emptied. */
    static Alert confirmRemoveFolder(Manager manager, SelectorEntry folder,
            javax.microedition.lcdui.Command confirming) {
        String name = folder.name == null || folder.parent == null
                ? Localizer.amsTextNoArgs(92) : folder.name;
        boolean subfolder = false;
        StringBuffer kept = new StringBuffer();
        for (SelectorEntry child = folder.firstChild; child != null; child = child.next) {
            if (child.kind == SelectorEntry.FOLDER) {
                subfolder = true;
            } else if (child.kind == SelectorEntry.SUITE && !child.removable) {
                kept.append(child.name).append("\n");
            }
        }
        StringBuffer text = new StringBuffer();
        int id = subfolder ? 253 : confirming == manager.confirmRemoveCommand ? 409 : 255;
        text.append(Localizer.amsTextOneArg(id, name)).append("\n");
        if (kept.length() > 0) {
            text.append(Localizer.amsTextNoArgs(621)).append("\n").append(kept);
        }
        text.append(Localizer.amsTextNoArgs(101)).append("\n");
        Vector suites = SelectorStream.listSuites(folder);
        for (int i = 0; i < suites.size(); i++) {
            SelectorEntry suite = (SelectorEntry) suites.elementAt(i);
            if (!suite.removable || (suite.parent != null && !suite.parent.modifiable)) {
                continue;
            }
            text.append("\n").append(suite.name);
            String confirm = new SuiteInfo(suite, null).getAttribute(DELETE_CONFIRM);
            if (confirm != null) {
                text.append("\n").append(confirm).append("\n\n");
            }
        }
        return question(manager, 263, text.toString(), confirming);
    }

    private static Alert question(Manager manager, int titleId, String text,
            javax.microedition.lcdui.Command confirming) {
        Alert alert = new Alert(Localizer.amsTextNoArgs(titleId), text, null,
                AlertType.CONFIRMATION);
        alert.setTimeout(Alert.FOREVER);
        alert.addCommand(manager.cancelCommand());
        alert.addCommand(confirming);
        alert.setCommandListener(manager);
        return alert;
    }

    /** An error that ended an operation on an entry, on screen and on the console. */
    static Alert errorAlert(Throwable e, String name) {
        String text = name + "\n" + Localizer.amsTextNoArgs(49) + ": "
                + Localizer.amsTextOneArg(82, e.toString());
        CommandOutput.console(CommandOutput.oneLine(text));
        e.printStackTrace();
        Alert alert = new Alert(Localizer.amsTextNoArgs(97), text, null, AlertType.ERROR);
        alert.setTimeout(Alert.FOREVER);
        return alert;
    }
}
