package com.vorx.ams;

import com.vorx.media.NativePlayerProxy;

import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.EndKeyCounter;
import com.vorx.midp.MIDPToolkit;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.PlatformRequests;
import com.vorx.midp.ScreenRotation;
import com.vorx.midp.lcdui.NetworkIndicatorHandler;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.SuitePermissions;
import com.vorx.vm.VMStartup;
import java.io.IOException;
import java.util.Hashtable;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.Connector;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.LcduiAccessor;
import javax.microedition.midlet.MIDlet;

/**
 * The MIDlet scheduler: one session per class side runs one suite. The session's running
 * table holds the task manager at entry 0 and the suite's MIDlets after it; the scheduling
 * loop moves the MIDlets through their life cycle, chooses the MIDlet whose display is
 * shown, follows the platform's run-level requests (running, in the background, stop) with
 * the kernel's hand-shake, and handles the end key and rotation. It also answers for the
 * running suite: its storage, attributes, signing and permissions.
 *
 * The screens are those of the peer factory the class side installed (the form window's for
 * the runtime). All state is guarded by the scheduler lock; the loop waits on it and every change
 * notifies it. Outside a session (test programs that make MIDlets themselves) the table
 * holds just what registered, and the running suite is a built-in "runclass_" record unless
 * setSuite names one. What reaches the manager's screens is also written to a trace that
 * tests read.
 */
public final class Scheduler implements MIDletLifecycleState {
    /** The scheduler lock: every life-cycle state change happens under it. */
    public static final Object lock = new Object();

    /** Scheduler states: before a session, while its MIDlets run, while it ends. */
    static final int INITIAL = 1;
    static final int RUNNING = 2;
    static final int ENDING = 3;

    /** Run levels: stopped, in the background, running in front. */
    static final int STOPPED = 0;
    static final int BACKGROUND = 1;
    static final int FRONT = 3;

    private static final String TASK_MANAGER = "com.vorx.ams.TaskManager";
    private static final String DIALOGUE = "com.vorx.ams.Dialogue";

    private static int state = INITIAL;
    private static SuiteInfo currentSuite;
    private static MIDletProxy[] running = new MIDletProxy[5];
    private static int runningCount;
    private static int midletsAdded;
    private static TaskManager taskManager;
    private static MIDletProxy taskManagerProxy;
    private static MIDletProxy foreground;
    private static MIDletProxy lastForeground;
    /** The MIDlet displaced when the task manager came to the front; taken once. */
    static MIDletProxy returnTo;
    private static MIDletProxy backgroundedMidlet;
    /** The MIDlet that one end-key press asked to end. */
    static MIDletProxy endKeyTarget;
    /** URL of the last install request, read by the task manager. */
    static String pendingInstallUrl;
    /** The permission question waiting for the user. */
    static PermissionQuestion pendingPrompt;
    private static String runningStorageName;
    private static int runLevel;
    /** The run level the loop is to reach. */
    static int requestedRunLevel;
    private static int appliedRunLevel;
    private static int platformRequestFlag;
    /** Set by the task manager: the MIDlet whose platformRequest asked to install must exit. */
    static boolean exitAnswer;
    /** The wait object of the platform request the task manager answered last. */
    static Object answeredWait;
    private static boolean inBackground;

    private static MIDletMap managerContext;
    private static final Object traceLock = new Object();
    private static StringBuffer trace = new StringBuffer();
    private static String runningStorageId;
    private static final Hashtable suites = new Hashtable(4);

    private Scheduler() {
    }

    // Sessions.

