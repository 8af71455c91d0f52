package mediatest;

import javax.microedition.media.Control;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.control.StopTimeControl;

/**
 * A WAV player through its states and events: controls, stop and resume, loops, the stop
 * time, deallocate and close. The file is one second of audio; the driver checks the voices.
 */
final class States {
    private States() {
    }

    static void run(final String name) throws Exception {
        controlsAndStates(name);
        stopAndResume(name);
        loops(name);
        stopTime(name);
        deallocate(name);
        closed(name);
    }

    private static void controlsAndStates(String name) throws Exception {
        final Player p = Playback.create(name);
        Check.equal("new state", Player.UNREALIZED, p.getState());
        Check.throwsWith("control while unrealized", "java.lang.IllegalStateException",
                "UNREALIZED", new Check.Action() {
                    public void run() {
                        p.getControl("VolumeControl");
                    }
                });
        p.realize();
        Check.equal("realized", Player.REALIZED, p.getState());
        Check.equal("duration", 1000000, p.getDuration());
        Control volume = p.getControl("VolumeControl");
        Check.isTrue("volume control", volume != null);
        Check.isTrue("same control by full name",
                volume == p.getControl("javax.microedition.media.control.VolumeControl"));
        Check.isTrue("other package", p.getControl("javax.foo.VolumeControl") == null);
        Check.isTrue("empty name", p.getControl("") == null);
        Check.isTrue("no tone control", p.getControl("ToneControl") == null);
        Check.equal("controls", 3, p.getControls().length);
        Check.throwsWith("media time of a stream", "javax.microedition.media.MediaException",
                "Cannot set time for this media type", new Check.Action() {
                    public void run() throws Exception {
                        p.setMediaTime(100000);
                    }
                });
        p.prefetch();
        Check.equal("prefetched", Player.PREFETCHED, p.getState());
        Check.equal("content type", "audio/x-wav", p.getContentType());
        p.close();
    }

    /** Stopped once past 300 ms, nothing for a while, then on to the end: one endOfMedia. */
    private static void stopAndResume(String name) throws Exception {
        Recorder r = new Recorder(false);
        Player p = Playback.open(name, r);
        p.start();
        Playback.awaitMediaTime(p, 300000);
        p.stop();
        long stoppedAt = p.getMediaTime();
        Check.isTrue("stopped past 300 ms, before the end: " + stoppedAt,
                stoppedAt >= 300000 && stoppedAt < 1000000);
        Check.equal("stopped state", Player.PREFETCHED, p.getState());
        Thread.sleep(1500);
        Check.equal("nothing after stop", "started stopped", r.list());
        Check.equal("media time kept", stoppedAt, p.getMediaTime());
        p.start();
        Check.isTrue("resumed to the end", r.await("endOfMedia", 1, 5000));
        Thread.sleep(300);
        Check.equal("stop and resume events", "started stopped started endOfMedia", r.list());
        Check.isTrue("media time at the end: " + p.getMediaTime(),
                Math.abs(p.getMediaTime() - 1000000) <= 30000);
        p.close();
        System.out.println("stopped-at " + stoppedAt);
    }

    private static void loops(String name) throws Exception {
        Recorder r = new Recorder(false);
        final Player p = Playback.open(name, r);
        Check.throwsWith("loop count 0", "java.lang.IllegalArgumentException",
                "invalid loop count (0)", new Check.Action() {
                    public void run() {
                        p.setLoopCount(0);
                    }
                });
        Check.throwsWith("loop count -2", "java.lang.IllegalArgumentException",
                "invalid loop count (-2)", new Check.Action() {
                    public void run() {
                        p.setLoopCount(-2);
                    }
                });
        p.setLoopCount(3);
        long begin = System.currentTimeMillis();
        p.start();
        Check.isTrue("three ends", r.await("endOfMedia", 3, 10000));
        long elapsed = System.currentTimeMillis() - begin;
        Thread.sleep(500);
        Check.equal("loop events",
                "started endOfMedia started endOfMedia started endOfMedia", r.list());
        Check.equal("state after the loops", Player.PREFETCHED, p.getState());
        p.close();
        System.out.println("loops elapsed=" + elapsed);
    }

    /**
     * Stopped at the stop time: never before it, the event carrying where (the timer thread
     * stops the player when it runs, so how far past depends on the machine; the driver
     * checks that the voice ends there).
     */
    private static void stopTime(String name) throws Exception {
        Recorder r = new Recorder(true);
        final Player p = Playback.open(name, r);
        final StopTimeControl stop = (StopTimeControl) p.getControl("StopTimeControl");
        Check.equal("no stop time", StopTimeControl.RESET, stop.getStopTime());
        stop.setStopTime(400000);
        p.start();
        Check.isTrue("stopped at time", r.await("stoppedAtTime", 1, 5000));
        Thread.sleep(700);
        long at = p.getMediaTime();
        Check.equal("stop time events", "started=0 stoppedAtTime=" + at, r.list());
        Check.equal("state at stop time", Player.PREFETCHED, p.getState());
        Check.isTrue("stopped at 400 ms or later: " + at, at >= 399000);
        p.close();
        System.out.println("stop-time-at " + at);

        Recorder again = new Recorder(false);
        final Player q = Playback.open(name, again);
        final StopTimeControl twice = (StopTimeControl) q.getControl("StopTimeControl");
        twice.setStopTime(900000);
        q.start();
        Check.throwsWith("stop time set while started", "java.lang.IllegalStateException", null,
                new Check.Action() {
                    public void run() {
                        twice.setStopTime(950000);
                    }
                });
        twice.setStopTime(StopTimeControl.RESET);
        Check.equal("reset", StopTimeControl.RESET, twice.getStopTime());
        Check.isTrue("plays to the end once reset", again.await("endOfMedia", 1, 5000));
        q.close();
    }

    private static void deallocate(String name) throws Exception {
        Recorder r = new Recorder(false);
        Player p = Playback.open(name, r);
        p.start();
        Thread.sleep(200);
        p.deallocate();
        Check.equal("deallocated", Player.REALIZED, p.getState());
        p.start();
        Check.isTrue("plays after deallocate", r.await("endOfMedia", 1, 5000));
        p.close();
    }

    private static void closed(String name) throws Exception {
        Recorder r = new Recorder(false);
        final Player p = Playback.open(name, r);
        p.close();
        p.close();
        Check.equal("closed", Player.CLOSED, p.getState());
        Check.throwsWith("start when closed", "java.lang.IllegalStateException", "CLOSED",
                new Check.Action() {
                    public void run() throws MediaException {
                        p.start();
                    }
                });
        Thread.sleep(300);
        Check.equal("one closed event", "closed", r.list());
    }
}
