package com.vorx.midp.lcdui;

import com.vorx.midp.DeviceControlNatives;
import com.vorx.midp.DeviceKeys;
import com.vorx.midp.events.MidpEventThread;
import com.vorx.midp.events.TimerHandle;

/**
 * The vibrator and backlight of one display: timers on the display's event thread stop
 * the vibrator and blink the backlight.
 */
public final class DeviceEffects {
    static final int VIBRATOR = 1;
    static final int BACKLIGHT = 6;
    /** A device that flashes by itself. */
    static final int SELF_FLASHING = 15;
    private static final int FLASH_PERIOD = 100;
    private static final int SHORTEST_FLASH = 200;

    final MidpEventThread eventThread;
    final boolean backlightSupported;
    final boolean flashByDevice;
    final boolean vibratorSupported;
    boolean lightOn;
    TimerHandle flashTimer;
    TimerHandle vibraTimer;

    public DeviceEffects(MidpEventThread eventThread) {
        if (eventThread == null) {
            throw new NullPointerException();
        }
        this.eventThread = eventThread;
        backlightSupported = DeviceKeys.isFeatureSupported(BACKLIGHT);
        flashByDevice = DeviceKeys.isFeatureSupported(SELF_FLASHING);
        vibratorSupported = DeviceKeys.isFeatureSupported(VIBRATOR);
    }

    public boolean isVibratorSupported() {
        return vibratorSupported;
    }

    public boolean isBacklightSupported() {
        return backlightSupported;
    }

    /** Vibrates for ms (0 stops); the display has checked the arguments. */
    public boolean vibrate(int ms) {
        if (ms == 0) {
            TimerHandle timer = vibraTimer;
            if (timer != null) {
                timer.cancel();
            }
            return true;
        }
        if (!DeviceControlNatives.startDevice(VIBRATOR, ms)) {
            return false;
        }
        TimerHandle timer = vibraTimer;
        if (timer != null) {
            timer.cancel();
        }
        DeviceControlNatives.setDeviceState(VIBRATOR, 1);
        vibraTimer = eventThread.scheduleTask(new VibraStopTask(this), ms, false);
        return true;
    }

    /** Flashes the backlight for ms (0 stops); the display has checked the arguments. */
    public boolean flashBacklight(int ms) {
        if (ms == 0) {
            TimerHandle timer = flashTimer;
            if (timer == null) {
                DeviceControlNatives.setDeviceState(BACKLIGHT, lightOn ? 1 : 0);
            } else {
                flashTimer = null;
                timer.cancel();
            }
            return true;
        }
        lightOn = true;
        if (!DeviceControlNatives.setDeviceState(BACKLIGHT, 1)) {
            return false;
        }
        if (flashByDevice) {
            return DeviceControlNatives.startDevice(SELF_FLASHING, ms);
        }
        int d = Math.max(ms, SHORTEST_FLASH);
        BacklightFlashTask task = new BacklightFlashTask(this, System.currentTimeMillis() + d);
        TimerHandle timer = flashTimer;
        if (timer != null) {
            timer.cancel();
        }
        flashTimer = eventThread.scheduleTask(task, FLASH_PERIOD, true);
        return true;
    }

    void vibratorOff() {
        DeviceControlNatives.setDeviceState(VIBRATOR, 0);
        vibraTimer = null;
    }

    void restoreLight() {
        DeviceControlNatives.setDeviceState(BACKLIGHT, lightOn ? 1 : 0);
    }
}
