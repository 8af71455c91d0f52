package com.vorx.media;

/** The content codes this device plays: tone sequences, MIDI, WAV, AMR and MPEG audio. */
public final class DeviceMediaTypes extends MediaTypes {
    private static final int[] DEVICE_CODES = {TONE, MIDI, WAV, AMR, MPEG_AUDIO};

    private DeviceMediaTypes() {
    }

    static void load() {
        supported = DEVICE_CODES;
    }
}