    /**
     * Runs a session of the suite and returns when it is over: its MIDlet is made, started
     * and shown, and the loop runs while any MIDlet besides the task manager is registered.
     * A MIDlet class that cannot be made shows the error dialogue, ends the session once the
     * dialogue is dismissed and is thrown to the caller.
     */
    public static void schedule(SuiteInfo suite) throws Exception {
        synchronized (lock) {
            if (currentSuite != null || runningCount > 0) {
                throw new RuntimeException("Suite already scheduled");
            }
            currentSuite = suite;
            running = new MIDletProxy[5];
        }
        MIDPToolkit toolkit = new DevSimMidpToolkit();
        Throwable failure = null;
        try {
            toolkit.startEventPump();
            NativePlayerProxy.startNativeMedia();
            openEventQueue();
            createTaskManager();
            synchronized (lock) {
                taskManager.showSplash(startSplashKind(), false);
            }
            runningStorageName = suite.storageName;
            if (platformRunLevel() == STOPPED) {
                setNextCommand(CommandState.IDLE);
                return;
            }
            synchronized (lock) {
                requestedRunLevel = FRONT;
            }
            NetworkIndicatorHandler.install();
            failure = createSuiteMidlet(suite);
            synchronized (lock) {
                appliedRunLevel = BACKGROUND;
                runLevel = BACKGROUND;
                requestedRunLevel = FRONT;
                lastForeground = runningCount > 1 ? running[1] : null;
                if (Main.state != null) {
                    PushDispatcher.startDispatcher();
                }
                state = RUNNING;
                record("session " + suite.storageName);
                // After a failed creation the loop runs while the error dialogue lives.
                while (runningCount > 1) {
                    try {
                        pass();
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                    } catch (Throwable t) {
                        System.out.println("Scheduler.schedule Exception: " + t);
                        t.printStackTrace();
                    }
                }
                state = ENDING;
                if (appliedRunLevel >= FRONT && taskManager.showSplash(endSplashKind(), true)) {
                    lock.wait();
                }
                record("session end");
            }
            NetworkIndicatorHandler.uninstall();
        } finally {
            toolkit.shutdown();
            synchronized (lock) {
                currentSuite = null;
                runLevel = STOPPED;
            }
            closeEventQueue();
        }
        if (failure instanceof Exception) {
            throw (Exception) failure;
        }
        if (failure != null) {
            throw (Error) failure;
        }
    }

    private static int startSplashKind() {
        CommandState cs = Main.state;
        if (cs != null && (cs.command == CommandState.RUN
                || cs.command == CommandState.RUN_CLASS)) {
            return cs.select ? 4 : 8;
        }
        return 1;
    }

    private static int endSplashKind() {
        CommandState cs = Main.state;
        if (cs == null) {
            return 2;
        }
        if (cs.command == CommandState.RUN || cs.command == CommandState.RUN_CLASS) {
            return 16;
        }
        if (cs.nextCommand == CommandState.RUN) {
            return cs.select ? 4 : 8;
        }
        return 2;
    }

    private static void setNextCommand(int command) {
        if (Main.state != null) {
            Main.state.nextCommand = command;
        }
    }

    /** The run level the platform requests now. */
    private static int platformRunLevel() {
        return VMStartup.getRunStateEvent().resultB();
    }

    private static void openEventQueue() {
        com.vorx.vm.NativeEventDispatcher.dispatcherThread();
        AmsEventQueue.open();
    }

    private static void closeEventQueue() {
        AmsEventQueue.close();
    }

    private static void createTaskManager() {
        MIDletMap previous = MIDletMap.getCurrent();
        MIDletMap context = new MIDletMap(true);
        MIDletMap.setCurrent(context);
        try {
            Display display = LcduiAccessor.displayGetOrCreate(TASK_MANAGER, false);
            taskManager = new TaskManager();
            LcduiAccessor.displayEndConstruction(display);
            synchronized (lock) {
                taskManagerProxy = running[0];
                taskManagerProxy.setSuite(Main.BUILT_IN_MANAGER);
                taskManagerProxy.setState(PAUSED);
            }
            LcduiAccessor.displaySetMIDletTrusted(display, true);
        } finally {
            MIDletMap.setCurrent(previous);
        }
    }

    /** Makes the suite's MIDlet (entry 1); answers the failure, after its dialogue, or null. */
    private static Throwable createSuiteMidlet(SuiteInfo suite) {
        String className = suite.mainClass;
        MIDletMap previous = MIDletMap.getCurrent();
        MIDletMap.setCurrent(new MIDletMap(false));
        try {
            Class midletClass = midletClass(className);
            Display display = LcduiAccessor.displayGetOrCreate(className, false);
            try {
                midletClass.newInstance();
            } catch (InstantiationException e) {
                throw new InstantiationException("MIDlet class " + className
                    + " cannot be instantiated: abstract, or no constructor without arguments");
            } catch (IllegalAccessException e) {
                throw new IllegalAccessException("MIDlet class " + className
                    + " or its constructor without arguments is not public");
            }
            LcduiAccessor.displayEndConstruction(display);
            MIDletProxy proxy;
            synchronized (lock) {
                proxy = running[1];
            }
            proxy.setSuite(suite.storageName);
            if (isManagerSession() || suite.isSigned()) {
                LcduiAccessor.displaySetMIDletTrusted(display, true);
            }
            return null;
        } catch (Throwable e) {
            MIDletMap.setCurrent(previous);
            String text = Localizer.amsTextOneArg(145, e.toString());
            synchronized (lock) {
                if (runningCount > 1) {
                    running[1].setState(DESTROYED);
                }
            }
            showDialogue(Localizer.amsTextNoArgs(49), text);
            return e;
        } finally {
            MIDletMap.setCurrent(previous);
        }
    }

