package com.vorx.midp.lcdui;

import com.vorx.midp.DeviceControlNatives;
import com.vorx.midp.DeviceFeatures;
import com.vorx.midp.DeviceKeys;
import com.vorx.midp.events.MidpEventThread;
import com.vorx.midp.events.TimerHandle;

/**
 * The vibrator and backlight of one display: timers on the display's event thread stop
 * the vibrator and blink the backlight.
 */
public final class DeviceEffects {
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
        backlightSupported = DeviceKeys.isFeatureSupported(DeviceFeatures.BACKLIGHT);
        flashByDevice = DeviceKeys.isFeatureSupported(DeviceFeatures.FLASH_BY_DEVICE);
        vibratorSupported = DeviceKeys.isFeatureSupported(DeviceFeatures.VIBRATOR);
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
        if (!DeviceControlNatives.startDevice(DeviceFeatures.VIBRATOR, ms)) {
            return false;
        }
        TimerHandle timer = vibraTimer;
        if (timer != null) {
            timer.cancel();
        }
        DeviceControlNatives.setDeviceState(DeviceFeatures.VIBRATOR, 1);
        vibraTimer = eventThread.scheduleTask(new VibraStopTask(this), ms, false);
        return true;
    }

    /** Flashes the backlight for ms (0 stops); the display has checked the arguments. */
    public boolean flashBacklight(int ms) {
        if (ms == 0) {
            TimerHandle timer = flashTimer;
            if (timer == null) {
                DeviceControlNatives.setDeviceState(DeviceFeatures.BACKLIGHT, lightOn ? 1 : 0);
            } else {
                flashTimer = null;
                timer.cancel();
            }
            return true;
        }
        lightOn = true;
        if (!DeviceControlNatives.setDeviceState(DeviceFeatures.BACKLIGHT, 1)) {
            return false;
        }
        if (flashByDevice) {
            return DeviceControlNatives.startDevice(DeviceFeatures.FLASH_BY_DEVICE, ms);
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
        DeviceControlNatives.setDeviceState(DeviceFeatures.VIBRATOR, 0);
        vibraTimer = null;
    }

    void restoreLight() {
        DeviceControlNatives.setDeviceState(DeviceFeatures.BACKLIGHT, lightOn ? 1 : 0);
    }
}
