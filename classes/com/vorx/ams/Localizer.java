package com.vorx.ams;

import javax.microedition.lcdui.Command;

/**
 * The numbered texts the application manager shows, from the language resources: key group ×
 * 1000 + id (group 2 native forms, 4 application manager and permissions, 6 names of suite
 * database entries, 7 PIM labels). A text's "%1" to "%9" are filled from an argument array.
 */
public class Localizer {
    public static final int NATIVE_UI = 2;
    public static final int AMS = 4;
    public static final int SELECTOR = 6;
    public static final int PIM = 7;

    private static Localizer shared = new Localizer();

    private final StringBuffer work = new StringBuffer(512);

    public Localizer() {
        shared = this;
    }

    /** The text of group and id with its placeholders filled from arguments (may be null). */
    public static String text(int group, int id, String[] arguments) {
        return shared.format(nativeText(group * 1000 + id), arguments);
    }

    /** Fills "%1".."%9" with arguments ("???" when missing); "%%" gives "%". */
    public String format(String text, String[] arguments) {
        if (arguments == null) {
            return text;
        }
        synchronized (work) {
            work.setLength(0);
            int at = 0;
            int length = text.length();
            while (true) {
                int percent = text.indexOf('%', at);
                if (percent < 0 || percent == length - 1) {
                    work.append(text.substring(at));
                    break;
                }
                work.append(text.substring(at, percent));
                char c = text.charAt(percent + 1);
                if (c >= '1' && c <= '9') {
                    int n = c - '1';
                    work.append(n < arguments.length ? arguments[n] : "???");
                } else {
                    work.append('%');
                }
                at = percent + 2;
            }
            return work.toString();
        }
    }

    public static String nativeUiText(int id) {
        return text(NATIVE_UI, id, null);
    }

    public static String selectorText(int id) {
        return text(SELECTOR, id, null);
    }

    public static String pimText(int id) {
        return text(PIM, id, null);
    }

    public static String amsText(int id, String[] arguments) {
        return text(AMS, id, arguments);
    }

    public static String amsTextNoArgs(int id) {
        return text(AMS, id, null);
    }

    public static String amsTextOneArg(int id, String argument) {
        return text(AMS, id, new String[] {argument});
    }

    /** A command labelled with application-manager texts shortId and longId. */
    public static Command makeCommand(int shortId, int longId, int type, int priority) {
        String shortLabel = amsTextNoArgs(shortId);
        String longLabel = shortId == longId ? shortLabel : amsTextNoArgs(longId);
        return new Command(shortLabel, longLabel, type, priority);
    }

    /** The language resources' text of a key, or "<unknown>". */
    private static native String nativeText(int key);
}