    /**
     * The class a suite names as its MIDlet, which must be there and extend MIDlet; the
     * failure names the class.
     */
    private static Class midletClass(String className) throws ClassNotFoundException {
        Class midletClass;
        try {
            midletClass = Class.forName(className);
        } catch (ClassNotFoundException e) {
            throw new ClassNotFoundException("MIDlet class " + className + " not found");
        }
        if (!MIDlet.class.isAssignableFrom(midletClass)) {
            throw new ClassCastException("MIDlet class " + className
                + " does not extend javax.microedition.midlet.MIDlet");
        }
        return midletClass;
    }

    /**
     * The error dialogue of a session. Outside a session, and when nobody sees the screen
     * (no window: its OK could never be chosen), the error is only recorded; the callers
     * print it on the console.
     */
    private static void showDialogue(String title, String text) {
        record("error " + title + ": " + text);
        if (currentSuite == null || !"on".equals(System.getProperty("com.vorx.window"))) {
            return;
        }
        try {
            Dialogue.show(title, text);
        } catch (RuntimeException e) {
            System.out.println(title + ": " + text);
        }
    }

    // The scheduling loop.

    /** One pass of the loop; the lock is held. */
    private static void pass() throws InterruptedException {
        if (runLevel == STOPPED) {
            requestedRunLevel = STOPPED;
        }
        while (runLevel != requestedRunLevel) {
            int answer = VMStartup.requestRunState(requestedRunLevel, 0);
            if (answer == VMStartup.STARTED) {
                break;
            }
            if (answer == VMStartup.ALREADY_THERE) {
                appliedRunLevel = requestedRunLevel;
                break;
            }
            if (answer == VMStartup.REFUSED) {
                // The platform's own request is lower. Its event may still carry an older
                // value; stepping down each time keeps the hand-shake from going round.
                int platform = platformRunLevel();
                if (platform >= requestedRunLevel) {
                    platform = requestedRunLevel == FRONT ? BACKGROUND : STOPPED;
                }
                requestedRunLevel = platform;
                platformRequestFlag = 1;
            }
        }
        if (runLevel != requestedRunLevel) {
            if (requestedRunLevel == STOPPED) {
                stopAll();
                setNextCommand(CommandState.IDLE);
            } else if (requestedRunLevel == BACKGROUND) {
                enterBackground();
            } else if (runLevel == BACKGROUND) {
                leaveBackground();
            }
            record("run level " + requestedRunLevel);
            runLevel = requestedRunLevel;
        }
        if (runLevel == FRONT || (appliedRunLevel == FRONT && requestedRunLevel != 2)) {
            if (foreground == taskManagerProxy && taskManager.isListShown()
                    && anyApplicationIn(ACTIVE)) {
                taskManagerProxy.requestState(PAUSE_REQUESTED);
            }
            if (foreground == null || (foreground.getState() != ACTIVE_BACKGROUND
                    && foreground != lastForeground)
                    || (foreground != taskManagerProxy
                        && !foreground.getClassName().equals(DIALOGUE)
                        && waitingDialogue() != null)) {
                setForeground(chooseForeground());
            } else if (foreground.getState() == ACTIVE) {
                show(foreground);
            }
        } else if (foreground != null) {
            lastForeground = foreground == taskManagerProxy ? null : foreground;
            foreground = null;
        }

        MIDletProxy picked = highestState();
        int hint = -1;
        switch (picked == null ? -1 : picked.getState()) {
            case WAITING:
                if (runLevel <= BACKGROUND) {
                    picked.savedState = WAITING;
                    picked.setState(PAUSED);
                } else {
                    picked.requestState(START_REQUESTED);
                }
                return;
            case ACTIVE_BACKGROUND:
                if (endKeyTarget != null) {
                    MIDletProxy target = endKeyTarget;
                    if (target.getState() == DESTROYING) {
                        endKeyTarget = null;
                        endMidlet(target);
                    } else if (target.getState() != DESTROYED) {
                        taskManager.askEndMidlet(target);
                        showTaskManager();
                    } else {
                        endKeyTarget = null;
                    }
                    return;
                }
                hint = 3;
                break;
            case ACTIVE:
                hint = 2;
                break;
            case PAUSED:
                if (runLevel != BACKGROUND) {
                    taskManager.showTaskList();
                    showTaskManager();
                    return;
                }
                hint = 1;
                break;
            default:
                break;
        }
        int report = runLevel == BACKGROUND && picked == taskManagerProxy
                && allApplicationsPaused() ? BACKGROUND : hint;
        if (appliedRunLevel != runLevel && report == runLevel) {
            appliedRunLevel = runLevel;
            VMStartup.enterRunState(runLevel, 0);
            record("entered " + runLevel);
        }
        lock.wait();
    }

