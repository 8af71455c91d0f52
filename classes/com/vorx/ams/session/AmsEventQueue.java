package com.vorx.ams.session;

import com.vorx.ams.CommandRunner;
import com.vorx.ams.CommandState;
import com.vorx.ams.Main;
import com.vorx.vm.NativeEventDispatcher;
import com.vorx.vm.NativeEventItem;
import com.vorx.vm.NativeEventListener;
import com.vorx.vm.UpcallEvents;

/**
 * The application manager's event queue, class side: native event 111 brings install
 * requests that reach the running program from outside (descriptor URL and archive URL, one
 * of them empty) and the platform's run-level requests (the level); their sub-codes and
 * arguments are declared in native/upcall/application_manager_events.txt, which the decode
 * of AmsEvents is written from. The scheduler opens it when a session starts and closes it when the session ends;
 * between sessions no queue exists, so install requests wait natively and run-level changes
 * are only recorded by the kernel.
 */
public final class AmsEventQueue extends AmsEvents implements NativeEventListener {
    /** The event key of the manager's queue. */
    static final int EVENT = UpcallEvents.APPLICATION_MANAGER_EVENT;

    private static final AmsEventQueue handler = new AmsEventQueue();

    private AmsEventQueue() {
    }

    /** Registers the handler for event 111 and makes the native queue. */
    static void open() {
        NativeEventDispatcher.getInstance().register(EVENT, handler);
        if (create() == 0) {
            throw new RuntimeException();
        }
    }

    /** Unregisters the handler and destroys the native queue. */
    static void close() {
        NativeEventDispatcher.getInstance().unregister(EVENT);
        if (destroy() == 0) {
            throw new RuntimeException();
        }
    }

    public void event(int key, int subCode, Object argument) {
        decode(subCode, argument);
    }

    public void request(NativeEventItem item) {
    }

    /**
     * The URLs go to the task manager, which ends the session for the manager's install
     * screens; a manager session first stops managing. Without a window to show those
     * screens the suite installs beside the session, which goes on.
     */
    void onInstallRequest(String descriptorUrl, String archiveUrl) {
        String url = nonEmpty(descriptorUrl) != null ? descriptorUrl : nonEmpty(archiveUrl);
        if (url != null && !"on".equals(System.getProperty("com.vorx.window"))) {
            CommandRunner.installHandedOver(url);
            return;
        }
        CommandState state = Main.state;
        if (state != null && state.manage) {
            state.manage = false;
            state.command = CommandState.GINSTALL;
        }
        Scheduler.queueInstall(nonEmpty(descriptorUrl), nonEmpty(archiveUrl));
    }

    void onRunStateRequest(int state) {
        Scheduler.setRunLevelRequest(state, 1);
    }

    private static String nonEmpty(String text) {
        return text == null || text.length() == 0 ? null : text;
    }

    /** Makes the native queue: 1 made or there already, 0 no memory for it. */
    private static native int create();

    /** Destroys the native queue: 1. */
    private static native int destroy();
}
