package javax.microedition.lcdui;

import com.vorx.ams.session.Scheduler;
import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDPToolkit;
import com.vorx.midp.lcdui.DefaultDisplayCapabilities;
import com.vorx.midp.lcdui.DisplayCapabilities;
import com.vorx.midp.lcdui.DisplayablePeer;
import harness.Check;
import harness.Test;
import midptest.RecordingPeer;

/**
 * Display and Displayable against the recording peer: what each screen change records and
 * when the peer hears of it, alert chains, the serial-call queue, argument checks, and
 * repaint requests with the serial calls kept back behind them, and a switch made inside
 * showNotify while the scheduler hands the screen away. The display's event thread is not
 * started: the test runs its event work itself.
 */
public class DisplayTest implements Test {
    private RecordingPeer peer;
    private Display display;

    public void run() {
        midp.Console.capture();
        try {
            if (MIDPToolkit.getToolkit() == null) {
                new DevSimMidpToolkit();
            }
            RecordingPeer.install();
            construction();
            display = Display.createInstance("T", false);
            peer = RecordingPeer.last;
            display.constructing = false;
            Display.switchDisplays(null, display);
            Check.equal("foreground", "create T\nsetLookAndFeel\nenableNativeEvents\n", peer.take());
            switches();
            alerts();
            serialCalls();
            checks();
            commands();
            sizes();
            repaints();
            customItemRequests();
            background();
            switchInShowNotify();
            Scheduler.takeTrace();
        } finally {
            midp.Console.release();
        }
    }

    private TestScreen screen(String title) {
        TestScreen s = new TestScreen(title);
        s.setPeer(peer);
        return s;
    }

    private void construction() {
        Display d = Display.createInstance("C", false);
        TestScreen s = new TestScreen("S");
        d.setCurrent(s);
        Check.that(d.getCurrent() == s, "getCurrent while constructing answers the request");
        d.constructing = false;
        Check.that(d.getCurrent() == null, "after construction, before the switch");
        RecordingPeer.last.take();
        try {
            d.setLookAndFeel(RecordingPeer.last);
            Check.fail("a second look and feel is refused");
        } catch (IllegalStateException expected) {
        }
        Check.equal("the refused peer's hold released", "releaseEventQueue\n",
                RecordingPeer.last.take());
    }

    private void switches() {
        TestScreen one = screen("one");
        TestScreen two = screen("two");
        display.setCurrent(one);
        display.setCurrent(one);
        display.handleEvents();
        Check.equal("two requests for one screen", "setCurrent one\nsetShown one\n", peer.take());
        display.setCurrent(one);
        display.handleEvents();
        Check.equal("a request for the current screen", "", peer.take());
        display.forceCurrent(one);
        display.handleEvents();
        Check.equal("forceCurrent", "setShownDone one\nsetCurrent one\nsetShown one\n", peer.take());
        display.setCurrent(two);
        display.setCurrent(one);
        display.setCurrent(two);
        display.handleEvents();
        Check.equal("requests collapse into the last",
                "setShownDone one\nsetCurrent two\nsetShown two\n", peer.take());
        Check.that(display.getCurrent() == two && two.isShown() && !one.isShown(), "shown state");
        display.forceCurrent(null);
        display.handleEvents();
        Check.equal("forceCurrent(null)", "setShownDone two\nsetCurrent null\n", peer.take());
        display.setCurrent(null);
        display.handleEvents();
        Check.equal("setCurrent(null) records no switch", "", peer.take());
        display.setCurrent(one);
        display.handleEvents();
        peer.take();
    }

