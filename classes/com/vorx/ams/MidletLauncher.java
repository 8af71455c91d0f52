package com.vorx.ams;

import com.vorx.midp.lcdui.FormWindowPeer;

/**
 * Runs a MIDlet class given to the runtime by name ("-jar" with a class that is a MIDlet):
 * one scheduler session of the built-in "runclass_" record, after which the class side
 * ends.
 */
public final class MidletLauncher {
    private MidletLauncher() {
    }

    /** args[0]: the MIDlet's class name. */
    public static void main(String[] args) throws Exception {
        FormWindowPeer.install();
        try {
            Scheduler.schedule(SuiteInfo.builtIn(Main.BUILT_IN_CLASS, args[0], null));
        } catch (Exception e) {
            System.out.println("Error: " + e);
        }
        System.exit(0);
    }
}
