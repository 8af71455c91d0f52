package midp;

import com.vorx.ams.session.Scheduler;
import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDPToolkit;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.lcdui.LcduiAccess;
import harness.Check;
import javax.microedition.lcdui.Display;
import midptest.RecordingPeer;

/** What the scheduler does around a MIDlet's construction, with the recording peer. */
final class Fixtures {
    private Fixtures() {
    }

    static void setUp() {
        if (MIDPToolkit.getToolkit() == null) {
            new DevSimMidpToolkit();
        }
        RecordingPeer.install();
    }

    /** A MIDlet built as the scheduler builds one: a fresh context, a display made first. */
    static ScriptedMidlet newMidlet() {
        return newMidlet(new MIDletMap(false));
    }

    /** The same with the context given. */
    static ScriptedMidlet newMidlet(MIDletMap context) {
        setUp();
        MIDletMap previous = MIDletMap.getCurrent();
        MIDletMap.setCurrent(context);
        try {
            Display display = LcduiAccess.lcdui().displayGetOrCreate("midp.ScriptedMidlet", false);
            ScriptedMidlet midlet = new ScriptedMidlet();
            LcduiAccess.lcdui().displayEndConstruction(display);
            Check.that(context.display == display, "the context keeps its display");
            return midlet;
        } finally {
            MIDletMap.setCurrent(previous);
        }
    }

    static MIDletProxy proxyOf(ScriptedMidlet midlet) {
        MIDletProxy[] all = Scheduler.midlets();
        for (int i = 0; i < all.length; i++) {
            if (all[i].getMIDlet() == midlet) {
                return all[i];
            }
        }
        return null;
    }

    /** Yields until proxy reaches state (or gives up) and checks it. */
    static void awaitState(String what, MIDletProxy proxy, int state) {
        for (int i = 0; i < 20000 && proxy.getState() != state; i++) {
            Thread.yield();
        }
        ManualClock.settle();
        Check.equal(what, state, proxy.getState());
    }
}
