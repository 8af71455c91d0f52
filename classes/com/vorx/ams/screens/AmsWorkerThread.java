package com.vorx.ams.screens;

import javax.microedition.lcdui.Gauge;

/**
 * Moves a gauge while a search runs (0, 15, 45, 105, ... every 150 ms, held at its
 * maximum) and sets it full once the owner's done flag is set, which it then clears.
 */
final class AmsWorkerThread extends Thread {
    private static final int STEP = 150;

    private final LocalInstaller owner;
    private final Gauge gauge;

    AmsWorkerThread(LocalInstaller owner, Gauge gauge) {
        this.owner = owner;
        this.gauge = gauge;
    }

    public void run() {
        int value = 0;
        while (true) {
            synchronized (owner) {
                if (owner.scanDone) {
                    owner.scanDone = false;
                    break;
                }
            }
            gauge.setValue(Math.min(value, gauge.getMaxValue()));
            value = Math.min(2 * value + 15, 1 << 20);
            try {
                Thread.sleep(STEP);
            } catch (InterruptedException e) {
                break;
            }
        }
        gauge.setValue(gauge.getMaxValue());
    }
}
