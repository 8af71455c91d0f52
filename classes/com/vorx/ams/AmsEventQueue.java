package com.vorx.ams;

import com.vorx.vm.NativeEventDispatcher;
import com.vorx.vm.NativeEventItem;
import com.vorx.vm.NativeEventListener;
import com.vorx.vm.UpcallEvents;

/**
 * The application manager's event queue, class side: native event 111 brings install
 * requests that reach the running program from outside (sub-code 2: descriptor URL and
 * archive URL, one of them empty) and the platform's run-level requests (sub-code 5: the
 * level). The scheduler opens it when a session starts and closes it when the session ends;
 * between sessions no queue exists, so install requests wait natively and run-level changes
 * are only recorded by the kernel.
 */
public final class AmsEventQueue implements NativeEventListener {
    /** The event key of the manager's queue. */
    static final int EVENT = UpcallEvents.APPLICATION_MANAGER_EVENT;
    static final int INSTALL_REQUEST = 2;
    static final int RUN_LEVEL_REQUEST = 5;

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
        switch (subCode) {
            case INSTALL_REQUEST:
                installRequest((Object[]) argument);
                break;
            case RUN_LEVEL_REQUEST:
                Scheduler.setRunLevelRequest(((int[]) argument)[0], 1);
                break;
            default:
                break;
        }
    }

    public void request(NativeEventItem item) {
    }

    /** The URLs go to the task manager; a manager session first stops managing. */
    static void installRequest(Object[] strings) {
        String jad = nonEmpty(strings[0]);
        String jar = nonEmpty(strings[1]);
        CommandState state = Main.state;
        if (state != null && state.manage) {
            state.manage = false;
            state.command = CommandState.GINSTALL;
        }
        if (strings.length >= 4) {
            Scheduler.queueInstall(jad, jar, null, 1, nonEmpty(strings[2]),
                    nonEmpty(strings[3]));
        } else {
            Scheduler.queueInstall(jad, jar);
        }
    }

    private static String nonEmpty(Object text) {
        return text == null || ((String) text).length() == 0 ? null : (String) text;
    }

    /** Makes the native queue: 1 made or there already, 0 no memory for it. */
    private static native int create();

    /** Destroys the native queue: 1. */
    private static native int destroy();
}
