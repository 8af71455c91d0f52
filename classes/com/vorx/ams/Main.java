package com.vorx.ams;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.Vector;

/**
 * The class side of the application manager: it prepares the manager, takes its command
 * from the command line or from the state the previous class side left, performs it and
 * ends the class side with the status that tells the kernel whether to start it again.
 */
public final class Main {
    /** The command state of this class side. */
    public static CommandState state;
    private static final Vector diagnostics = new Vector(10);

    private Main() {
    }

    /** The protection domain forced on the command line, or null. */
    public static String domain() {
        return state == null ? null : state.domain;
    }

    public static String domainOr(String fallback) {
        String forced = domain();
        return forced == null ? fallback : forced;
    }

    /** The first n comma-separated items of text, trimmed; missing ones stay null. */
    public static String[] splitList(String text, int n) {
        String[] items = new String[n];
        int start = 0;
        for (int i = 0; i < n && start <= text.length(); i++) {
            int comma = text.indexOf(',', start);
            int end = comma < 0 ? text.length() : comma;
            items[i] = text.substring(start, end).trim();
            if (comma < 0) {
                break;
            }
            start = comma + 1;
        }
        return items;
    }

    public static void addDiagnostic(String text) {
        diagnostics.addElement(text);
    }

    /** Hands the state to the keeper that carries it to the next class side. */
    static void saveCommandState(CommandState commandState) {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        try {
            commandState.write(new DataOutputStream(bytes));
        } catch (IOException e) {
            return;
        }
        if (keepCommandState(bytes.toByteArray()) == 0) {
            System.out.println("Main.saveCommandState: ERROR could not save CommandState");
        }
    }

    /** Takes the state the previous class side kept, when there is one. */
    static void restoreCommandState(CommandState commandState) {
        byte[] blob = takeCommandState();
        if (blob == null) {
            return;
        }
        try {
            commandState.read(new DataInputStream(new ByteArrayInputStream(blob)));
        } catch (IOException e) {
            e.printStackTrace();
        }
    }

    /** 1 when the blob is kept, 0 when there was no memory for it. */
    static native int keepCommandState(byte[] blob);

    /** The kept blob, which is then forgotten; null when none is kept. */
    static native byte[] takeCommandState();
}
