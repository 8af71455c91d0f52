package com.vorx.midp;

/** The ten life-cycle states of a MIDlet, as its proxy keeps them. */
public interface MIDletLifecycleState {
    int PAUSED = 0;
    int PAUSE_REQUESTED = 1;
    int PAUSING = 2;
    int DESTROYING = 3;
    int START_REQUESTED = 4;
    int STARTING = 5;
    int ACTIVE = 6;
    int ACTIVE_BACKGROUND = 7;
    int WAITING = 8;
    int DESTROYED = 9;
}