    /** The registered MIDlet with the highest state number, the first of equals. */
    private static MIDletProxy highestState() {
        MIDletProxy best = null;
        for (int i = 0; i < runningCount; i++) {
            if (best == null || running[i].getState() > best.getState()) {
                best = running[i];
            }
        }
        return best;
    }

    private static boolean anyApplicationIn(int s) {
        for (int i = 1; i < runningCount; i++) {
            if (running[i].getState() == s) {
                return true;
            }
        }
        return false;
    }

    private static boolean allApplicationsPaused() {
        for (int i = 1; i < runningCount; i++) {
            if (running[i].getState() != PAUSED) {
                return false;
            }
        }
        return true;
    }

    private static MIDletProxy chooseForeground() {
        if (taskManagerProxy != null && taskManagerProxy.getState() >= ACTIVE
                && taskManagerProxy.getState() != DESTROYED) {
            return taskManagerProxy;
        }
        MIDletProxy dialogue = waitingDialogue();
        if (dialogue != null) {
            return dialogue;
        }
        if (lastForeground != null) {
            return lastForeground;
        }
        if (returnTo != null) {
            MIDletProxy r = returnTo;
            returnTo = null;
            return r;
        }
        if (foreground != null && foreground.getState() == ACTIVE && foreground.wantsForeground) {
            return foreground;
        }
        for (int i = runningCount - 1; i >= 1; i--) {
            if (running[i].getState() == ACTIVE && running[i].wantsForeground) {
                return running[i];
            }
        }
        if (foreground != null && foreground.getState() == ACTIVE) {
            return foreground;
        }
        for (int i = 1; i < runningCount; i++) {
            if (running[i].getState() == ACTIVE) {
                return running[i];
            }
        }
        return null;
    }

    /**
     * The first error dialogue that is active and wants the foreground, or null. It comes
     * before every MIDlet but the task manager: it reports over the running session, not once
     * the MIDlet in front (which wants the foreground as well) has gone.
     */
    private static MIDletProxy waitingDialogue() {
        for (int i = 1; i < runningCount; i++) {
            MIDletProxy proxy = running[i];
            if (proxy.getClassName().equals(DIALOGUE) && proxy.getState() == ACTIVE
                    && proxy.wantsForeground) {
                return proxy;
            }
        }
        return null;
    }

    private static void show(MIDletProxy proxy) {
        proxy.setState(ACTIVE_BACKGROUND);
        record("shown " + proxy);
    }

    /** Makes proxy the foreground MIDlet and hands the screen from the old one's display. */
    public static void setForeground(MIDletProxy proxy) {
        Display from;
        synchronized (lock) {
            if (proxy != null && proxy != taskManagerProxy) {
                lastForeground = proxy;
            }
            if (proxy == foreground) {
                return;
            }
            MIDletProxy old = foreground;
            if (old != null && old.getState() == ACTIVE_BACKGROUND) {
                old.setState(ACTIVE);
            }
            from = old == null ? null : old.getDisplay();
            foreground = proxy;
            record("foreground " + proxy);
        }
        LcduiAccessor.displaySwitch(from, proxy == null ? null : proxy.getDisplay());
        synchronized (lock) {
            if (proxy != null && proxy == foreground && proxy.getState() == ACTIVE) {
                show(proxy);
            }
            lock.notifyAll();
        }
    }

    public static MIDletProxy getForeground() {
        return foreground;
    }

    /** Brings the task manager to the front: it shows its most urgent screen. */
    static void showTaskManager() {
        synchronized (lock) {
            if (taskManagerProxy == null) {
                return;
            }
            if (foreground != taskManagerProxy) {
                returnTo = foreground;
            }
            taskManager.startApp();
            if (taskManagerProxy.getState() < ACTIVE) {
                taskManagerProxy.setState(ACTIVE);
            }
            setForeground(taskManagerProxy);
        }
    }

    /** Pauses every application MIDlet for the background; once until left. */
    static void enterBackground() {
        synchronized (lock) {
            if (inBackground) {
                return;
            }
            inBackground = true;
            for (int i = 1; i < runningCount; i++) {
                MIDletProxy proxy = running[i];
                int s = proxy.getState();
                proxy.savedState = s;
                if (s == START_REQUESTED || s == WAITING) {
                    proxy.setState(PAUSED);
                } else if (s == STARTING || s == ACTIVE || s == ACTIVE_BACKGROUND) {
                    proxy.requestState(PAUSE_REQUESTED);
                    if (s == ACTIVE_BACKGROUND) {
                        backgroundedMidlet = proxy;
                    }
                }
            }
            record("background");
            lock.notifyAll();
        }
    }

