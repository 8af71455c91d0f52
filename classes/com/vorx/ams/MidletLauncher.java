package com.vorx.ams;

import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.lcdui.FormWindowPeer;
import com.vorx.vm.VMStartup;
import com.vorx.vm.WaitableEvent;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.LcduiAccessor;

/**
 * Runs one MIDlet of the running suite as the application manager will once it exists:
 * the toolkit and its event pump, the native screens of the form window, the MIDlet made in a context of its
 * own with its display, started through its proxy and kept in the foreground. The run ends
 * when the MIDlet is destroyed, or when the platform asks the class side to stop (the
 * window closed, SIGTERM), which destroys it first. Life-cycle errors the application
 * manager would show are printed.
 */
public final class MidletLauncher implements MIDletLifecycleState {
    private MidletLauncher() {
    }

    /** args[0]: the MIDlet's class name. */
    public static void main(String[] args) throws Exception {
        String className = args[0];
        DevSimMidpToolkit toolkit = new DevSimMidpToolkit();
        FormWindowPeer.install();
        toolkit.startEventPump();

        MIDletMap context = new MIDletMap(false);
        MIDletMap.setCurrent(context);
        Display display = LcduiAccessor.displayGetOrCreate(className, false);
        Class.forName(className).newInstance();
        LcduiAccessor.displayEndConstruction(display);
        MIDletMap.setCurrent(null);
        final MIDletProxy proxy = Scheduler.midlets()[0];
        proxy.setSuite(className);
        LcduiAccessor.displayControl(display, true);
        Scheduler.setForeground(proxy);
        watchStopRequests(proxy);

        proxy.requestState(START_REQUESTED);
        synchronized (Scheduler.lock) {
            while (proxy.getState() != DESTROYED) {
                Scheduler.lock.wait();
            }
        }
        printErrors();
        toolkit.shutdown();
        System.exit(0);
    }

    /** A stop request of the platform destroys the MIDlet. */
    private static void watchStopRequests(final MIDletProxy proxy) {
        Thread watcher = new Thread() {
            public void run() {
                WaitableEvent requests = VMStartup.getRunStateEvent();
                do {
                    requests.waitFor(0);
                } while (requests.resultB() != 0);
                if (!proxy.requestState(DESTROYING)) {
                    proxy.notifyDestroyed();
                }
            }
        };
        watcher.start();
    }

    private static void printErrors() {
        String trace = Scheduler.takeTrace();
        int start = 0;
        while (start < trace.length()) {
            int end = trace.indexOf('\n', start);
            if (end < 0) {
                end = trace.length();
            }
            String line = trace.substring(start, end);
            if (line.startsWith("error ")) {
                System.out.println(line);
            }
            start = end + 1;
        }
    }
}