    private void alerts() {
        TestScreen one = (TestScreen) display.getCurrent();
        Alert first = new Alert("first");
        Alert second = new Alert("second");
        peer.attach(first);
        peer.attach(second);
        display.setCurrent(first);
        display.setCurrent(second);
        Check.that(first.getNextScreen() == one, "first alert returns to the screen");
        Check.that(second.getNextScreen() == one, "an alert over a pending alert returns there too");
        display.handleEvents();
        Alert third = new Alert("third");
        display.setCurrent(third);
        Check.that(third.getNextScreen() == one, "an alert over a shown alert");
        TestScreen other = screen("other");
        display.setCurrent(third, other);
        Check.that(third.getNextScreen() == other, "setCurrent(alert, next)");
        display.handleEvents();
        String[] bad = {"null alert", "null next", "alert as next"};
        for (int i = 0; i < bad.length; i++) {
            try {
                if (i == 0) {
                    display.setCurrent(null, other);
                } else if (i == 1) {
                    display.setCurrent(third, null);
                } else {
                    display.setCurrent(third, first);
                }
                Check.fail(bad[i] + " is refused");
            } catch (NullPointerException e) {
                Check.that(i < 2, bad[i]);
            } catch (IllegalArgumentException e) {
                Check.that(i == 2, bad[i]);
            }
        }
        Check.that(display.getCurrent() == third, "refusals change nothing");
        display.setCurrent(one);
        display.handleEvents();
        peer.take();
    }

    private void serialCalls() {
        final StringBuffer order = new StringBuffer();
        for (int i = 0; i < 33; i++) {
            final int n = i;
            display.callSerially(new Runnable() {
                public void run() {
                    order.append(n).append(' ');
                    if (n == 32) {
                        display.callSerially(new Runnable() {
                            public void run() {
                                order.append("again");
                            }
                        });
                    }
                }
            });
        }
        Check.equal("the queue grows", 64, display.serialQueue.length);
        display.handleEvents();
        StringBuffer expected = new StringBuffer();
        for (int i = 0; i < 33; i++) {
            expected.append(i).append(' ');
        }
        Check.equal("33 serial calls in order", expected.toString(), order.toString());
        display.handleEvents();
        Check.equal("a call queued by a call runs at the next pass",
                expected.toString() + "again", order.toString());
        display.callSerially(new Runnable() {
            public void run() {
                throw new IllegalStateException("serial");
            }
        });
        display.callSerially(new Runnable() {
            public void run() {
                order.append(" next");
            }
        });
        Scheduler.takeTrace();
        display.handleEvents();
        Check.that(order.toString().endsWith(" next"), "a failing call does not stop the next");
        Check.that(Scheduler.takeTrace().startsWith("callback error java.lang.IllegalStateException"),
                "its exception reported");
    }

    private void checks() {
        int[] colours = {-1, 6};
        for (int i = 0; i < colours.length; i++) {
            try {
                display.getColor(colours[i]);
                Check.fail("getColor(" + colours[i] + ")");
            } catch (IllegalArgumentException expected) {
            }
        }
        Check.equal("getColor", 0x102035, display.getColor(5));
        int[] types = {0, 4};
        for (int i = 0; i < types.length; i++) {
            try {
                display.getBestImageWidth(types[i]);
                Check.fail("getBestImageWidth(" + types[i] + ")");
            } catch (IllegalArgumentException expected) {
            }
            try {
                display.getBestImageHeight(types[i]);
                Check.fail("getBestImageHeight(" + types[i] + ")");
            } catch (IllegalArgumentException expected) {
            }
        }
        try {
            display.vibrate(-1);
            Check.fail("vibrate(-1)");
        } catch (IllegalArgumentException expected) {
        }
        try {
            display.flashBacklight(-1);
            Check.fail("flashBacklight(-1)");
        } catch (IllegalArgumentException expected) {
        }
        Check.that(display.vibrate(0), "vibrate(0) in the foreground");
        Check.that(!display.flashBacklight(100), "no backlight on this device");
        Display behind = Display.createInstance("B", false);
        Check.that(!behind.vibrate(100), "vibrate on a display in the background");
        final TestScreen owned = screen("owned");
        Item item = new Item() {
        };
        try {
            display.setCurrentItem(item);
            Check.fail("an item without owner");
        } catch (IllegalStateException expected) {
        }
        Gauge indicator = new Gauge(null, false, 10, 0);
        new Alert("a").setIndicator(indicator);
        try {
            display.setCurrentItem(indicator);
            Check.fail("an alert's indicator");
        } catch (IllegalStateException expected) {
        }
        Form form = new Form("owned") {
            DisplayablePeer getDisplayableListener() {
                return owned.getDisplayableListener();
            }
        };
        form.append(item);
        display.setCurrentItem(item);
        display.handleEvents();
        Check.that(peer.take().endsWith("setShown owned " + item + "\n"), "focused item");
        display.setCurrent(owned);
        display.handleEvents();
        peer.take();
        Check.that(display.isColor() && display.numColors() == 65536 && display.numAlphaLevels() == 256,
                "capabilities");
        DisplayCapabilities device = new DefaultDisplayCapabilities();
        Check.equal("the device's capabilities", "240x320 colour 65536 256 pointer true true "
                + "repeat true double true items true true true",
                device.getFullWidth(display) + "x" + device.getFullHeight(display) + " colour "
                + (device.isColor(display) ? device.numColors(display) : 0) + " " + device.numAlphaLevels(display) + " pointer "
                + device.hasPointerEvents(display) + " " + device.hasPointerMotionEvents(display)
                + " repeat " + device.hasRepeatEvents(display) + " double "
                + device.isDoubleBuffered(display) + " items " + device.hasItemPointerEvents(null)
                + " " + device.hasItemPointerMotionEvents(null) + " "
                + device.hasItemRepeatEvents(null));
    }