    /** Resumes what the background paused. */
    static void leaveBackground() {
        synchronized (lock) {
            inBackground = false;
            if (backgroundedMidlet != null) {
                lastForeground = backgroundedMidlet;
            }
            for (int i = 1; i < runningCount; i++) {
                MIDletProxy proxy = running[i];
                if (proxy.savedState >= START_REQUESTED && proxy.savedState <= WAITING) {
                    if (proxy.getState() == PAUSE_REQUESTED) {
                        proxy.requestState(ACTIVE);
                    } else {
                        proxy.requestState(START_REQUESTED);
                    }
                }
                lock.notifyAll();
            }
            record("foreground again");
        }
    }

    /**
     * A push event of the entry came: the suite's push permission starts its MIDlet, refuses
     * it or asks the user.
     */
    static void launchPushedSuite(int entry) {
        PushDispatcher.launchIfPermitted(entry);
    }

    /** The application MIDlet shown in front, or null. */
    static MIDletProxy foregroundApplication() {
        MIDletProxy front = foreground;
        return front == null || front == taskManagerProxy() ? null : front;
    }

    /** Cancels a pending permission question and asks every application MIDlet to end. */
    static void stopAll() {
        synchronized (lock) {
            if (pendingPrompt != null) {
                pendingPrompt.cancel();
            }
            for (int i = 1; i < runningCount; i++) {
                running[i].requestState(DESTROYING);
            }
            record("stop all");
            lock.notifyAll();
        }
    }

    /** Ends one MIDlet: a destroy request, or destroyed when one was made already. */
    static void endMidlet(MIDletProxy proxy) {
        synchronized (lock) {
            int s = proxy.getState();
            if (s == DESTROYED) {
                return;
            }
            if (s == DESTROYING) {
                proxy.setState(DESTROYED);
            } else {
                proxy.requestState(DESTROYING);
            }
            record("end " + proxy);
            lock.notifyAll();
        }
    }

    /** Whether the session runs the manager's built-in record. */
    public static boolean isManagerSession() {
        SuiteInfo suite = currentSuite;
        return suite != null && suite.storageName == Main.BUILT_IN_MANAGER;
    }

    /** The suite of the session, or null. */
    public static SuiteInfo currentSuite() {
        return currentSuite;
    }

    // Registration.

    /**
     * Registers a new MIDlet. In a session, a third MIDlet (the task manager and the suite's
     * first MIDlet are the first two) is refused unless the command state allows spawning;
     * the dialogue is exempt and gets a trusted display. A MIDlet of a session gets its
     * display's control (its event thread); outside a session whoever made it does that.
     */
    public static void addMidlet(MIDletProxy proxy) {
        synchronized (lock) {
            String name = proxy.getClassName();
            boolean system = name.equals(TASK_MANAGER) || name.equals(DIALOGUE);
            if (name.equals(DIALOGUE)) {
                if (proxy.getDisplay() != null) {
                    LcduiAccessor.displaySetMIDletTrusted(proxy.getDisplay(), true);
                }
            } else if (currentSuite != null && midletsAdded >= 2
                    && (Main.state == null || !Main.state.allowSpawn)) {
                throw new SecurityException("Spawning a MIDlet not permitted");
            }
            if (currentSuite != null) {
                midletsAdded++;
            }
            if (system || isManagerSession()) {
                proxy.getEndKeyCounter().count = 1;
            }
            if (runningCount == running.length) {
                MIDletProxy[] larger = new MIDletProxy[runningCount + 5];
                System.arraycopy(running, 0, larger, 0, runningCount);
                running = larger;
            }
            running[runningCount++] = proxy;
            if (currentSuite != null && proxy.getDisplay() != null) {
                LcduiAccessor.displayControl(proxy.getDisplay(), true);
            }
            record("add " + proxy);
            lock.notifyAll();
        }
    }

    /**
     * Forgets a destroyed MIDlet: the last entry of the table takes its slot. Its display
     * keeps the screen and its event queue until another display takes them: the window may
     * be gone already when a stop request destroyed the MIDlet.
     */
    public static void removeMidlet(MIDletProxy proxy) {
        synchronized (lock) {
            if (foreground == proxy) {
                foreground = null;
            }
            if (lastForeground == proxy) {
                lastForeground = null;
            }
            if (returnTo == proxy) {
                returnTo = null;
            }
            if (backgroundedMidlet == proxy) {
                backgroundedMidlet = null;
            }
            if (endKeyTarget == proxy) {
                endKeyTarget = null;
            }
            for (int i = 0; i < runningCount; i++) {
                if (running[i] == proxy) {
                    running[i] = running[runningCount - 1];
                    running[--runningCount] = null;
                    break;
                }
            }
            record("remove " + proxy);
            lock.notifyAll();
        }
        synchronized (lock) {
            if (taskManagerProxy != null && foreground == taskManagerProxy) {
                taskManager.showNext(true);
            }
        }
    }

