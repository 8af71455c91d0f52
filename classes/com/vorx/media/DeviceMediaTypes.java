package com.vorx.media;

/** The content codes this device plays: tone sequences, MIDI and WAV. */
public final class DeviceMediaTypes extends MediaTypes {
    private static final int[] DEVICE_CODES = {TONE, MIDI, WAV};

    private DeviceMediaTypes() {
    }

    static void load() {
        supported = DEVICE_CODES;
    }
}