    private void commands() {
        Object[][] table = {
            {"", new Integer(8), new Integer(-5), null},
            {null, new Integer(1), new Integer(0), "NullPointerException"},
            {"x", new Integer(0), new Integer(0), "IllegalArgumentException"},
            {"x", new Integer(9), new Integer(0), "IllegalArgumentException"},
            {"x", new Integer(1), new Integer(Integer.MIN_VALUE), null},
        };
        for (int i = 0; i < table.length; i++) {
            String outcome = null;
            try {
                Command c = new Command((String) table[i][0], ((Integer) table[i][1]).intValue(),
                        ((Integer) table[i][2]).intValue());
                Check.equal("type", ((Integer) table[i][1]).intValue(), c.getCommandType());
                Check.equal("priority", ((Integer) table[i][2]).intValue(), c.getPriority());
                Check.that(c.getLongLabel() == null, "no long label");
            } catch (RuntimeException e) {
                String name = e.getClass().getName();
                outcome = name.substring(name.lastIndexOf('.') + 1);
            }
            Check.equal("command " + i, table[i][3], outcome);
        }
        Command c = new Command("Go", "Go on", Command.OK, 1);
        Check.equal("long label", "Go on", c.getLongLabel());
        String text = c.toString();
        Check.equal("toString", "javax.microedition.lcdui.Command@"
                + Integer.toHexString(c.hashCode()), text);

        TestScreen s = (TestScreen) display.getCurrent();
        peer.take();
        Command exit = new Command("Exit", Command.EXIT, 1);
        s.addCommand(exit);
        s.addCommand(exit);
        s.removeCommand(new Command("other", Command.OK, 1));
        s.removeCommand(null);
        Check.equal("commands", "updateCommands " + s.getTitle() + " Exit\n", peer.take());
        Command[] items = {new Command("A", Command.ITEM, 1), exit};
        Check.that(Displayable.addItemCommands(s, items), "item commands added");
        Check.equal("item commands tell the peer nothing", "", peer.take());
        Check.equal("count", 2, s.getCommandCount());
        try {
            Displayable.addItemCommands(s, new Command[] {new Command("B", Command.ITEM, 1), null});
            Check.fail("a null item command");
        } catch (NullPointerException expected) {
        }
        Check.equal("nothing added by a refused array", 2, s.getCommandCount());
        Check.that(Displayable.removeItemCommands(s, items), "item commands removed");
        Check.that(!Displayable.removeItemCommands(s, items), "nothing left to remove");
        try {
            s.addCommand(null);
            Check.fail("addCommand(null)");
        } catch (NullPointerException expected) {
        }
        final StringBuffer heard = new StringBuffer();
        s.setCommandListener(new CommandListener() {
            public void commandAction(Command cmd, Displayable d) {
                heard.append(cmd.getLabel());
                throw new RuntimeException("listener");
            }
        });
        Scheduler.takeTrace();
        s.fireCommandAction(exit);
        Check.equal("command delivered", "Exit", heard.toString());
        Check.equal("listener exception reported",
                "callback error java.lang.RuntimeException: listener\n", Scheduler.takeTrace());
        peer.take();
    }