    /** The registered MIDlets, in table order. */
    public static MIDletProxy[] midlets() {
        synchronized (lock) {
            MIDletProxy[] all = new MIDletProxy[runningCount];
            System.arraycopy(running, 0, all, 0, runningCount);
            return all;
        }
    }

    /** The task manager's proxy in a session, else null. */
    static MIDletProxy taskManagerProxy() {
        return taskManagerProxy;
    }

    /** The application manager's own start-up context. */
    public static MIDletMap managerContext() {
        return managerContext;
    }

    public static void setManagerContext(MIDletMap context) {
        managerContext = context;
    }

    // Events of the runtime.

    /** Display's MIDlet wants the foreground (true) or the background. */
    public static void requestForeground(Display display, boolean wanted) {
        synchronized (lock) {
            if (foreground == null) {
                return;
            }
            MIDletProxy owner = null;
            for (int i = 0; i < runningCount; i++) {
                if (running[i].getDisplay() == display) {
                    owner = running[i];
                    owner.wantsForeground = wanted;
                }
            }
            record((wanted ? "wants foreground " : "wants background ") + owner);
            if (!foreground.wantsForeground && foreground.getState() == ACTIVE_BACKGROUND
                    && (foreground == owner || wanted)) {
                foreground.setState(ACTIVE);
                if (lastForeground == foreground) {
                    lastForeground = null;
                }
                lock.notifyAll();
            }
        }
    }

    /**
     * The end key was released. Before a session it ends the program; in a session the
     * first press on a suite's MIDlet lets the task manager ask, the second ends it.
     */
    public static void handleEndKey() {
        synchronized (lock) {
            record("end key");
            if (state == INITIAL && currentSuite != null && Main.state != null) {
                setNextCommand(CommandState.IDLE);
                Main.shutdown();
                return;
            }
            if (state != RUNNING || foreground == null) {
                return;
            }
            MIDletProxy concerned = foreground == taskManagerProxy
                    ? (runningCount > 1 ? running[1] : null) : foreground;
            if (concerned == null) {
                return;
            }
            EndKeyCounter counter = concerned.getEndKeyCounter();
            counter.count++;
            if (counter.count > 1) {
                endMidlet(concerned);
            } else {
                endKeyTarget = concerned;
            }
            lock.notifyAll();
        }
    }

    public static void taskManagerShow() {
        synchronized (lock) {
            record("task manager");
            if (taskManager != null) {
                taskManager.showKey();
                showTaskManager();
            }
        }
    }

    public static void taskManagerNext() {
        synchronized (lock) {
            record("next task");
            if (taskManager != null) {
                taskManager.nextKey();
            }
        }
    }

    public static void taskManagerPrevious() {
        synchronized (lock) {
            record("previous task");
            if (taskManager != null) {
                taskManager.previousKey();
            }
        }
    }

    /**
     * A rotation event (quarter turns 0..3): the rotation is stored, applied and every
     * display asked to rotate. False when it could not be applied: a value out of range
     * changes nothing; without a foreground MIDlet the rotation stays stored only.
     */
    public static boolean setRotation(int quarterTurns) {
        MIDletProxy[] all;
        synchronized (lock) {
            try {
                if (quarterTurns == ScreenRotation.get()) {
                    return true;
                }
                ScreenRotation.set(quarterTurns);
                record("rotation " + quarterTurns);
                if (foreground == null) {
                    return false;
                }
                ScreenRotation.apply();
                all = midlets();
            } catch (RuntimeException e) {
                return false;
            }
        }
        for (int i = 0; i < all.length; i++) {
            Display display = all[i].getDisplay();
            if (display != null) {
                LcduiAccessor.displayRequestScreenRotation(display);
            }
        }
        return true;
    }

    /** The run level to reach, from the event queue (fromPlatform 1) or the task manager. */
    public static void setRunLevelRequest(int level, int fromPlatform) {
        synchronized (lock) {
            requestedRunLevel = level;
            platformRequestFlag = fromPlatform;
            record("run level request " + level);
            lock.notifyAll();
        }
    }

