package com.vorx.midp.lcdui;

import com.vorx.midp.DeviceControlNatives;
import com.vorx.midp.DeviceFeatures;
import com.vorx.midp.events.EventTask;

/** Blinks the backlight until its end time, then restores the light. */
final class BacklightFlashTask implements EventTask {
    private final long endTime;
    private boolean phase;
    private final DeviceEffects effects;

    BacklightFlashTask(DeviceEffects effects, long endTime) {
        this.endTime = endTime;
        this.effects = effects;
    }

    public void run() {
        if (System.currentTimeMillis() >= endTime) {
            effects.flashBacklight(0);
        } else {
            DeviceControlNatives.setDeviceState(DeviceFeatures.BACKLIGHT, phase ? 1 : 0);
            phase = !phase;
        }
    }

    public void cancelled() {
        effects.restoreLight();
    }
}
