package com.vorx.ams.session;

import com.vorx.ams.CommandOutput;
import com.vorx.ams.CommandState;
import com.vorx.ams.Localizer;
import com.vorx.ams.Main;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.media.NativePlayerProxy;
import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDPToolkit;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.lcdui.LcduiAccess;
import com.vorx.midp.lcdui.NetworkIndicatorHandler;
import com.vorx.suite.SuiteCompiler;
import com.vorx.util.ThrowableText;
import com.vorx.vm.NativeEventDispatcher;
import com.vorx.vm.RunStates;
import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;

/**
 * A session: one per class side runs one suite. It starts the event pump, the media layer
 * and the manager's event queue, makes the task manager (entry 0) and the suite's MIDlet
 * (entry 1), runs the scheduling loop while an application MIDlet is registered, and takes
 * everything down again.
 */
final class Session implements MIDletLifecycleState {
    /** Session states: before a session, while its MIDlets run, while it ends. */
    static final int INITIAL = 1;
    static final int RUNNING = 2;
    static final int ENDING = 3;

    /** Milliseconds the end of a session waits at most for its end screen to close. */
    private static final int END_SCREEN_WAIT = 3000;
    /**
     * Milliseconds the launch waits at most for the start screen's first paint before it
     * loads the suite's code and makes its MIDlet: that work then runs while the start
     * screen stands instead of delaying its paint.
     */
    private static final int START_SCREEN_WAIT = 500;

    static int state = INITIAL;
    /** The task manager of the session and its proxy, made at its start. */
    static TaskManager taskManager;
    static MIDletProxy taskManagerProxy;
    /** The application manager's own start-up context. */
    static MIDletMap managerContext;

    private Session() {
    }

