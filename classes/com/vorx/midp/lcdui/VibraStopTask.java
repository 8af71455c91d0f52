package com.vorx.midp.lcdui;

import com.vorx.midp.events.EventTask;

/** Switches the vibrator off when its time is up or its timer is cancelled. */
final class VibraStopTask implements EventTask {
    private final DeviceEffects effects;

    VibraStopTask(DeviceEffects effects) {
        this.effects = effects;
    }

    public void run() {
        effects.vibratorOff();
    }

    public void cancelled() {
        effects.vibratorOff();
    }
}
