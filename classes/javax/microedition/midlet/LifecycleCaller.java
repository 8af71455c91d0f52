package javax.microedition.midlet;

import com.vorx.midp.MIDletCaller;

/** Reaches the protected life-cycle methods of MIDlets for their proxies. */
final class LifecycleCaller implements MIDletCaller {
    public void startApp(MIDlet midlet) throws MIDletStateChangeException {
        midlet.startApp();
    }

    public void pauseApp(MIDlet midlet) {
        midlet.pauseApp();
    }

    public void destroyApp(MIDlet midlet, boolean unconditional)
            throws MIDletStateChangeException {
        midlet.destroyApp(unconditional);
    }
}
