package com.vorx.media;

import com.vorx.midp.CallbackLane;
import com.vorx.midp.MIDletMap;
import java.io.IOException;
import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.media.Control;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;
import javax.microedition.media.TimeBase;

/**
 * The player MIDlets get from the Manager: the public state machine, listeners, looping,
 * the time base and the controls, with the media work delegated to a MediaHandler. It is
 * its own first listener, which is how it loops.
 */
public final class CoreBasicPlayer implements Player, PlayerListener, MediaHandlerListener {
    static final String[] CONTROL_NAMES = {
        "MetaDataControl", "MIDIControl", "PitchControl", "RateControl", "TempoControl",
        "StopTimeControl", "ToneControl", "FramePositioningControl", "VideoControl",
        "GUIControl", "VolumeControl", "RecordControl",
        "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    };
    private static final String CONTROL_PACKAGE = "javax.microedition.media.control.";
    static final int VOLUME_BIT = 10;

    final MediaHandler handler;
    private final String type;
    private final int code;
    int controlFlags;
    private Control[] controls;
    int state = Player.UNREALIZED;
    private int loopCount = 1;
    private int loopsPlayed;
    int volumeLevel = -1;
    boolean muted;
    private boolean atEnd;
    /** Guards realizer and the flags that deallocate and close set while it reads. */
    private final Object realizing = new Object();
    /** The thread in realize, while it is there. */
    private Thread realizer;
    /** Set when deallocate or close ended the realize under way. */
    private boolean realizeStopped;
    /** Set when close ended the realize under way: the realizing thread releases. */
    private boolean closeAsked;
    private final Vector listeners = new Vector(5);
    private Hashtable metaData;
    private final SystemTimeBase timeBase = new SystemTimeBase();
    StopTimeTimer stopTimer;
    /** The listeners' calls, in the order of the events, as the MIDlet that made the player. */
    private final CallbackLane events;

    public CoreBasicPlayer(String type, int code, int flags) {
        this.type = type;
        this.code = code;
        controlFlags = flags;
        handler = ManagerSupport.handlerFor(type);
        handler.setListener(this);
        listeners.addElement(this);
        events = new CallbackLane(MIDletMap.getCurrent());
    }

    public MediaHandler getHandler() {
        return handler;
    }

    private void check(boolean unrealizedAllowed) {
        if (state == Player.CLOSED) {
            throw new IllegalStateException("CLOSED");
        }
        if (!unrealizedAllowed && state == Player.UNREALIZED) {
            throw new IllegalStateException("UNREALIZED");
        }
    }

    public synchronized void realize() throws MediaException {
        check(true);
        if (state != Player.UNREALIZED) {
            return;
        }
        synchronized (realizing) {
            realizer = Thread.currentThread();
            realizeStopped = false;
        }
        PlayerException failed = null;
        try {
            try {
                handler.metaDataBeforeRealize(this);
            } catch (IOException e) {
                throw new PlayerException(e.getMessage());
            }
            handler.realize();
            handler.fetchNativeMetaData(this);
            controlFlags |= handler.extraControlFlags();
        } catch (PlayerException e) {
            failed = e;
        } catch (IllegalArgumentException e) {
            // The parsers refuse damaged media data so; realize reports it as MediaException.
            failed = new PlayerException(e.getMessage());
        }
        boolean stopped;
        boolean closed;
        synchronized (realizing) {
            realizer = null;
            stopped = realizeStopped;
            closed = closeAsked;
        }
        if (closed) {
            // close returned while this thread was reading: the player is CLOSED already
            release();
            throw new MediaException("realize interrupted");
        }
        if (stopped) {
            // deallocate ended it: the player stays UNREALIZED, whatever the read gave
            if (failed == null) {
                try {
                    handler.close();
                } catch (PlayerException e) {
                    // it stays unrealized all the same
                }
            }
            throw new MediaException("realize interrupted");
        }
        if (failed != null) {
            fail("cannot realize player", failed);
        }
        state = Player.REALIZED;
    }

    /**
     * Ends a realize that another thread is blocked in (reading a stalled source) without
     * taking the player's lock, which the realize holds: its source is closed under it. A
     * close marks the player CLOSED at once and leaves the release to the realizing thread,
     * since its read returns only when the source lets it (a suite's stream may ignore
     * close). True when another thread was realizing.
     */
    private boolean stopRealize(boolean closing) {
        synchronized (realizing) {
            Thread t = realizer;
            if (t == null || t == Thread.currentThread()) {
                return false;
            }
            realizeStopped = true;
            if (closing && !closeAsked) {
                closeAsked = true;
                state = Player.CLOSED;
                fireEvent(PlayerListener.CLOSED, null);
            }
        }
        handler.abortSource();
        return true;
    }

    public synchronized void prefetch() throws MediaException {
        check(true);
        if (state == Player.UNREALIZED) {
            realize();
        }
        if (state != Player.REALIZED) {
            return;
        }
        try {
            handler.prefetch();
            if (volumeLevel == -1) {
                volumeLevel = handler.getVolume();
            }
        } catch (PlayerException e) {
            fireEvent(ERROR, "cannot prefetch player");
            throw rethrow(e);
        } catch (IllegalArgumentException e) {
            fireEvent(ERROR, "cannot prefetch player");
            throw new MediaException(e.getMessage());
        }
        state = Player.PREFETCHED;
    }

    public synchronized void start() throws MediaException {
        check(true);
        if (state < Player.PREFETCHED) {
            prefetch();
        }
        if (state != Player.PREFETCHED) {
            return;
        }
        try {
            internalStart(true);
        } catch (PlayerException e) {
            fail("cannot start player", e);
        }
    }

    public synchronized void stop() throws MediaException {
        check(true);
        if (state != Player.STARTED) {
            return;
        }
        try {
            internalStop(true);
        } catch (PlayerException e) {
            fail("cannot stop player", e);
        }
    }

    public void deallocate() {
        check(true);
        if (!stopRealize(false)) {
            deallocateStopped();
        }
    }

    private synchronized void deallocateStopped() {
        try {
            if (state == Player.STARTED) {
                internalStop(true);
            }
            if (state == Player.PREFETCHED) {
                handler.deallocate();
                state = Player.REALIZED;
            }
        } catch (PlayerException e) {
            try {
                fail("cannot deallocate player", e);
            } catch (MediaException reported) {
                // deallocate throws nothing: the player is closed and "error" was fired
            }
        }
    }

    public void close() {
        if (!stopRealize(true)) {
            closeStopped();
        }
    }

    private synchronized void closeStopped() {
        if (state == Player.CLOSED) {
            return;
        }
        release();
        state = Player.CLOSED;
        fireEvent(PlayerListener.CLOSED, null);
    }

    private void release() {
        listeners.removeElement(this);
        StopTimeTimer timer = stopTimer;
        if (timer != null) {
            timer.cancel();
            stopTimer = null;
        }
        try {
            handler.stop();
        } catch (PlayerException e) {
            // closing goes on
        }
        try {
            handler.unprefetch();
        } catch (PlayerException e) {
            // closing goes on
        }
        try {
            handler.close();
        } catch (PlayerException e) {
            // closing goes on
        }
        handler.releaseData();
    }

    public void setTimeBase(TimeBase master) throws MediaException {
        check(false);
        if (state == Player.STARTED) {
            throw new IllegalStateException("STARTED");
        }
        if (master != null && master != timeBase) {
            throw new MediaException("Setting of TimeBase not supported");
        }
    }

    public TimeBase getTimeBase() {
        check(false);
        return timeBase;
    }

    public synchronized long setMediaTime(long now) throws MediaException {
        check(false);
        if (handler.isStreamed()) {
            throw new MediaException("Cannot set time for this media type");
        }
        if (now < 0) {
            now = 0;
        }
        try {
            long d = handler.getDuration();
            d = d < 0 ? -1 : d * 1000;
            if (now > 0 && state >= Player.PREFETCHED && d == -1) {
                throw new MediaException("cannot set media time, duration not available");
            }
            if (d == -1) {
                d = 0x7fffffffL;
            }
            if (now > d) {
                now = d;
            }
            return setTime(now);
        } catch (PlayerException e) {
            fail("cannot set media time", e);
            return -1;
        }
    }

    private long setTime(long now) throws PlayerException {
        atEnd = false;
        int answer = handler.setMediaTime((int) Math.min(now / 1000, 0x7fffffffL));
        return answer < 0 ? -1 : answer * 1000L;
    }

    public long getMediaTime() {
        check(true);
        try {
            int t = handler.getMediaTime();
            return t < 0 ? TIME_UNKNOWN : t * 1000L;
        } catch (PlayerException e) {
            return TIME_UNKNOWN;
        }
    }

    public int getState() {
        return state;
    }

    public long getDuration() {
        check(true);
        try {
            int d = handler.getDuration();
            return d < 0 ? TIME_UNKNOWN : d * 1000L;
        } catch (PlayerException e) {
            return TIME_UNKNOWN;
        }
    }

    public String getContentType() {
        check(false);
        return handler.getContentType();
    }

    public synchronized void setLoopCount(int count) {
        check(true);
        if (state == Player.STARTED) {
            throw new IllegalStateException("STARTED");
        }
        if (count == 0 || count < -1) {
            throw new IllegalArgumentException("invalid loop count (" + count + ")");
        }
        loopCount = count;
        loopsPlayed = 0;
    }

    public void addPlayerListener(PlayerListener playerListener) {
        check(true);
        if (playerListener != null) {
            listeners.addElement(playerListener);
        }
    }

    public void removePlayerListener(PlayerListener playerListener) {
        check(true);
        if (playerListener != null) {
            listeners.removeElement(playerListener);
        }
    }

    void removePlayerListenerQuietly(PlayerListener playerListener) {
        listeners.removeElement(playerListener);
    }

    public Control getControl(String controlType) {
        check(false);
        if (controlType == null) {
            throw new IllegalArgumentException("invalid null control name");
        }
        if (controlType.indexOf('.') < 0) {
            controlType = CONTROL_PACKAGE + controlType;
        }
        return lookup(controlType);
    }

    public Control[] getControls() {
        check(false);
        Vector found = new Vector();
        for (int bit = 0; bit < CONTROL_NAMES.length; bit++) {
            if ((controlFlags & (1 << bit)) != 0) {
                Control c = lookup(CONTROL_PACKAGE + CONTROL_NAMES[bit]);
                if (c != null && !found.contains(c)) {
                    found.addElement(c);
                }
            }
        }
        Control[] result = new Control[found.size()];
        found.copyInto(result);
        return result;
    }

    private synchronized Control lookup(String name) {
        if (controlFlags == 0 || !name.startsWith(CONTROL_PACKAGE)) {
            return null;
        }
        String shortName = name.substring(CONTROL_PACKAGE.length());
        for (int bit = 0; bit < CONTROL_NAMES.length; bit++) {
            if (CONTROL_NAMES[bit].length() > 0 && CONTROL_NAMES[bit].equals(shortName)) {
                if (controls == null) {
                    controls = new Control[CONTROL_NAMES.length];
                }
                if (controls[bit] == null && (controlFlags & (1 << bit)) != 0) {
                    controls[bit] = newControl(bit);
                }
                return controls[bit];
            }
        }
        return null;
    }

    private Control newControl(int bit) {
        switch (bit) {
            case 0:
                return new MetaDataControlImpl(this);
            case 1:
            case 2:
            case 4:
                return new MidiControlImpl(this);
            case 3:
                return new RateControlImpl(this);
            case 5:
                return new StopTimeControlImpl(this);
            case 6:
                return new ToneControlImpl(this);
            case VOLUME_BIT:
                return new VolumeControlImpl(this);
            default:
                return null;
        }
    }

    /** The VolumeControl once made, for "volumeChanged". */
    Control cachedVolumeControl() {
        return controls == null ? null : controls[VOLUME_BIT];
    }

    // Events.

    public void fireEvent(String name, Object data) {
        synchronized (listeners) {
            for (int i = 0; i < listeners.size(); i++) {
                events.post(new PlayerEvent(this, (PlayerListener) listeners.elementAt(i), name, data));
            }
        }
    }

    public void handlerEvent(MediaHandler from, int code, Object data) {
        switch (code) {
            case 0:
                fireEvent(ERROR, "Device error in " + data);
                break;
            case 3:
                atEnd = true;
                fireEvent(END_OF_MEDIA, new Long(getMediaTime()));
                break;
            case 4:
                fireEvent(DEVICE_UNAVAILABLE, handler.toString());
                break;
            case 5:
                fireEvent(DEVICE_AVAILABLE, handler.toString());
                break;
            case 9:
                fireEvent(VOLUME_CHANGED, cachedVolumeControl());
                break;
            case 10:
                fireEvent(RECORD_ERROR, this);
                break;
            case 11:
                if (data instanceof Object[] && ((Object[]) data).length >= 2
                        && ((Object[]) data)[0] instanceof String) {
                    Object[] pair = (Object[]) data;
                    fireEvent((String) pair[0], pair[1]);
                }
                break;
            default:
                break;
        }
    }

    /** Releases the player as close does (without "closed"), fires "error" and throws. */
    void fail(String message, PlayerException e) throws MediaException {
        release();
        state = Player.CLOSED;
        fireEvent(ERROR, message);
        throw rethrow(e);
    }

    private static MediaException rethrow(PlayerException e) {
        if (e.isSecurity()) {
            throw new SecurityException(e.getMessage());
        }
        return new MediaException(e.getMessage());
    }

    private void internalStart(boolean notify) throws PlayerException {
        if (handler.hasSource()) {
            if (atEnd && !handler.isStreamed()) {
                setTime(0);
            }
            long t = getMediaTime();
            synchronized (listeners) {
                handler.start();
                state = Player.STARTED;
                if (notify) {
                    fireEvent(PlayerListener.STARTED, new Long(t));
                }
            }
        } else if (notify) {
            fireEvent(PlayerListener.STARTED, new Long(0));
            atEnd = true;
            fireEvent(END_OF_MEDIA, new Long(0));
        }
    }

    private void internalStop(boolean notify) throws PlayerException {
        handler.pause();
        state = Player.PREFETCHED;
        long t = getMediaTime();
        if (notify) {
            fireEvent(STOPPED, new Long(t));
        }
    }

    /** The player's own listener: loops at the end of the media. */
    public void playerUpdate(Player player, String event, Object eventData) {
        if (!END_OF_MEDIA.equals(event)) {
            return;
        }
        synchronized (this) {
            try {
                handler.fetchNativeMetaData(this);
            } catch (Throwable t) {
                // looping goes on
            }
            loopsPlayed++;
            if (state >= Player.STARTED) {
                try {
                    internalStop(false);
                } catch (PlayerException e) {
                    // looping goes on
                }
                if (loopsPlayed < loopCount || loopCount == -1) {
                    try {
                        setTime(0);
                    } catch (PlayerException e) {
                        // looping goes on
                    }
                    try {
                        internalStart(true);
                    } catch (PlayerException e) {
                        // nothing more to do
                    }
                }
            }
        }
    }

    /** Called by the stop-time timer when the stop time has come. */
    void stopTimeReached() {
        long mt = getMediaTime();
        long begin = System.currentTimeMillis();
        System.out.println("BEGIN: CoreBasicPlayer : stopTimeActioned state=" + state + " mt=" + mt);
        StopTimeTimer timer = stopTimer;
        if (timer != null) {
            timer.cancel();
            stopTimer = null;
        }
        try {
            synchronized (this) {
                check(true);
                if (state == Player.STARTED) {
                    internalStop(false);
                }
            }
        } catch (PlayerException e) {
            try {
                fail("cannot stop player", e);
            } catch (MediaException reported) {
                // reported as "error"
            }
            return;
        } catch (IllegalStateException e) {
            return;
        }
        long deltaS = System.currentTimeMillis() - begin;
        System.out.println("deltaS=" + deltaS);
        if (deltaS >= 1000) {
            System.out.println("WARNING: stopTimeControl [1]");
        }
        long dm = getMediaTime() - mt;
        System.out.println("deltaS=" + deltaS + " deltaM=" + dm);
        if (dm >= 1000000) {
            System.out.println("WARNING: stopTimeControl [2]");
        }
        fireEvent(STOPPED_AT_TIME, new Long(mt + dm));
    }

    public void putMetaData(String key, String value) {
        if (metaData == null) {
            metaData = new Hashtable(4);
        }
        metaData.put(key, value);
    }

    public void addMetaDataEntry(MetaDataEntry entry) {
        String key = entry.tableKey();
        if (key != null && entry.value != null) {
            putMetaData(key, entry.value);
        }
    }

    Hashtable metaData() {
        return metaData;
    }

    int getLoopCount() {
        return loopCount;
    }

    String contentTypeOf() {
        return type;
    }

    int contentCode() {
        return code;
    }
}