    private void sizes() {
        TestScreen current = (TestScreen) display.getCurrent();
        TestScreen hidden = screen("hidden");
        hidden.fireSizeChanged(10, 20);
        hidden.fireSizeChanged(30, 40);
        Check.equal("nothing while hidden", "", hidden.sizes.toString());
        display.setCurrent(hidden);
        display.handleEvents();
        Check.equal("delivered once at show", "30x40 ", hidden.sizes.toString());
        display.setCurrent(current);
        display.handleEvents();
        display.setCurrent(hidden);
        display.handleEvents();
        Check.equal("not again", "30x40 ", hidden.sizes.toString());
        hidden.fireSizeChanged(50, 60);
        hidden.fireSizeChanged(70, 80);
        Check.equal("not under the peer's call", "30x40 ", hidden.sizes.toString());
        display.handleEvents();
        Check.equal("while shown, the last at the next event work", "30x40 70x80 ",
                hidden.sizes.toString());
        peer.take();
    }

    private void repaints() {
        Object canvas = "canvas";
        Object item = "item";
        final StringBuffer order = new StringBuffer();
        peer.repaintCanvas(canvas);
        peer.repaintCanvas(canvas);
        display.callSerially(new Runnable() {
            public void run() {
                peer.record("serial");
            }
        });
        peer.repaintCustomItemRegion(item, 1, 2, 3, 4);
        peer.repaintCustomItemRegion(item, 1, 2, 3, 4);
        peer.repaintCustomItem(item);
        peer.repaintCustomItem(item);
        display.handleEvents();
        Check.equal("requests run as serial calls, the kept call after the first repaint",
                "paint canvas\nserial\npaintItemRegion item 1 2 3 4 40x20\n"
                + "paintItemRegion item 1 2 3 4 40x20\n", peer.take());
        peer.repaintCustomItem(item);
        peer.repaintCanvas(canvas);
        peer.serviceRepaints(canvas);
        Check.equal("runNow takes the canvas request", "paint canvas\n", peer.take());
        display.handleEvents();
        Check.equal("the item request stays", "paintItem item 40x20\n", peer.take());
    }

    /**
     * A visible custom item whose form is not shown (or that is on no form) asks nothing of
     * any peer: its requests would reach a display it is not on, or none at all.
     */
    private void customItemRequests() {
        TestCustomItem item = new TestCustomItem("C");
        item.fireShowNotify();
        item.askRepaint();
        item.askInvalidate();
        new Form("F", new Item[] {item});
        item.askRepaint();
        item.askInvalidate();
        display.handleEvents();
        Check.equal("no shown screen: no repaint, no invalidation", "", peer.take());
    }

    private void background() {
        TestScreen current = (TestScreen) display.getCurrent();
        String shownLine = "setShown " + current.getTitle() + "\n";
        // The program's pause hides the screen in front itself. The window's deactivation
        // may reach the display only after the return, the event thread being busy until
        // the freeze: it and the activation after it change nothing then.
        Display.hideForeground();
        Check.equal("hidden before the pause", "setShownDone " + current.getTitle() + "\n",
                peer.take());
        Display.switchDisplays(null, display);
        Display.deliverNotifications(display);
        Check.equal("back from the pause: shown once", "enableNativeEvents\n" + shownLine,
                peer.take());
        Display.windowActivated(display, false);
        Display.windowActivated(display, true);
        Check.equal("the late deactivation and the activation change nothing", "", peer.take());
        Display.windowActivated(display, false);
        Display.windowActivated(display, true);
        Display.deliverNotifications(display);
        Check.equal("later deactivations hide and show as before", "setShownDone "
                + current.getTitle() + "\n" + shownLine, peer.take());
        Display.switchDisplays(display, null);
        Check.equal("to the background", "setShownDone " + current.getTitle()
                + "\ndisableNativeEvents\n", peer.take());
        Check.that(!current.isShown() && Display.foregroundDisplay == null, "hidden");
        Check.that(!display.vibrate(10), "no vibration in the background");
        TestScreen next = screen("next");
        display.setCurrent(next);
        display.handleEvents();
        Check.equal("a switch in the background reaches no peer", "", peer.take());
        Check.that(display.getCurrent() == next, "but is the display's screen");
        Display.switchDisplays(null, display);
        Display.deliverNotifications(display);
        Check.equal("back to the foreground", "enableNativeEvents\nsetShown next\n", peer.take());
    }