    /**
     * A platform request of a MIDlet: a rotation request, a URL the platform opens, or a
     * suite to install (".jad" or ".jar"), for which the task manager decides whether the
     * MIDlet must exit first (true). ConnectionNotFoundException when nothing handles it.
     */
    public static boolean platformRequest(String url) throws ConnectionNotFoundException {
        synchronized (lock) {
            if (state == ENDING) {
                throw new ConnectionNotFoundException();
            }
        }
        if (url == null) {
            throw new ConnectionNotFoundException();
        }
        if (url.length() == 0) {
            return false;
        }
        int rotation = ScreenRotation.parse(url);
        if (rotation >= 0) {
            ScreenRotation.request(rotation);
            return true;
        }
        int answer = PlatformRequests.notify(PlatformRequests.OPEN_URL, 0, url);
        if (answer == PlatformRequests.HANDLED) {
            return false;
        }
        if (answer == 10) {
            return true;
        }
        String[] parts;
        try {
            parts = Connector.splitUrl(url);
        } catch (IllegalArgumentException e) {
            throw new ConnectionNotFoundException(url);
        }
        Connector.checkSupported(parts[0], parts[1]);
        String lower = url.toLowerCase();
        if (!(lower.endsWith(".jad") || lower.endsWith(".jar"))) {
            throw new ConnectionNotFoundException();
        }
        Object wait = new Object();
        synchronized (lock) {
            if (taskManager == null || state != RUNNING) {
                throw new ConnectionNotFoundException();
            }
            exitAnswer = false;
        }
        boolean jad = lower.endsWith(".jad");
        queueInstall(jad ? url : null, jad ? null : url, wait, 1, null, null);
        // The task manager may have answered at once, on this thread.
        synchronized (wait) {
            while (answeredWait != wait) {
                try {
                    wait.wait();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    break;
                }
            }
        }
        synchronized (lock) {
            return exitAnswer;
        }
    }

    /** An install request from outside: the task manager hands it to the command state. */
    public static void queueInstall(String jad, String jar) {
        queueInstall(jad, jar, null, 1, null, null);
    }

    public static void queueInstall(String jad, String jar, Object wait, int flag,
            String text1, String text2) {
        synchronized (lock) {
            pendingInstallUrl = jad != null ? jad : jar;
            record("install request " + pendingInstallUrl);
            if (taskManager == null) {
                return;
            }
            taskManager.installRequest(pendingInstallUrl, wait, flag, text1, text2);
            showTaskManager();
        }
    }

    /** Shows an alert through the task manager, titled by its type. */
    public static void showAlert(String text, AlertType type) {
        int title;
        if (type == AlertType.ALARM) {
            title = 643;
        } else if (type == AlertType.CONFIRMATION) {
            title = 644;
        } else if (type == AlertType.ERROR) {
            title = 49;
        } else if (type == AlertType.INFO) {
            title = 50;
        } else if (type == AlertType.WARNING) {
            title = 48;
        } else {
            title = 0;
        }
        Alert alert = new Alert(Localizer.amsTextNoArgs(title), text, null, type);
        alert.setTimeout(Alert.FOREVER);
        synchronized (lock) {
            if (taskManager == null) {
                return;
            }
            taskManager.showAlert(alert);
            showTaskManager();
        }
    }

    /**
     * A life-cycle call failed: the console and the dialogue give the reason (outside a
     * session it is recorded).
     */
    public static void reportLifecycleError(MIDletProxy proxy, Throwable error) {
        if (currentSuite == null) {
            record("error " + proxy.getDisplayName() + ": " + error);
            return;
        }
        String title = Localizer.amsTextNoArgs(49);
        String text = Localizer.amsText(146,
                new String[] {proxy.getDisplayName(), error.toString()});
        System.out.println(title + ": " + text.replace('\n', ' '));
        showDialogue(title, text);
    }

    // Questions about the running suite.

    /** The running suite's storage path: the base directory and its storage name. */
    public static String currentSuiteStorageId() {
        synchronized (lock) {
            if (currentSuite != null) {
                return currentSuite.storagePath;
            }
            if (runningStorageId == null) {
                runningStorageId = AmsStorage.path(Main.BUILT_IN_CLASS);
            }
            return runningStorageId;
        }
    }

    /** The storage name of the running suite, or null between sessions. */
    public static String runningStorageName() {
        return runningStorageName;
    }

    /** The storage path of the suite with that vendor and name, or null when there is none. */
    public static String suiteDirectory(String vendor, String name) {
        synchronized (lock) {
            String path = (String) suites.get(vendor + '\n' + name);
            if (path != null) {
                return path;
            }
        }
        String storageName = suiteStorageId(vendor, name);
        return storageName == null ? null : AmsStorage.path(storageName);
    }

