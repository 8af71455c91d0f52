package com.nokia.mid.ui;

import com.vorx.midp.DeviceControlNatives;
import com.vorx.midp.DeviceFeatures;
import com.vorx.midp.lcdui.LcduiAccess;
import javax.microedition.lcdui.Display;

/** The device's lights and vibrator. */
public class DeviceControl {
    private DeviceControl() {
    }

    public static void setLights(int num, int level) {
        if (num != 0 || level < 0 || level > 100) {
            throw new IllegalArgumentException();
        }
        DeviceControlNatives.setDeviceState(DeviceFeatures.BACKLIGHT, level > 0 ? 1 : 0);
    }

    public static void flashLights(long duration) {
        Display display = LcduiAccess.lcdui().currentDisplay();
        if (display != null) {
            display.flashBacklight(clamp(duration));
        }
    }

    public static void startVibra(int freq, long duration) {
        if (freq < 0 || freq > 100) {
            throw new IllegalArgumentException();
        }
        Display display = LcduiAccess.lcdui().currentDisplay();
        if (display == null) {
            return;
        }
        if (!display.vibrate(freq > 0 ? clamp(duration) : 0)) {
            throw new IllegalStateException();
        }
    }

    public static void stopVibra() {
        Display display = LcduiAccess.lcdui().currentDisplay();
        if (display != null) {
            display.vibrate(0);
        }
    }

    private static int clamp(long duration) {
        return duration > Integer.MAX_VALUE ? Integer.MAX_VALUE : (int) duration;
    }
}
