package javax.microedition.midlet;

import com.vorx.ams.session.Scheduler;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.PlatformRequestCodes;
import com.vorx.midp.PlatformRequests;
import javax.microedition.lcdui.Display;

/**
 * The base of every MIDlet. Its constructor pairs the MIDlet with a proxy that keeps its
 * life-cycle state and runs startApp, pauseApp and destroyApp on a worker thread.
 */
public abstract class MIDlet {
    private MIDletProxy proxy;
    private Display display;
    private boolean constructing;

    /**
     * Guards the look-up of the dialogue class; a private lock, as a suite can hold MIDlet's
     * own and every MIDlet's construction passes here.
     */
    private static final Object DIALOGUE_LOCK = new Object();
    /** The application manager's dialogue class, whose MIDlets get a trusted context. */
    private static Class dialogueClass;
    private static boolean dialogueLooked;

    static {
        MIDletProxy.setCaller(new LifecycleCaller());
    }

    protected MIDlet() {
        MIDletMap context = MIDletMap.getCurrent();
        if ((context != null && context == Scheduler.managerContext()) || isDialogue()) {
            context = new MIDletMap(true);
            MIDletMap.setCurrent(context);
        }
        if (context != null && context.midlet == null) {
            context.midlet = this;
        }
        display = Display.getDisplay(this);
        constructing = true;
        proxy = new MIDletProxy(this, display);
        constructing = false;
    }

    private boolean isDialogue() {
        synchronized (DIALOGUE_LOCK) {
            if (!dialogueLooked) {
                dialogueLooked = true;
                try {
                    dialogueClass = Class.forName("com.vorx.ams.session.Dialogue");
                } catch (ClassNotFoundException e) {
                    dialogueClass = null;
                }
            }
        }
        return dialogueClass != null && dialogueClass.isInstance(this);
    }

    protected abstract void startApp() throws MIDletStateChangeException;

    protected abstract void pauseApp();

    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;

    public final void notifyDestroyed() {
        proxy.notifyDestroyed();
    }

    public final void notifyPaused() {
        proxy.requestState(MIDletLifecycleState.PAUSED);
    }

    public final void resumeRequest() {
        proxy.requestState(MIDletLifecycleState.WAITING);
        PlatformRequests.notify(PlatformRequestCodes.RESUME_REQUEST, MIDletLifecycleState.WAITING,
                Boolean.TRUE);
    }

    public final String getAppProperty(String key) {
        return Scheduler.currentSuiteAttribute(key);
    }

    public final boolean platformRequest(String url)
            throws javax.microedition.io.ConnectionNotFoundException {
        return Scheduler.platformRequest(url);
    }

    public final int checkPermission(String permission) {
        return Scheduler.permissionStatus(permission);
    }
}