    /**
     * A Canvas whose showNotify waits (a game's set-up) and then switches, while another
     * thread holds the scheduler's lock and hands the screen to another display (what a
     * permission question does) and a third asks isShown(): the notification runs under no
     * lock, the hand-over under the scheduler's lock waits for no notification, and nobody
     * waits for ever. The hide the hand-over owes follows the show.
     */
    private void switchInShowNotify() {
        final Object gate = new Object();
        // In showNotify, the scheduler's lock held, the hand-over done, the showNotify done,
        // the isShown() thread to stop, the event work done; and the isShown() answers.
        final boolean[] flags = new boolean[6];
        final int[] checks = new int[1];
        final StringBuffer heard = new StringBuffer();
        final TestScreen after = screen("after");
        final Canvas slow = new Canvas() {
            protected void paint(Graphics g) {
            }

            protected void showNotify() {
                heard.append("showNotify ");
                signal(gate, flags, 0);
                awaitFlag(gate, flags, 1, "the scheduler's lock taken");
                display.setCurrent(after);
                signal(gate, flags, 3);
            }

            protected void hideNotify() {
                heard.append("hideNotify ");
            }
        };
        final Display other = Display.createInstance("other", false);
        other.constructing = false;
        display.setCurrent(slow);
        new Thread() {
            public void run() {
                display.handleEvents();
                signal(gate, flags, 5);
            }
        }.start();
        new Thread() {
            public void run() {
                for (;;) {
                    slow.isShown();
                    synchronized (gate) {
                        checks[0]++;
                        gate.notifyAll();
                        if (flags[4]) {
                            return;
                        }
                    }
                    Thread.yield();
                }
            }
        }.start();
        awaitFlag(gate, flags, 0, "showNotify");
        int before;
        synchronized (gate) {
            before = checks[0];
        }
        awaitChecks(gate, checks, before + 5);
        new Thread() {
            public void run() {
                synchronized (Scheduler.lock) {
                    signal(gate, flags, 1);
                    Display.switchDisplays(display, other);
                }
                signal(gate, flags, 2);
            }
        }.start();
        awaitFlag(gate, flags, 2, "the hand-over under the scheduler's lock");
        awaitFlag(gate, flags, 3, "the switch inside showNotify");
        awaitFlag(gate, flags, 5, "the event work");
        signal(gate, flags, 4);
        Check.that(!slow.isShown(), "handed away: not shown");
        Display.deliverNotifications(display);
        Check.equal("the hide follows the show", "showNotify hideNotify ", heard.toString());
        Display.switchDisplays(other, display);
        display.handleEvents();
        Check.that(display.getCurrent() == after && after.isShown(),
                "the switch made in showNotify is shown back in front");
        peer.take();
    }

    private static void signal(Object gate, boolean[] flags, int i) {
        synchronized (gate) {
            flags[i] = true;
            gate.notifyAll();
        }
    }

    /** Waits for the flag; a minute without it is a deadlock. */
    private static void awaitFlag(Object gate, boolean[] flags, int i, String what) {
        long deadline = System.currentTimeMillis() + 60000;
        synchronized (gate) {
            while (!flags[i]) {
                long left = deadline - System.currentTimeMillis();
                if (left <= 0) {
                    Check.fail("waited for ever for " + what);
                    return;
                }
                try {
                    gate.wait(left);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }
    }

    private static void awaitChecks(Object gate, int[] checks, int count) {
        long deadline = System.currentTimeMillis() + 60000;
        synchronized (gate) {
            while (checks[0] < count) {
                long left = deadline - System.currentTimeMillis();
                if (left <= 0) {
                    Check.fail("isShown() stopped answering while showNotify ran");
                    return;
                }
                try {
                    gate.wait(left);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }
    }
}
