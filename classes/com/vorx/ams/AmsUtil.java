package com.vorx.ams;

import com.vorx.ams.registry.SelectorEntry;
import com.vorx.midp.PlatformRequests;
import com.vorx.midp.lcdui.ItemCommandsList;
import com.vorx.util.ObjectList;
import java.io.IOException;
import java.util.Vector;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.List;

/**
 * Small shared pieces of the application manager's screens: the singleton that gates
 * application callbacks, the pictures, the display order of suite-database entries, the
 * platform notification hook and a few screen builders.
 */
public final class AmsUtil {
    /**
     * Made with the class, so that asking for it takes no lock: the gate is passed before
     * every call of an application's comparators, filters and listeners, and the class's
     * monitor was most of its price.
     */
    private static final Object singleton = new Object();
    /** Guards imageProviders; a private lock, as a suite could name this class and hold its lock. */
    private static final Object PROVIDERS_LOCK = new Object();
    private static Vector imageProviders;

    private AmsUtil() {
    }

    /** The application manager's singleton; whoever holds its monitor holds the gate. */
    public static Object instance() {
        return singleton;
    }

    /**
     * Start-up of the utilities, once the suite database is loaded: the pictures of the base
     * directory, then those that come with the runtime.
     */
    public static void init() {
        addImageProvider(new FileImageProvider());
        addImageProvider(new RuntimeImageProvider());
    }

    /** Returns only when no other thread holds the object's monitor. */
    public static void syncOn(Object object) {
        synchronized (object) {
            // entered and left: the gate is passed
        }
    }

    public static void passGate() {
        syncOn(instance());
    }

    /** Hands a notification to the platform; answers the platform's answer. */
    public static int notify(int code, int detail) {
        return PlatformRequests.notify(code, detail, null);
    }

    public static void addImageProvider(ImageProvider provider) {
        synchronized (PROVIDERS_LOCK) {
            if (imageProviders == null) {
                imageProviders = new Vector(10, 0);
            }
            imageProviders.addElement(provider);
        }
    }

    /** The first picture of that name a provider has, asked in the order they were added. */
    public static Image loadImage(String name) {
        Vector providers;
        synchronized (PROVIDERS_LOCK) {
            providers = imageProviders;
        }
        if (providers == null) {
            return null;
        }
        for (int i = 0; i < providers.size(); i++) {
            Image image = ((ImageProvider) providers.elementAt(i)).getImage(name);
            if (image != null) {
                return image;
            }
        }
        return null;
    }

    /**
     * The manager's display order: preinstalled folders, then other folders, a suite right
     * before its MIDlets, otherwise by name without regard to case (a MIDlet sorts by its
     * suite's name, unless both are MIDlets of one suite).
     */
    public static int compareEntries(SelectorEntry a, SelectorEntry b) {
        boolean aFolder = a.kind == SelectorEntry.FOLDER;
        boolean bFolder = b.kind == SelectorEntry.FOLDER;
        if (aFolder && a.preinstalled && !b.preinstalled) {
            return -1;
        }
        if (bFolder && b.preinstalled && !a.preinstalled) {
            return 1;
        }
        if (aFolder != bFolder) {
            return aFolder ? -1 : 1;
        }
        if (a.kind == SelectorEntry.MIDLET && a.parent == b) {
            return 1;
        }
        if (b.kind == SelectorEntry.MIDLET && b.parent == a) {
            return -1;
        }
        boolean sameSuite = a.kind == SelectorEntry.MIDLET && b.kind == SelectorEntry.MIDLET
                && a.parent == b.parent;
        return sortName(a, sameSuite).compareTo(sortName(b, sameSuite));
    }

    private static String sortName(SelectorEntry e, boolean own) {
        String name = !own && e.kind == SelectorEntry.MIDLET && e.parent != null
                ? e.parent.name : e.name;
        return name == null ? "" : name.toLowerCase();
    }

    public static HttpConnection openHttp(String url, int mode) throws IOException {
        return (HttpConnection) Connector.open(url, mode);
    }

    public static Form newForm(String title) {
        return new Form(title);
    }

    public static void appendText(Form form, String text) {
        form.append(text);
    }

    public static ObjectList newCommandList() {
        return new ObjectList(10, 0);
    }

    public static ItemCommandsList newItemList(String title) {
        ItemCommandsList list = new ItemCommandsList("", List.IMPLICIT);
        list.setTitle(title);
        return list;
    }

    /** The picture of a task-manager screen kind. */
    public static Image stateImage(int kind) {
        String name;
        switch (kind) {
        case 1:
        case 8:
            name = "_logo_8.png";
            break;
        case 2:
        case 16:
            name = "_end_ams_8.png";
            break;
        case 4:
            name = "_start_8.png";
            break;
        default:
            name = "_ack_8.png";
        }
        return loadImage(name);
    }

    /** How long a task-manager screen kind stays, in milliseconds. */
    public static int stateDelay(int kind) {
        return kind == 1 || kind == 8 ? 500 : 0;
    }

    /** Whether a key closes a task-manager screen kind. */
    public static boolean stateClosable(int kind) {
        return kind != 8;
    }

    /** Whether the session runs outside the conformance test runner. */
    public static boolean outsideTestRun() {
        return Main.state == null || Main.state.testUrl == null;
    }
}
