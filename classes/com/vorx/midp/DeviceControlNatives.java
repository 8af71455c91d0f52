package com.vorx.midp;

/**
 * The device natives behind the vibrator and the lights: device 1 the vibrator, 6 the
 * backlight, 8 a further light, 15 a device that flashes by itself. Calls are serialised by
 * one class-wide lock. An unknown device throws IllegalArgumentException.
 */
public final class DeviceControlNatives {
    private static final Object lock = new Object();

    private DeviceControlNatives() {
    }

    /** Device 1: state 1 runs the vibrator without time limit, any other state stops it. */
    public static boolean setDeviceState(int device, int state) {
        synchronized (lock) {
            return nativeSetDeviceState(device, state);
        }
    }

    /** Device 1: runs the vibrator for ms (0 or less: nothing); false when the device refused. */
    public static boolean startDevice(int device, int ms) {
        synchronized (lock) {
            return nativeStartDevice(device, ms);
        }
    }

    /** The device identity is not offered here. */
    public static String deviceIdentity(int feature) {
        throw new IllegalArgumentException();
    }

    private static native boolean nativeSetDeviceState(int device, int state);

    private static native boolean nativeStartDevice(int device, int ms);
}
