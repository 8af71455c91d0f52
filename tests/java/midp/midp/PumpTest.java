package midp;

import com.vorx.ams.session.Scheduler;
import com.vorx.midp.DisplayInfo;
import com.vorx.midp.MIDPToolkit;
import com.vorx.midp.NativeEventPump;
import com.vorx.midp.NativeEventQueue;
import com.vorx.midp.PlatformRequests;
import com.vorx.midp.ScreenRotation;
import harness.Check;
import harness.Test;
import javax.microedition.io.ConnectionNotFoundException;

/**
 * The event pump between the global queue and the foreground event thread: what it
 * consumes (the end key's release, media words, the four rotation words) and forwards;
 * rotation requests and their parsing; which platform requests the platform takes.
 */
public class PumpTest implements Test {
    public void run() throws Exception {
        midp.Console.capture();
        try {
            Fixtures.setUp();
            pump();
            parsing();
            requests();
        } finally {
            midp.Console.release();
        }
    }

    private void pump() throws Exception {
        NativeEventPump pump = MIDPToolkit.getToolkit().getEventPump();
        pump.start();
        NativeEventQueue forward = NativeEventQueue.create();
        pump.setForwardQueue(forward);
        ScriptedMidlet midlet = Fixtures.newMidlet();
        Scheduler.takeTrace();
        int[][] words = {
            // word, forwarded (1)
            {(-11 << 4) | 3, 1},
            {(-11 << 4) | 4, 0},
            {(53 << 4) | 4, 1},
            {0x4069, 1},
            {0x1069, 0},
            {0x1069, 0},
            {(15 << 28) | (2 << 24) | (7 << 4) | 8, 0},
            {0x59, 1},
            {(65 << 4) | 12, 1},
        };
        for (int i = 0; i < words.length; i++) {
            NativeEventPump.postEvent(words[i][0]);
            ManualClock.settle();
            int got = forward.take();
            String what = "word " + Integer.toHexString(words[i][0]);
            Check.equal(what, words[i][1] == 1 ? words[i][0] : -1, got);
        }
        Check.equal("consumed words",
                "end key\nrotation 1\n", Scheduler.takeTrace());
        Check.equal("rotation state", 1, ScreenRotation.get());
        Check.that(midlet.platformRequest("ScreenRotate: 180 "), "a rotation request is taken");
        ManualClock.settle();
        Check.equal("rotated by request", 2, ScreenRotation.get());
        Check.equal("the same screen size after 180 degrees", 240, DisplayInfo.fullScreenWidth);
        Check.equal("rotation recorded", "rotation 2\n", Scheduler.takeTrace());
        NativeEventPump.postEvent(0x69);
        pump.setForwardQueue(null);
        NativeEventPump.postEvent((50 << 4) | 3);
        ManualClock.settle();
        Check.equal("back at 0", 0, ScreenRotation.get());
        Check.that(forward.isEmpty(), "nothing forwarded without a foreground display");
        Scheduler.takeTrace();
        pump.stop();
        try {
            ScreenRotation.set(4);
            Check.fail("rotation 4");
        } catch (RuntimeException e) {
            Check.equal("rotation 4", "Illegal rotation state!!", e.getMessage());
        }
    }

    private void parsing() {
        String[] urls = {"ScreenRotate:0", "ScreenRotate:90", "ScreenRotate: 180 ",
            "ScreenRotate:270", "ScreenRotate:45", "ScreenRotate:", "ScreenRotate:-90",
            "screenrotate:90", "ScreenRotate:090", "http://x", null};
        int[] expected = {0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1};
        for (int i = 0; i < urls.length; i++) {
            Check.equal("parse " + urls[i], expected[i], ScreenRotation.parse(urls[i]));
        }
    }

    private void requests() throws Exception {
        Object[][] table = {
            // code, argument, answer
            {new Integer(10), "tel:+441234", new Integer(0)},
            {new Integer(10), "http://example.org/", new Integer(0)},
            {new Integer(10), "mailto:a@b", new Integer(0)},
            {new Integer(15), "http://example.org/", new Integer(0)},
            {new Integer(10), new Object(), new Integer(0)},
        };
        for (int i = 0; i < table.length; i++) {
            Check.equal("notify " + table[i][1], ((Integer) table[i][2]).intValue(),
                    PlatformRequests.notify(((Integer) table[i][0]).intValue(), 0, table[i][1]));
        }
        ScriptedMidlet midlet = Fixtures.newMidlet();
        String[] refused = {"tel:123", "https://example.org/", "ScreenRotate:45"};
        for (int i = 0; i < refused.length; i++) {
            try {
                midlet.platformRequest(refused[i]);
                Check.fail(refused[i] + " is not handled without a browser or a phone");
            } catch (ConnectionNotFoundException expected) {
            }
        }
        Check.that(!midlet.platformRequest(""), "an empty request cancels nothing");
    }
}
