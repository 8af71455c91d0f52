package com.vorx.midp.events;

import com.vorx.ams.session.AppErrorListeners;
import com.vorx.ams.session.Scheduler;
import com.vorx.midp.MIDPToolkit;
import com.vorx.midp.PackedEvent;
import com.vorx.midp.lcdui.LcduiAccess;
import com.vorx.util.ObjectList;
import javax.microedition.lcdui.Display;

/**
 * The event thread of one display: its timed loop handles the packed events the pump
 * forwards, the display's timers and its one pending serial call.
 */
public class MidpEventThread extends TimedEventLoop implements Runnable {
    /** The type nothing produces that the thread accepts and ignores. */
    private static final int IGNORED_TYPE = 7;

    /** Handlers of registered system events, by index; nothing registers one. */
    private static final ObjectList systemEventHandlers = new ObjectList(0, 0);

    private final MIDPToolkit toolkit;
    private Runnable serialCall;
    private Runnable notificationCall;
    public int lastKey;
    public boolean penDown;

    public MidpEventThread() {
        toolkit = MIDPToolkit.getToolkit();
    }

    public void run() {
        run(queue);
    }

    public void setSerialCall(Runnable runnable) {
        if (runnable == null) {
            throw new NullPointerException();
        }
        synchronized (this) {
            serialCall = runnable;
        }
        wakeUp();
    }

    /**
     * Asks the thread to run the runnable at its next wake-up, in the front or not: the
     * display's show and hide notifications, which no lock may be held around.
     */
    public void setNotificationCall(Runnable runnable) {
        synchronized (this) {
            notificationCall = runnable;
        }
        wakeUp();
    }

    public TimerHandle scheduleTask(EventTask task, long delayMillis, boolean repeat) {
        return new TimerHandle(schedule(task, delayMillis, repeat), task);
    }

    public void startThread() {
        new Thread(this).start();
    }

    protected void handleEvent(int e) {
        try {
            dispatch(e);
        } catch (Throwable t) {
            System.out.println("Handling event " + e + " threw " + t);
            t.printStackTrace();
        }
    }

    private void dispatch(int e) {
        int payload = e >> PackedEvent.PAYLOAD_SHIFT;
        switch (e & PackedEvent.TYPE_MASK) {
        case PackedEvent.POINTER_DRAGGED:
        case PackedEvent.STOP:
        case IGNORED_TYPE:
        case PackedEvent.GENERIC_FIRST + 1:
            break;
        case PackedEvent.POINTER_PRESSED:
            penDown = true;
            break;
        case PackedEvent.POINTER_RELEASED:
            penDown = false;
            break;
        case PackedEvent.KEY_PRESSED:
            lastKey = payload;
            break;
        case PackedEvent.KEY_RELEASED:
            keyReleased(payload);
            break;
        case PackedEvent.CHAR_TYPED:
            lastKey = payload;
            keyReleased(payload);
            break;
        case PackedEvent.SYSTEM:
            systemEvent(e);
            break;
        default:
            // The types no producer uses (5, 8, 10, 13-15) are the poster's errors.
            throw new NullPointerException();
        }
    }

    private void keyReleased(int code) {
        if (lastKey == code) {
            lastKey = 0;
        }
    }

    private void systemEvent(int e) {
        if (e == PackedEvent.SHOW_TASK_MANAGER) {
            Scheduler.taskManagerShow();
        } else if (e == PackedEvent.NEXT_TASK) {
            Scheduler.taskManagerNext();
        } else if (e == PackedEvent.PREVIOUS_TASK) {
            Scheduler.taskManagerPrevious();
        } else if ((e & 0xFFF) == PackedEvent.SYSTEM_HANDLER) {
            int index = e >>> PackedEvent.SYSTEM_HANDLER_INDEX_SHIFT;
            ((Runnable) systemEventHandlers.elementAt(index)).run();
        } else if (e == PackedEvent.REFRESH_DISPLAY) {
            Display display = LcduiAccess.lcdui().foregroundDisplay();
            if (display != null) {
                LcduiAccess.lcdui().displayRefresh(display);
            }
        }
    }

    protected void runNotifications() {
        Runnable call;
        synchronized (this) {
            call = notificationCall;
            notificationCall = null;
        }
        if (call != null) {
            try {
                call.run();
            } catch (Throwable t) {
                AppErrorListeners.notifyEventError(t, this);
            }
        }
    }

    protected void runSerialCall() {
        Runnable call;
        synchronized (this) {
            call = serialCall;
            serialCall = null;
        }
        if (call != null) {
            try {
                call.run();
            } catch (Throwable t) {
                AppErrorListeners.notifyEventError(t, this);
            }
        }
    }
}
