import com.vorx.ams.session.Scheduler;
import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.events.MidpEventThread;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import com.vorx.midp.lcdui.LcduiAccess;
import midptest.RecordingPeer;

/**
 * A MIDlet run end to end as the scheduler runs one, with the recording peer as native
 * screens: started, sent keys through the native event queue, paused, resumed, and ended by
 * its Exit command. Prints the MIDlet's calls, the keys its event thread saw, the peer's
 * calls and the scheduler's trace.
 */
public class MidletRun implements MIDletLifecycleState {
    private static MIDletProxy proxy;
    private static MidpEventThread events;

    public static void main(String[] args) throws Exception {
        DevSimMidpToolkit toolkit = new DevSimMidpToolkit();
        RecordingPeer.install();
        toolkit.startEventPump();

        MIDletMap context = new MIDletMap(false);
        MIDletMap.setCurrent(context);
        Display display = LcduiAccess.lcdui().displayGetOrCreate("KeyMidlet", false);
        RecordingPeer peer = RecordingPeer.last;
        KeyMidlet midlet = new KeyMidlet();
        LcduiAccess.lcdui().displayEndConstruction(display);
        MIDletMap.setCurrent(null);
        proxy = Scheduler.midlets()[0];
        proxy.setSuite("suite-1");
        events = peer.getEventThread();
        LcduiAccess.lcdui().displayControl(display, true);
        Scheduler.setForeground(proxy);

        proxy.requestState(START_REQUESTED);
        await(ACTIVE);
        settle();
        print("started", peer);

        int[] keys = {53, -1, -5, -11};
        for (int i = 0; i < keys.length; i++) {
            KeyPoster.press(keys[i]);
            settle();
            System.out.println("key " + keys[i] + " down: lastKey " + events.lastKey);
            KeyPoster.release(keys[i]);
            settle();
            System.out.println("key " + keys[i] + " up: lastKey " + events.lastKey);
        }

        proxy.requestState(PAUSE_REQUESTED);
        await(PAUSED);
        proxy.requestState(START_REQUESTED);
        await(ACTIVE);
        settle();
        print("paused and resumed", peer);

        Displayable current = display.getCurrent();
        LcduiAccess.lcdui().displayableFireCommandAction(current,
                LcduiAccess.lcdui().displayableGetCommand(current, 0));
        await(DESTROYED);
        settle();
        print("ended", peer);
        toolkit.shutdown();
        System.exit(0);
    }

    private static void await(int state) {
        for (int i = 0; i < 100000 && proxy.getState() != state; i++) {
            Thread.yield();
        }
        System.out.println("state " + proxy.getState());
    }

    private static void settle() {
        for (int i = 0; i < 500; i++) {
            Thread.yield();
        }
    }

    private static void print(String what, RecordingPeer peer) {
        System.out.println("-- " + what + ": peer");
        System.out.print(peer.take());
        System.out.println("-- scheduler");
        System.out.print(Scheduler.takeTrace());
    }
}
