package com.vorx.media;

import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.control.MIDIControl;
import javax.microedition.media.control.PitchControl;
import javax.microedition.media.control.TempoControl;

/** The MIDI, pitch and tempo controls of a MIDI player, passed to its proxy. */
final class MidiControlImpl extends RateControlImpl implements MIDIControl, PitchControl,
        TempoControl {
    private final StreamingPlayerProxy midi;

    MidiControlImpl(CoreBasicPlayer player) {
        super(player);
        midi = (StreamingPlayerProxy) player.handler;
    }

    private static IllegalArgumentException rangeError() {
        return new IllegalArgumentException("Midi player error: " + null);
    }

    private static void range(int value, int low, int high) {
        if (value < low || value > high) {
            throw rangeError();
        }
    }

    private void requirePrefetched() {
        if (player.getState() < Player.PREFETCHED) {
            throw new IllegalStateException("not PREFETCHED");
        }
    }

    public int setPitch(int millisemitones) {
        return midi.setPitch(millisemitones);
    }

    public int getPitch() {
        return midi.getPitch();
    }

    public int getMaxPitch() {
        return midi.getMaxPitch();
    }

    public int getMinPitch() {
        return midi.getMinPitch();
    }

    public int setTempo(int millitempo) {
        return midi.setTempo(millitempo);
    }

    public int getTempo() {
        return midi.getTempo();
    }

    public boolean isBankQuerySupported() {
        return false;
    }

    private MediaException refused() {
        try {
            midi.refuse();
            return new MediaException();
        } catch (PlayerException e) {
            return new MediaException(e.getMessage());
        }
    }

    public int[] getProgram(int channel) throws MediaException {
        throw refused();
    }

    public int getChannelVolume(int channel) {
        requirePrefetched();
        range(channel, 0, 15);
        return midi.channelVolume(channel);
    }

    public void setProgram(int channel, int bank, int program) {
        requirePrefetched();
        range(channel, 0, 15);
        range(bank, -1, 16383);
        range(program, 0, 127);
        if (bank != -1) {
            midi.shortEvent(0xB0 | channel, 0, bank >> 7);
            midi.shortEvent(0xB0 | channel, 0x20, bank & 0x7f);
        }
        midi.shortEvent(0xC0 | channel, program, 0);
    }

    public void setChannelVolume(int channel, int volume) {
        requirePrefetched();
        range(channel, 0, 15);
        range(volume, 0, 127);
        midi.shortEvent(0xB0 | channel, 7, volume);
    }

    public int[] getBankList(boolean custom) throws MediaException {
        throw refused();
    }

    public int[] getProgramList(int bank) throws MediaException {
        throw refused();
    }

    public String getProgramName(int bank, int prog) throws MediaException {
        throw refused();
    }

    public String getKeyName(int bank, int prog, int key) throws MediaException {
        throw refused();
    }

    public void shortMidiEvent(int type, int data1, int data2) {
        requirePrefetched();
        if (type > 0xEF) {
            range(type, 0xF8, 0xFF);
        } else {
            range(type, 0x80, 0xEF);
        }
        range(data1, 0, 127);
        range(data2, 0, 127);
        midi.shortEvent(type, data1, data2);
    }

    public int longMidiEvent(byte[] data, int offset, int length) {
        requirePrefetched();
        if (data == null || offset < 0 || length < 0 || offset + length > data.length
                || offset + length < 0) {
            throw new IllegalArgumentException();
        }
        return length == 0 ? 0 : midi.longEvent();
    }
}