    /**
     * Outside a session: makes a suite with that vendor, name and storage name known, and
     * with running true the running suite; answers its storage path.
     */
    public static String setSuite(String vendor, String name, String storageName,
            boolean running) {
        synchronized (lock) {
            String path = AmsStorage.path(storageName);
            suites.put(vendor + '\n' + name, path);
            if (running) {
                runningStorageId = path;
            }
            return path;
        }
    }

    /**
     * The storage name of the running suite when its vendor and name are these, else that
     * of the suite database's entry with them, or null.
     */
    public static String suiteStorageId(String vendor, String name) {
        SuiteInfo suite = currentSuite;
        if (suite != null && vendor != null && name != null
                && vendor.equals(suite.getAttribute("MIDlet-Vendor"))
                && name.equals(suite.getAttribute("MIDlet-Name"))) {
            return suite.storageName;
        }
        SelectorEntry entry = SelectorStream.findSuiteByVendorName(vendor, name);
        return entry == null ? null : entry.root;
    }

    /** The running suite's attribute, or null. */
    public static String currentSuiteAttribute(String key) {
        SuiteInfo suite = currentSuite;
        return suite == null ? null : suite.getAttribute(key);
    }

    /** The running suite record's signed answer; false without a suite. */
    public static boolean currentSuiteSignedFlag() {
        SuiteInfo suite = currentSuite;
        return suite != null && suite.isSigned();
    }

    /** Whether the running suite is signed, its protection domain made first. */
    public static boolean currentSuiteSigned() {
        SuiteInfo suite = currentSuite;
        if (suite == null) {
            return false;
        }
        suite.getPermissions();
        return suite.isSigned();
    }

    // Permissions.

    /**
     * Returns when the running suite may use the permission; SecurityException when its
     * level denies it or the user refuses. Everything is allowed without a session and in the
     * manager's.
     */
    public static void checkPermission(String permission, String resource) {
        SuiteInfo suite = currentSuite;
        if (suite == null || isManagerSession()) {
            return;
        }
        int level = suite.getPermissions().getLevel(permission);
        if (SecurityPolicy.checkLevel(level) == 0) {
            prompt(suite, level, permission, resource);
        }
    }

    public static void checkPermissionNoResource(String permission) {
        checkPermission(permission, "");
    }

    /**
     * Asks the user through the task manager, one question at a time, and waits for the
     * answer outside the scheduler lock; the answer is stored in the suite's settings.
     */
    private static synchronized void prompt(SuiteInfo suite, int level, String permission,
            String resource) {
        PermissionQuestion question;
        synchronized (lock) {
            if (state == ENDING) {
                throw new SecurityException();
            }
            if ((runLevel == STOPPED && requestedRunLevel == STOPPED) || state == ENDING) {
                throw new SecurityException("Operation not permitted when vm not ready");
            }
            SuitePermissions permissions = suite.getPermissions();
            String name = suite.isBuiltIn() ? Localizer.amsTextNoArgs(152) : suite.entry.name;
            String signer = suite.isBuiltIn() ? "" : suite.getSignerText();
            String text = permissions.buildPromptText(permission, name, resource, signer);
            int group = SecurityPolicy.groupOfPermission(
                    SecurityPolicy.permissionIndex(permission));
            question = new PermissionQuestion(level, text, group);
            pendingPrompt = question;
            record("permission question " + permission);
            if (taskManager != null) {
                taskManager.askPermission(question);
                showTaskManager();
            } else {
                question.answerFromSetting();
                question.takeAnswer();
            }
        }
        int answer = question.waitAnswer();
        synchronized (lock) {
            if (pendingPrompt == question) {
                pendingPrompt = null;
            }
        }
        try {
            suite.setPermission(question.group, answer);
        } catch (IOException e) {
            throw new SecurityException("the answer could not be stored");
        }
        SecurityPolicy.checkLevel(answer);
    }

    /** 1 allowed, 0 denied, -1 the user would be asked. */
    public static int permissionStatus(String permission) {
        SuiteInfo suite = currentSuite;
        if (suite == null || isManagerSession()) {
            return 1;
        }
        try {
            return SecurityPolicy.checkLevel(suite.getPermissions().getLevel(permission)) == 1
                    ? 1 : -1;
        } catch (SecurityException e) {
            return 0;
        }
    }

    // The trace that tests read.

    public static void record(String entry) {
        synchronized (traceLock) {
            trace.append(entry).append('\n');
        }
    }

    /** Answers what was recorded since the last call and starts a new trace. */
    public static String takeTrace() {
        synchronized (traceLock) {
            String text = trace.toString();
            trace = new StringBuffer();
            return text;
        }
    }
}
