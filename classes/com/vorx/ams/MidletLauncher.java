package com.vorx.ams;

import com.vorx.ams.registry.SuiteInfo;
import com.vorx.ams.session.Scheduler;
import com.vorx.midp.lcdui.FormWindowPeer;
import com.vorx.util.ThrowableText;

/**
 * Runs a MIDlet class given to the runtime by name ("-jar" with a class that is a MIDlet):
 * one scheduler session of the built-in "runclass_" record, after which the class side
 * ends.
 */
public final class MidletLauncher {
    private MidletLauncher() {
    }

    /**
     * args[0]: the MIDlet's class name. The class side ends with the failed command's status
     * when the MIDlet could not be made or a life-cycle call of it failed, else with 0.
     */
    public static void main(String[] args) throws Exception {
        FormWindowPeer.install();
        SuiteInfo suite = SuiteInfo.builtIn(Main.BUILT_IN_CLASS, args[0], null);
        boolean failed = false;
        try {
            Scheduler.schedule(suite);
        } catch (Exception e) {
            // What the MIDlet's constructor threw: one error line, as "-run" has.
            CommandOutput.error("Error: " + CommandOutput.oneLine(suite.creationFailure != null
                    ? suite.creationFailure : ThrowableText.of(e)));
            failed = true;
        } catch (Error e) {
            // An Error from the constructor: the same line, with the text made in the session.
            if (suite.creationFailure == null) {
                throw e;
            }
            CommandOutput.error("Error: " + CommandOutput.oneLine(suite.creationFailure));
            failed = true;
        }
        System.exit(failed || suite.midletFailure != null ? Main.EXIT_FAILED : 0);
    }
}