    /**
     * Runs a session of the suite and returns when it is over. A MIDlet class that cannot be
     * made shows the error dialogue, ends the session once the dialogue is dismissed and is
     * thrown to the caller.
     */
    static void run(SuiteInfo suite) throws Exception {
        synchronized (Scheduler.lock) {
            if (RunningSuite.current != null || RunningTable.count() > 0) {
                throw new RuntimeException("Suite already scheduled");
            }
            RunningSuite.current = suite;
            RunningTable.reset();
        }
        MIDPToolkit toolkit = new DevSimMidpToolkit();
        Throwable failure = null;
        try {
            toolkit.startEventPump();
            NativePlayerProxy.startNativeMedia();
            NativeEventDispatcher.dispatcherThread();
            AmsEventQueue.open();
            createTaskManager();
            synchronized (Scheduler.lock) {
                taskManager.showSplash(startSplashKind(), false);
            }
            taskManager.awaitStartScreen(START_SCREEN_WAIT);
            RunningSuite.storageName = suite.storageName;
            if (RunLevels.platformLevel() == RunStates.STOPPED) {
                setNextCommand(CommandState.IDLE);
                return;
            }
            if (!suite.isBuiltIn() && !loadCode(suite)) {
                return;
            }
            synchronized (Scheduler.lock) {
                RunLevels.requested = RunStates.RUNNING;
            }
            NetworkIndicatorHandler.install();
            failure = createSuiteMidlet(suite);
            synchronized (Scheduler.lock) {
                RunLevels.beginSession();
                Foreground.last = RunningTable.firstApplication();
                if (Main.state != null) {
                    PushDispatcher.startDispatcher();
                }
                state = RUNNING;
                Scheduler.record("session " + suite.storageName);
                // After a failed creation the loop runs while the error dialogue lives.
                while (RunningTable.count() > 1) {
                    try {
                        SchedulingPass.run();
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                    } catch (Throwable t) {
                        CommandOutput.console("Scheduler.schedule Exception: "
                            + CommandOutput.oneLine(ThrowableText.of(t)));
                        ThrowableText.print(t);
                    }
                }
                state = ENDING;
                // A question still standing when the last MIDlet went is nobody's yes.
                if (PermissionPrompts.pending != null) {
                    PermissionPrompts.pending.cancel();
                }
                // The end screen closes right after its first paint; a stopping program has
                // none, and one that is never painted (the window gone) does not hold it.
                if (RunLevels.applied >= RunStates.RUNNING
                        && RunLevels.requested != RunStates.STOPPED
                        && taskManager.showSplash(endSplashKind(), true)) {
                    Scheduler.lock.wait(END_SCREEN_WAIT);
                }
                Scheduler.record("session end");
            }
            NetworkIndicatorHandler.uninstall();
        } finally {
            toolkit.shutdown();
            synchronized (Scheduler.lock) {
                RunningSuite.current = null;
                RunLevels.current = RunStates.STOPPED;
            }
            AmsEventQueue.close();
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

    /** The command the next class side runs, when a command state is kept. */
    static void setNextCommand(int command) {
        if (Main.state != null) {
            Main.state.nextCommand = command;
        }
    }

    /**
     * Makes an installed suite's code live before its MIDlet is made; a compile shows its
     * progress on the task manager's display. False when the code cannot be loaded: the
     * failure is kept in the suite for the command's result, and the session ends.
     */
    private static boolean loadCode(SuiteInfo suite) {
        try {
            suite.loadCode(taskManager.compileProgress());
            return true;
        } catch (Throwable e) {
            suite.codeFailure = e;
            return false;
        } finally {
            taskManager.endCompileProgress();
        }
    }

    private static void createTaskManager() {
        MIDletMap previous = MIDletMap.getCurrent();
        MIDletMap context = new MIDletMap(true);
        MIDletMap.setCurrent(context);
        try {
            Display display = LcduiAccess.lcdui().displayGetOrCreate(Scheduler.TASK_MANAGER, false);
            taskManager = new TaskManager();
            LcduiAccess.lcdui().displayEndConstruction(display);
            synchronized (Scheduler.lock) {
                taskManagerProxy = RunningTable.at(0);
                taskManagerProxy.setSuite(Main.BUILT_IN_MANAGER);
                taskManagerProxy.setState(PAUSED);
            }
            LcduiAccess.lcdui().displaySetMIDletTrusted(display, true);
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
            Class midletClass = midletClass(suite, className);
            Display display = LcduiAccess.lcdui().displayGetOrCreate(className, false);
            if (!suite.isBuiltIn()) {
                LcduiAccess.lcdui().displaySetApplicationName(display, suite.midletName);
            }
            try {
                midletClass.newInstance();
            } catch (InstantiationException e) {
                throw new InstantiationException("MIDlet class " + className
                    + " cannot be instantiated: abstract, or no constructor without arguments");
            } catch (IllegalAccessException e) {
                throw new IllegalAccessException("MIDlet class " + className
                    + " or its constructor without arguments is not public");
            }
            LcduiAccess.lcdui().displayEndConstruction(display);
            MIDletProxy proxy;
            synchronized (Scheduler.lock) {
                proxy = RunningTable.at(1);
            }
            proxy.setSuite(suite.storageName);
            if (RunningSuite.isManagerSession() || suite.isSigned()) {
                LcduiAccess.lcdui().displaySetMIDletTrusted(display, true);
            }
            return null;
        } catch (Throwable e) {
            // The text is the suite's code: made while the thread still carries its task, and
            // kept for the command's error line, made after the session.
            suite.creationFailure = ThrowableText.of(e);
            String text = Localizer.amsTextOneArg(145, suite.creationFailure);
            MIDletMap.setCurrent(previous);
            synchronized (Scheduler.lock) {
                MIDletProxy made = RunningTable.firstApplication();
                if (made != null) {
                    made.setState(DESTROYED);
                }
            }
            Dialogues.showError(Localizer.amsTextNoArgs(49), text);
            return e;
        } finally {
            MIDletMap.setCurrent(previous);
        }
    }

    /**
     * The class a suite names as its MIDlet, which must be there and extend MIDlet; the
     * failure names the class. An installed suite's MIDlet is one of the classes its own
     * archive defined: a platform class named by a suite (the manager, the task manager, the
     * test runner) would run with the platform's rights in the suite's session.
     */
    private static Class midletClass(SuiteInfo suite, String className)
            throws ClassNotFoundException {
        if (!suite.isBuiltIn() && !SuiteCompiler.runningSuiteDefines(className)) {
            throw new ClassNotFoundException("MIDlet class " + className
                + " not found in the suite");
        }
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
}
