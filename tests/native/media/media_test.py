#!/usr/bin/env python3
"""The media API end to end on the runtime, through the WAV-file sink: the test program
(tests/java/media, mediatest.Main) plays files the driver adds to its JAR (given to the
players as streams) into BREVANIC_AUDIO=wav:<dir>, and what the sink
received is compared with the inputs sox made, with a model of the tone synthesis and with
sox's own measurements.

    media_test.py <emulator...> -- <runtime> <media.jar> <scenario>

Scenarios: wav, volume, mix, mix-kinds, tones, pipe, alerts, states, errors, listeners, midi, midi-stop,
midi-device, sound, midi-parser, compressed. MIDI lengths come from python3-mido; MP3 and AMR
files are made by lame and sox and decoded for reference by mpg123 and ffmpeg; the events of
device://midi are rendered for reference by the host's WildMIDI from a file. Prints PASS, or
FAIL with the reasons."""
import math
import re
import os
import shutil
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import wave
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tone_model  # noqa: E402

failures = []
# The public test-MIDI set (tests/data/README.md).
MIDI_FOLDER = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                            "data", "midi"))


def check(condition, message):
    if not condition:
        failures.append(message)


def sox(*arguments):
    subprocess.run(["sox", *arguments], check=True)


def soxi_seconds(path):
    return float(subprocess.run(["soxi", "-D", path], check=True, capture_output=True,
                                text=True).stdout)


def data_chunk(path):
    """The bytes of a WAV file's data chunk, as the file holds them."""
    with open(path, "rb") as f:
        blob = f.read()
    at = 12
    while at + 8 <= len(blob):
        chunk, size = blob[at:at + 4], struct.unpack("<I", blob[at + 4:at + 8])[0]
        if chunk == b"data":
            return blob[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)
    raise ValueError("no data chunk in " + path)


def samples16(data):
    return struct.unpack("<%dh" % (len(data) // 2), data)


class Run:
    """One run of the test program in an instance directory of its own."""

    def __init__(self, emulator, runtime, jar, work):
        self.emulator, self.runtime, self.jar, self.work = emulator, runtime, jar, work
        self.root = os.path.join(work, "home", "root")
        self.audio = os.path.join(work, "audio")
        os.makedirs(self.root)
        os.makedirs(self.audio)
        self.jar_path = os.path.join(self.root, "media.jar")
        shutil.copy(jar, self.jar_path)

    def add(self, path, name=None):
        """Adds a file to the program's JAR, as a resource."""
        with zipfile.ZipFile(self.jar_path, "a") as z:
            z.write(path, name or os.path.basename(path))

    def run(self, *arguments, timeout=240, main="mediatest.Main", audio=None, options=()):
        env = dict(os.environ, BREVANIC_HOME=os.path.join(self.work, "home"),
                   BREVANIC_AUDIO=audio or "wav:" + self.audio, BREVANIC_TEST_EXIT="1")
        env.pop("DISPLAY", None)
        try:
            done = subprocess.run([*self.emulator, self.runtime, *options, "-jar", "/media.jar", main,
                                   *arguments], env=env, capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired as e:
            output = e.stderr.decode(errors="replace") if isinstance(e.stderr, bytes) else (e.stderr or "")
            self.stderr = output
            failures.append("no end within %d s:\n%s" % (timeout, output[-3000:]))
            return []
        self.stderr = done.stderr
        lines = [l[len("[JAVA]"):] for l in done.stderr.splitlines() if l.startswith("[JAVA]")]
        for line in lines:
            if line.startswith("FAIL"):
                failures.append(line)
        check(done.returncode == 0 and "PASS" in lines,
              "program ended with %d:\n%s" % (done.returncode, done.stderr[-3000:]))
        return lines

    def voice(self, n):
        return os.path.join(self.audio, "voice-%d.wav" % n)


def made(work, name, *synth):
    path = os.path.join(work, name)
    sox("-n", *synth[0], path, "synth", *synth[1])
    return path


def inputs(work):
    return [
        made(work, "mono16.wav", ["-r", "11025", "-c", "1", "-b", "16"], ["0.4", "sine", "440"]),
        made(work, "mono8.wav", ["-r", "8000", "-c", "1", "-b", "8"], ["2401s", "sine", "300"]),
        made(work, "stereo16.wav", ["-r", "44100", "-c", "2", "-b", "16"], ["0.3", "sine", "500", "sine", "700"]),
        made(work, "stereo8.wav", ["-r", "22050", "-c", "2", "-b", "8"], ["0.25", "square", "200"]),
    ]


def scenario_wav(run, work):
    files = inputs(work)
    for f in files:
        run.add(f)
    lines = run.run("play", "100", *[os.path.basename(f) for f in files])
    durations = {l.split()[1]: int(l.split()[2][len("duration="):]) for l in lines
                 if l.startswith("played ")}
    for n, f in enumerate(files, 1):
        name = os.path.basename(f)
        check(data_chunk(run.voice(n)) == data_chunk(f), name + ": the sink's PCM differs")
        expected = int(soxi_seconds(f) * 1000) * 1000
        check(abs(durations.get(name, -1) - expected) <= 1000,
              "%s: duration %s, sox %d" % (name, durations.get(name), expected))


def scenario_volume(run, work):
    files = inputs(work)
    for f in (files[0], files[1]):
        run.add(f)
    run.run("play", "50", "mono16.wav", "mono8.wav")
    gain = 50 * 0xffff // 100

    def scaled(s):
        q = abs(s) * gain // 0xffff
        return q if s >= 0 else -q
    source = samples16(data_chunk(files[0]))
    played = samples16(data_chunk(run.voice(1)))
    check(list(played) == [scaled(s) for s in source], "16-bit: not the source scaled by the level")
    rms = lambda xs: math.sqrt(sum(x * x for x in xs) / len(xs))
    check(abs(rms(played) / rms(source) - 0.5) < 0.01, "16-bit RMS ratio %.4f" % (rms(played) / rms(source)))
    source8 = data_chunk(files[1])
    played8 = data_chunk(run.voice(2))
    check(list(played8) == [scaled(b - 128) + 128 for b in source8], "8-bit: not the source scaled")


def goertzel(samples, rate, frequency):
    k = 2 * math.cos(2 * math.pi * frequency / rate)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + k * s1 - s2, s1
    return math.sqrt(max(s1 * s1 + s2 * s2 - k * s1 * s2, 0)) / len(samples)


def scenario_mix(run, work):
    a = made(work, "a.wav", ["-r", "44100", "-c", "2", "-b", "16"], ["1.0", "sine", "440", "vol", "0.4"])
    b = made(work, "b.wav", ["-r", "22050", "-c", "1", "-b", "16"], ["1.0", "sine", "660", "vol", "0.4"])
    run.add(a)
    run.add(b)
    run.run("mix", "a.wav", "b.wav")
    check(data_chunk(run.voice(1)) == data_chunk(a), "first voice differs from its file")
    check(data_chunk(run.voice(2)) == data_chunk(b), "second voice differs from its file")
    mix = samples16(data_chunk(os.path.join(run.audio, "mix.wav")))
    left = mix[0::2]
    middle = left[len(left) // 2 - 8820:len(left) // 2 + 8820]
    p440, p660, p550 = (goertzel(middle, 44100, f) for f in (440, 660, 550))
    check(p440 > 20 * p550 and p660 > 20 * p550,
          "both tones in the mix: 440 Hz %.0f, 660 Hz %.0f, 550 Hz %.0f" % (p440, p660, p550))
    check(abs(soxi_seconds(os.path.join(run.audio, "mix.wav")) - 1.0) < 0.15,
          "mix lasts %.3f s" % soxi_seconds(os.path.join(run.audio, "mix.wav")))


def scenario_mix_kinds(run, work):
    """A WAV, an MP3, an AMR and a MIDI file at once: each tone is heard in the mix."""
    wav = made(work, "a.wav", ["-r", "22050", "-c", "1", "-b", "16"], ["1.2", "sine", "440", "vol", "0.3"])
    mp3 = os.path.join(work, "b.mp3")
    sox("-n", "-r", "44100", "-c", "2", "-b", "16", mp3 + ".wav", "synth", "1.2", "sine", "1000", "vol", "0.3")
    subprocess.run(["lame", "--quiet", mp3 + ".wav", mp3], check=True)
    amr = os.path.join(work, "c.amr")
    sox("-n", "-r", "8000", "-c", "1", "-b", "16", amr + ".wav", "synth", "1.2", "sine", "300", "vol", "0.3")
    sox(amr + ".wav", "-t", "amr-nb", "-C", "7", amr)
    midi = midi_file(os.path.join(work, "d.mid"), 0, [(84, 2.4)])
    for f in (wav, mp3, amr, midi):
        run.add(f)
    run.run("mix", "a.wav", "b.mp3", "c.amr", "d.mid")
    mix = samples16(data_chunk(os.path.join(run.audio, "mix.wav")))
    left = mix[0::2]
    middle = left[len(left) // 2 - 8820:len(left) // 2 + 8820]
    control = goertzel(middle, 44100, 1700)
    for frequency in (440, 1000, 300, 1046.5):
        power = goertzel(middle, 44100, frequency)
        check(power > 20 * control, "%.1f Hz in the mix: %.0f, 1700 Hz %.0f" % (frequency, power, control))


SEQUENCE = bytes(b & 0xff for b in [
    -2, 1, -3, 30, -4, 64,
    -5, 0, 67, 8, 64, 8, -6, 0,
    -7, 0,
    -8, 40, -9, 2, 72, 4,
    -1, 8,
    -8, 100, -7, 0,
])


def scenario_tones(run, work):
    run.run("tones")
    tone = tone_model.render(tone_model.play_tone(60, 1000))
    check(data_chunk(run.voice(1)) == tone, "playTone(60, 1000): PCM differs from the model")
    check(abs(soxi_seconds(run.voice(1)) - 11000 / 11025) < 1e-4,
          "playTone lasts %f s" % soxi_seconds(run.voice(1)))
    sequence = tone_model.render(SEQUENCE)
    check(data_chunk(run.voice(2)) == sequence, "tone sequence: PCM differs from the model")
    check(abs(soxi_seconds(run.voice(2)) - 1.5 * 11000 / 11025) < 1e-4,
          "sequence lasts %f s" % soxi_seconds(run.voice(2)))


def scenario_pipe(run, work):
    """The program output: the tones scenario played into a host program (dd writing its
    standard input to a file) gives, sample for sample, the mix the WAV output records of the
    same scenario (one voice at a time, so the mix does not hang on timing)."""
    run.run("tones")
    mix = data_chunk(os.path.join(run.audio, "mix.wav"))
    taken = os.path.join(work, "program.raw")
    run.run("tones", audio="pipe:dd of=%s status=none" % taken)
    with open(taken, "rb") as f:
        program = f.read()
    check(len(mix) > 0 and program == mix,
          "the program got %d bytes, the WAV output %d; equal: %s" % (len(program), len(mix), program == mix))


def scenario_stalled_outputs(run, work):
    """Sound outputs that cannot take the sound: a program that neither reads nor ends (sleep)
    and a WAV folder that does not exist. Each gives one console line and a silent run in real
    time: a 3 s file plays to its end, no sooner than its length, and the process ends."""
    wav = made(work, "long.wav", ["-r", "11025", "-c", "1", "-b", "16"], ["3.0", "sine", "440"])
    run.add(wav)
    for audio, why in (("pipe:sleep 1000", 'the program "sleep 1000" took no sound for a second'),
                       ("wav:" + os.path.join(work, "missing", "folder"), "cannot be written")):
        lines = run.run("play", "100", "long.wav", audio=audio, timeout=120)
        said = [l for l in run.stderr.splitlines() if l.startswith("brevanic: no sound:")]
        check(len(said) == 1 and why in said[0], "%s: console lines %s" % (audio, said))
        played = [l.split() for l in lines if l.startswith("played long.wav")]
        check(len(played) == 1 and int(played[0][3][len("elapsed="):]) >= 2950,
              "%s: the file did not play in real time: %s" % (audio, played))


# The tone sequence of each alert type code (the system's alert sounds): 1 information,
# 2 warning, 3 error, 4 alarm, 5 confirmation, 0 (and any other code) the simple beep.
ALERT_SOUNDS = {
    1: [84, 4, 88, 6], 2: [79, 4, -1, 2, 79, 4], 3: [72, 5, 67, 5, 60, 8],
    4: [88, 3, 84, 3, 88, 3, 84, 3], 5: [79, 4, 84, 6], 0: [81, 6],
}


def scenario_alerts(run, work):
    """AlertType.playSound of the five types, then an information alert shown (AlertMIDlet)."""
    run.run(main="mediatest.AlertMIDlet")
    for voice, code in enumerate([1, 2, 3, 4, 5, 1], 1):
        expected = tone_model.render(bytes(b & 0xff for b in [-2, 1, -3, 30, -4, 64, *ALERT_SOUNDS[code]]))
        check(data_chunk(run.voice(voice)) == expected,
              "alert sound %d (voice %d): PCM differs from the model" % (code, voice))


def scenario_alert_burst(run, work):
    """AlertType.playSound called a hundred times at once, twice (AlertBurstMIDlet): false past
    the bound, never an exception, and the run ends after notifyDestroyed."""
    run.run(main="mediatest.AlertBurstMIDlet", timeout=120)


def scenario_states(run, work):
    one = made(work, "one.wav", ["-r", "11025", "-c", "1", "-b", "16"], ["1.0", "sine", "523"])
    run.add(one)
    lines = run.run("states", "one.wav")
    data = data_chunk(one)
    check(data_chunk(run.voice(2)) == data, "stopped and resumed: the voice is not the file once")
    check(data_chunk(run.voice(3)) == data * 3, "loop count 3: the voice is not the file three times")
    stopped = soxi_seconds(run.voice(4))
    at = [int(l.split()[1]) for l in lines if l.startswith("stop-time-at ")]
    check(len(at) == 1 and abs(stopped - at[0] / 1e6) <= 0.002,
          "stop time: the voice lasts %.3f s, the player stopped at %s us" % (stopped, at))


def scenario_listeners(run, work):
    """A blocked player listener beside a second player and a second MIDlet's, hostile
    listeners, players made and closed by the hundred (mediatest.Listeners)."""
    run.add(made(work, "short.wav", ["-r", "11025", "-c", "1", "-b", "16"], ["0.3", "sine", "440"]))
    run.run("listeners", "short.wav")


def scenario_errors(run, work):
    full = made(work, "full.wav", ["-r", "11025", "-c", "1", "-b", "16"], ["1.0", "sine", "440"])
    with open(full, "rb") as f:
        blob = f.read()
    header = len(blob) - len(data_chunk(full))
    truncated = os.path.join(work, "truncated.wav")
    with open(truncated, "wb") as f:
        f.write(blob[:header + 5000])
    run.add(truncated)
    run.run("errors", "truncated.wav")
    check(data_chunk(run.voice(1)) == blob[header:header + 5000],
          "truncated data: the voice is not the bytes the file holds")


def midi_file(path, program, notes, ticks_per_beat=480, tempo=None):
    """A format 0 file: the program on channel 0, then (note, beats) one after the other."""
    import mido
    track = mido.MidiTrack()
    if tempo:
        track.append(mido.MetaMessage("set_tempo", tempo=tempo))
    track.append(mido.Message("program_change", program=program))
    for note, beats in notes:
        track.append(mido.Message("note_on", note=note, velocity=100))
        track.append(mido.Message("note_off", note=note, velocity=64, time=int(beats * ticks_per_beat)))
    song = mido.MidiFile(type=0, ticks_per_beat=ticks_per_beat)
    song.tracks.append(track)
    song.save(path)
    return path


def mido_length(path):
    import mido
    return mido.MidiFile(path).length


def frames(path):
    with wave.open(path) as w:
        return w.getnframes(), w.getframerate(), w.getnchannels()


def peak_frequency(path, low, high):
    """The strongest frequency between low and high (0.5 Hz steps) of the left channel's
    middle half second."""
    data = samples16(data_chunk(path))
    n, rate, channels = frames(path)
    left = data[0::channels]
    middle = left[len(left) // 2 - rate // 4:len(left) // 2 + rate // 4]
    best = max((goertzel(middle, rate, low + k / 2), low + k / 2) for k in range(int(2 * (high - low)) + 1))
    return best[1]


def rms(path):
    xs = samples16(data_chunk(path))
    return math.sqrt(sum(x * x for x in xs) / len(xs))


def scenario_midi(run, work):
    a440 = midi_file(os.path.join(work, "a440.mid"), 0, [(69, 2)])
    tempo = midi_file(os.path.join(work, "tempo.mid"), 0, [(60, 1), (64, 1), (67, 2)], tempo=400000)
    scale = os.path.join(MIDI_FOLDER, "test-c-major-scale.mid")
    for f in (a440, tempo, scale):
        run.add(f)
    lines = run.run("loops", "100:1:a440.mid", "50:1:a440.mid", "100:1:tempo.mid",
                    "100:1:" + os.path.basename(scale), "100:3:tempo.mid")
    durations = {}
    for l in lines:
        if l.startswith("played "):
            durations.setdefault(l.split()[1], int(l.split()[2][len("duration="):]))
    for n, f in ((1, a440), (3, tempo), (4, scale)):
        length = mido_length(f)
        played = frames(run.voice(n))
        seconds = played[0] / played[1]
        check(abs(seconds - length) <= 0.03,
              "%s: played %.3f s, mido's length %.3f s" % (os.path.basename(f), seconds, length))
        check(abs(durations[os.path.basename(f)] / 1e6 - length) <= 0.03,
              "%s: duration %d us, mido %.3f s" % (os.path.basename(f), durations[os.path.basename(f)], length))
    pitch = peak_frequency(run.voice(1), 420, 460)
    check(abs(pitch - 440) <= 3, "a440.mid sounds at %.1f Hz" % pitch)
    ratio = rms(run.voice(2)) / rms(run.voice(1))
    check(abs(ratio - 0.5) <= 0.02, "level 50: RMS ratio %.3f" % ratio)
    looped = frames(run.voice(5))[0] / 44100
    check(abs(looped - 3 * mido_length(tempo)) <= 0.09,
          "three loops played %.3f s, three lengths are %.3f s" % (looped, 3 * mido_length(tempo)))


def scenario_midi_stop(run, work):
    run.add(midi_file(os.path.join(work, "long.mid"), 0, [(60, 4), (62, 4)]))
    run.run("midi-stop", "long.mid")


def host_wildmidi(work, events, config):
    """The events (milliseconds, status, data1, data2) as a file, rendered by the host's
    WildMIDI with the runtime's patch configuration: 44100 Hz stereo, 16 bits."""
    import mido
    track = mido.MidiTrack()
    track.append(mido.MetaMessage("set_tempo", tempo=500000))
    at = 0
    for ms, status, data1, data2 in events:
        message = mido.Message.from_bytes([status, data1] + ([] if (status & 0xE0) == 0xC0 else [data2]))
        track.append(message.copy(time=ms - at))
        at = ms
    track.append(mido.MetaMessage("end_of_track", time=1500))
    song = mido.MidiFile(type=0, ticks_per_beat=500)  # one tick a millisecond
    song.tracks.append(track)
    path = os.path.join(work, "device-events.mid")
    song.save(path)
    out = os.path.join(work, "device-events.wav")
    subprocess.run(["wildmidi", "-c", config, "-r", "44100", "-o", out, path], check=True,
                   capture_output=True)
    return out


def scenario_midi_device(run, work):
    """device://midi against the host's WildMIDI playing the same events from a file: each
    rim shot found where the file has it (within two periods, placed by the middle one), the
    same sound, the piano note at 440 Hz, the last beat at half the player's level."""
    import numpy as np
    lines = run.run("midi-device")
    events = [tuple(int(x) for x in l.split()[1:]) for l in lines if l.startswith("event ")]
    check(len(events) == 27, "%d events sent" % len(events))
    if failures:
        return
    # The runtime's own patch configuration, from the instance directory.
    config = os.path.join(run.work, "home", "midi-patches.cfg")
    # The channel volume the program set before its first event.
    reference = host_wildmidi(work, [(0, 0xB0, 7, 64)] + events, config)

    def left(path):
        xs = np.frombuffer(data_chunk(path), dtype="<i2").astype(np.float64)
        return xs[0::2]

    got, ref = left(run.voice(1)), left(reference)
    rate = 44100
    hits = [ms for ms, status, _, _ in events if status == 0x99]
    span = int(0.1 * rate)  # a rim shot's first 100 ms

    def best_lag(segment, signal, low, high):
        """Where in signal[low:high] the segment fits best, and the normalised correlation."""
        low, high = max(low, 0), min(high, len(signal) - len(segment))
        windows = np.lib.stride_tricks.sliding_window_view(signal[low:high + len(segment)], len(segment))
        scores = windows @ segment / (np.linalg.norm(windows, axis=1) * np.linalg.norm(segment) + 1e-9)
        best = int(np.argmax(scores))
        return low + best, float(scores[best])

    def at_ms(ms):
        return ms * rate // 1000

    # Both are silent to the first rim shot: the first sound places the device's events.
    if not got.any():
        check(False, "the device's voice is silent")
        return
    offset = int(np.flatnonzero(got)[0]) - int(np.flatnonzero(ref)[0])
    # The rim shots are found by their highs (a second difference): the piano note under
    # beats 4-7 would otherwise steer the match by its phase, which moves with each placement.
    got_highs, ref_highs = np.diff(got, 2), np.diff(ref, 2)
    ratios, lateness = [], []
    for n, ms in enumerate(hits):
        segment = ref[at_ms(ms):at_ms(ms) + span]
        expected = at_ms(ms) + offset
        at, quality = best_lag(ref_highs[at_ms(ms):at_ms(ms) + span], got_highs,
                               expected - rate // 10, expected + rate // 10)
        lateness.append((at - expected) * 1000 / rate)
        check(quality > 0.9, "rim shot %d: correlation %.2f with the file's" % (n, quality))
        ratios.append(np.sqrt(np.mean(got[at:at + span] ** 2)) / np.sqrt(np.mean(segment ** 2)))
    # Placed by the middle one: each within two periods of where the file has it.
    middle = float(np.median(lateness))
    check(all(abs(late - middle) <= 40 for late in lateness),
          "rim shots heard (ms from their places) %s" % ["%.0f" % (late - middle) for late in lateness])
    # Levels of the rim shots alone (beats 4-7 hold the piano, whose place moves within a
    # period), and the last at half the player's level.
    alone = ratios[:4] + ratios[8:11]
    level = float(np.median(alone))
    check(all(abs(r / level - 1) < 0.12 for r in alone), "rim shots' levels %s" % ratios)
    check(abs(ratios[11] / level - 0.5) < 0.05, "level 50: ratio %.3f" % (ratios[11] / level))
    # The piano A4, between the rim shots of beats 5 and 6.
    start = at_ms(hits[5]) + offset + span
    middle = got[start:start + int(0.14 * rate)]
    pitch = max((goertzel(middle, rate, f), f) for f in range(420, 461))[1]
    check(abs(pitch - 440) <= 8, "the piano note sounds at %d Hz" % pitch)


REAL_TIME = ("midi-device", "midi-flood", "midi-pad")


def real_time_load(scenario):
    """The real-time scenarios of device://midi judge the mix by wall-clock time, which a
    runtime that waits for a CPU cannot keep, as a device could not: they hold at up to twice
    as many busy processes as cores (each run alone, RUN_SERIAL). A failure names the load it
    ran at, so that one past that is told from a fault."""
    def load():
        with open("/proc/loadavg") as f:
            return float(f.read().split()[0])
    before = load()

    def report():
        if failures:
            cores = os.cpu_count()
            failures.append("%s ran at load average %.1f to %.1f on %d cores; it holds at up to "
                            "%d" % (scenario, before, load(), cores, 2 * cores))
    return report


def high_tone_beside_device(run, work, scenario):
    """Runs a device://midi scenario beside a 5 s MP3 of a 12 kHz tone (MidiFlood): in the
    mix, the tone sounds in every 50 ms from its start to its end, and that span lasts the
    MP3's length. The mix's left channel."""
    mp3 = os.path.join(work, "high.mp3")
    sox("-n", "-r", "44100", "-c", "2", "-b", "16", mp3 + ".wav", "synth", "5", "sine", "12000", "vol", "0.3")
    subprocess.run(["lame", "--quiet", "-b", "128", mp3 + ".wav", mp3], check=True)
    run.add(mp3)
    run.run(scenario, "high.mp3")
    mix = samples16(data_chunk(os.path.join(run.audio, "mix.wav")))[0::2]
    powers = [goertzel(mix[i:i + WINDOW], 44100, 12000) for i in range(0, len(mix) - WINDOW, WINDOW)]
    loud = max(powers)
    sounding = [n for n, p in enumerate(powers) if p > loud / 20]
    if not sounding:
        check(False, "no 12 kHz tone in the mix")
        return mix
    first, last = sounding[0], sounding[-1]
    gaps = [n for n in range(first, last + 1) if powers[n] <= loud / 20]
    check(not gaps, "the MP3 drops out in the mix at %s s" % [n * WINDOW / 44100 for n in gaps[:10]])
    seconds = (last - first + 1) * WINDOW / 44100
    check(abs(seconds - 5) <= 0.15, "the MP3 sounds for %.2f s in the mix" % seconds)
    return mix


WINDOW = 2205  # 50 ms


def scenario_midi_flood(run, work):
    """512 notes held on device://midi, one after the other, beside an MP3, then the device
    closed: the MP3 plays on in time, and the close returned at once (MidiFlood.run)."""
    high_tone_beside_device(run, work, "midi-flood")


def scenario_midi_pad(run, work):
    """A string pad under a melody of eighth notes on device://midi beside an MP3 for its
    whole length (MidiFlood.pad): the MP3 plays on in time, and the pad sounds in every 50 ms
    from its first note to the close."""
    import numpy as np
    mix = high_tone_beside_device(run, work, "midi-pad")
    # The device's sound without the tone: an 11-sample mean has its null at 12 kHz.
    lows = np.convolve(np.array(mix, dtype=np.float64), np.ones(11) / 11, "same")
    levels = [float(np.sqrt(np.mean(lows[i:i + WINDOW] ** 2))) for i in range(0, len(lows) - WINDOW, WINDOW)]
    sounding = [n for n, level in enumerate(levels) if level > max(levels) / 10]
    if not sounding:
        check(False, "no pad in the mix")
        return
    first, last = sounding[0], sounding[-1]
    typical = float(np.median(levels[first:last + 1]))
    gaps = [n for n in range(first, last + 1) if levels[n] < typical / 10]
    check(not gaps, "the pad drops out %d times: at %s s" % (len(gaps), [n * WINDOW / 44100 for n in gaps[:10]]))


def scenario_sound(run, work):
    run.run("sound")
    seconds = frames(run.voice(1))[0] / 44100
    check(abs(seconds - 1.0) <= 0.03, "Sound(440, 1000) played %.3f s" % seconds)
    pitch = peak_frequency(run.voice(1), 420, 460)
    check(abs(pitch - 440) <= 3, "Sound(440, 1000) sounds at %.1f Hz" % pitch)
    # The ringing tone's quarter-note A of the second octave: note 81 for 952 ms.
    seconds = frames(run.voice(2))[0] / 44100
    check(abs(seconds - 0.952) <= 0.03, "the ringing tone played %.3f s" % seconds)
    pitch = peak_frequency(run.voice(2), 860, 900)
    check(abs(pitch - 880) <= 4, "the ringing tone sounds at %.1f Hz" % pitch)
    pitch = peak_frequency(run.voice(3), 250, 275)
    check(abs(pitch - 261.6) <= 3, "Sound(262, 600) sounds at %.1f Hz (note 60)" % pitch)


def snr_db(reference, got):
    """How far PCM is from a reference: signal to error power, in dB."""
    n = min(len(reference), len(got))
    error = sum((reference[i] - got[i]) ** 2 for i in range(n))
    signal = sum(reference[i] ** 2 for i in range(n))
    return 10 * math.log10(signal / max(error, 1))


def decoded(work, source, tool):
    """The host's own decode of an MP3 (mpg123, gapless) or AMR file (ffmpeg's decoder)."""
    out = os.path.join(work, os.path.basename(source) + ".ref.wav")
    if tool == "mpg123":
        subprocess.run(["mpg123", "-q", "-w", out, source], check=True)
    else:
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", source, out], check=True)
    return out


def scenario_compressed(run, work):
    """MP3 and AMR-NB through their native players: what the sink received against the host's
    own decoders (mpg123 decodes with the same library, but in floating point here and fixed
    point on the device: 50 dB; ffmpeg's AMR decoder is an implementation of its own whose
    output differs from the reference decoder's by about 23 dB: 18 dB), lengths to the frame,
    durations within a sink period (20 ms), each end of media once per loop, in order."""
    stereo = os.path.join(work, "stereo.mp3")
    mono = os.path.join(work, "mono.mp3")
    amr = os.path.join(work, "beep.amr")
    sox("-n", "-r", "44100", "-c", "2", "-b", "16", stereo + ".wav", "synth", "1.5", "sine", "440", "sine", "660")
    subprocess.run(["lame", "--quiet", "-b", "128", stereo + ".wav", stereo], check=True)
    sox("-n", "-r", "22050", "-c", "1", "-b", "16", mono + ".wav", "synth", "0.8", "sine", "300")
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", mono + ".wav", mono], check=True)
    sox("-n", "-r", "8000", "-c", "1", "-b", "16", amr + ".wav", "synth", "1.2", "sine", "500")
    sox(amr + ".wav", "-t", "amr-nb", "-C", "7", amr)
    for f in (stereo, mono, amr):
        run.add(f)
    # The same files reached by locators, through the file connection.
    shutil.copy(mono, os.path.join(run.root, "tick.mp3"))
    shutil.copy(amr, os.path.join(run.root, "drum.amr"))
    # The last MP3 is started three times, each once the last has ended (a start after the
    # end plays the file again, though MPEG audio's players cannot seek).
    lines = run.run("loops", "100:1:stereo.mp3", "100:1:mono.mp3", "100:1:beep.amr",
                    "50:1:stereo.mp3", "100:2:file:////tick.mp3", "100:1:file:////drum.amr",
                    "100:1x3:mono.mp3")
    played = [l.split() for l in lines if l.startswith("played ")]
    check(len(played) == 7, "not every file played: %s" % played)
    references = {stereo: decoded(work, stereo, "mpg123"), mono: decoded(work, mono, "mpg123"),
                  amr: decoded(work, amr, "ffmpeg")}
    cases = [(1, stereo, 1, 50), (2, mono, 1, 50), (3, amr, 1, 18), (5, mono, 2, 50), (6, amr, 1, 18),
             (7, mono, 3, 50)]
    for voice, source, loops, least in cases:
        name = os.path.basename(source)
        reference = samples16(data_chunk(references[source]))
        got = samples16(data_chunk(run.voice(voice)))
        check(frames(run.voice(voice))[1:] == frames(references[source])[1:],
              "%s: format %s, reference %s" % (name, frames(run.voice(voice)), frames(references[source])))
        check(len(got) == loops * len(reference),
              "voice %d (%s): %d samples, reference %d x %d" % (voice, name, len(got), loops, len(reference)))
        quality = snr_db(reference, got[-len(reference):])
        check(quality >= least, "voice %d (%s): %.1f dB from the reference" % (voice, name, quality))
    for (voice, source, loops, _), line in zip([cases[0], cases[1], cases[2], (4, stereo, 1, 0), cases[3],
                                               cases[4], cases[5]], played):
        duration = int(line[2][len("duration="):])
        elapsed = int(line[3][len("elapsed="):])
        events = line[4][len("events="):].replace("volumeChanged,", "")
        seconds = soxi_seconds(references[source])
        check(abs(duration / 1e6 - seconds) <= 0.02,
              "%s: duration %d us, reference %.3f s" % (line[1], duration, seconds))
        check(elapsed >= loops * seconds * 1000 - 40, "%s: ended after %d ms" % (line[1], elapsed))
        check(events == ",".join(["started", "endOfMedia"] * loops), "%s: events %s" % (line[1], events))
    ratio = rms(run.voice(4)) / rms(run.voice(1))
    check(abs(ratio - 0.5) <= 0.02, "level 50: RMS ratio %.3f" % ratio)



def id3v2_tag(frames):
    """An ID3v2.3 tag of that many user text frames (TXXX), each with a description and value
    of its own."""
    body = bytearray()
    for i in range(frames):
        payload = b"\x00" + ("note %d" % i).encode() + b"\x00" + ("value %d" % i).encode()
        body += b"TXXX" + struct.pack(">I", len(payload)) + b"\x00\x00" + payload
    size = len(body)
    syncsafe = bytes((size >> shift) & 0x7f for shift in (21, 14, 7, 0))
    return b"ID3\x03\x00\x00" + syncsafe + bytes(body)


def scenario_id3(run, work):
    """An MP3 behind an ID3v2 tag of 16 000 TXXX frames realizes and plays beside a ticking class
    thread that never stops for as long as a second (the tag is passed over by its size), and
    sounds as the file without the tag."""
    plain = os.path.join(work, "plain.mp3")
    sox("-n", "-r", "22050", "-c", "1", "-b", "16", plain + ".wav", "synth", "0.8", "sine", "300")
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", plain + ".wav", plain], check=True)
    tagged = os.path.join(work, "tagged.mp3")
    with open(plain, "rb") as f, open(tagged, "wb") as out:
        out.write(id3v2_tag(16000) + f.read())
    run.add(tagged)
    lines = run.run("ticking", "100:1:tagged.mp3")
    check(any(l.startswith("played tagged.mp3") for l in lines), "the tagged file did not play")
    reference = samples16(data_chunk(decoded(work, plain, "mpg123")))
    got = samples16(data_chunk(run.voice(1)))
    check(len(got) == len(reference), "tagged.mp3: %d samples, the plain file %d" % (len(got), len(reference)))
    quality = snr_db(reference, got)
    check(quality >= 50, "tagged.mp3: %.1f dB from the plain file's decoding" % quality)


class HostileMediaServer(socketserver.ThreadingTCPServer):
    """HTTP on loopback that serves an MP3 falsely: /claims-100m.mp3 and /claims-max.mp3 announce
    100 MB and 2^31 - 1 bytes, /longer.mp3 a thousand bytes more than it sends, /endless.mp3
    sends MPEG frames for ever, /drip.mp3 a byte every 200 ms, and /silent.mp3 never
    answers."""
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, mp3):
        self.mp3 = mp3
        self.done = threading.Event()
        super().__init__(("127.0.0.1", 0), HostileMediaHandler)


class HostileMediaHandler(socketserver.StreamRequestHandler):
    def handle(self):
        path = self.rfile.readline().split(b" ")[1].decode()
        while self.rfile.readline() not in (b"\r\n", b"\n", b""):
            pass
        if path == "/silent.mp3":
            self.server.done.wait()
            return
        mp3 = self.server.mp3
        length = {"/claims-100m.mp3": 100000000, "/claims-max.mp3": 2 ** 31 - 1,
                  "/longer.mp3": len(mp3) + 1000}.get(path)
        head = "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nConnection: close\r\n"
        if length is not None:
            head += "Content-Length: %d\r\n" % length
        try:
            self.wfile.write((head + "\r\n").encode())
            if length is not None:
                self.wfile.write(mp3)
            elif path == "/endless.mp3":
                while not self.server.done.is_set():
                    self.wfile.write(mp3)
            else:
                for byte in mp3:
                    if self.server.done.wait(0.2):
                        break
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
        except OSError:
            pass


def scenario_http(run, work):
    """MP3 over HTTP that lies or stalls (HttpMedia): a MediaException where the length lies or
    the body never ends, never an error or a runtime exception; a realize blocked on a dripping
    body ends at once with deallocate and with close from another thread; a server that never
    answers ends createPlayer within the silence limit (3 s here)."""
    mp3 = os.path.join(work, "plain.mp3")
    sox("-n", "-r", "22050", "-c", "1", "-b", "16", mp3 + ".wav", "synth", "0.5", "sine", "300")
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", mp3 + ".wav", mp3], check=True)
    with open(mp3, "rb") as f:
        server = HostileMediaServer(f.read())
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        lines = run.run("http", "http://127.0.0.1:%d" % server.server_address[1],
                        options=("-Dcom.vorx.net.timeout=3",), timeout=180)
    finally:
        server.done.set()
        server.shutdown()
    for name in ("claims-100m", "claims-max", "longer", "endless"):
        check(any(l.startswith(name + ": MediaException") for l in lines), "%s: no MediaException" % name)


def scenario_long_mp3(run, work):
    """An MP3 of 18.4 minutes (46 000 silent frames of 24 bytes: MPEG-2 layer III, 24 kHz mono at
    8 kbit/s; 1.1 MB, which the player's read buffer holds without growing past a quarter of the
    heap), realized three times beside a class thread ticking every 10 ms, has the duration of
    its frames, and the ticking goes on while its frames are scanned: in the best of the three,
    the longest gap between ticks is under half the realize (when the scan ran on the VM thread,
    the gap was the whole realize). Against the realize's own time, not a fixed bound, since
    load stretches both."""
    frames = 46000
    frame = b"\xff\xf3\x14\xc0" + bytes(20)
    path = os.path.join(work, "long.mp3")
    with open(path, "wb") as f:
        f.write(frame * frames)
    run.add(path)
    lines = run.run("realize-ticking", "long.mp3", "3", str(len(frame) * frames))
    realized = [re.match(r"realized long.mp3 in (\d+) ms, longest tick gap (\d+) ms, duration=(-?\d+)$", l)
                for l in lines]
    realized = [(int(m.group(1)), int(m.group(2)), int(m.group(3))) for m in realized if m]
    check(len(realized) == 3, "three realizes expected: %s" % lines)
    for took, gap, duration in realized:
        check(duration == frames * 576 * 1000000 // 24000, "duration %d" % duration)
    check(any(2 * gap < took for took, gap, _ in realized),
          "the ticker stopped for most of each realize (ms taken, longest gap): %s"
          % [(took, gap) for took, gap, _ in realized])


def scenario_dropped(run, work):
    """5000 players of a 32 KB WAV made and dropped unclosed (created, realized or prefetched
    in turn), then 40 started and dropped while they play (Dropped.run): the free heap stays
    flat, the started ones play to their ends (more than the thread table holds: their
    workers end), and a last player plays its file whole. Before, each dropped player kept its
    data, native player and voice file for good: the heap fell 12 KB a player and the last
    player had no voice file left to write."""
    wav = made(work, "effect.wav", ["-r", "11025", "-c", "1", "-b", "16"], ["16384s", "sine", "440"])
    run.add(wav)
    run.run("dropped", "effect.wav", str(os.path.getsize(wav)), "5000", "40", timeout=600)
    voices = sorted(int(f[len("voice-"):-len(".wav")]) for f in os.listdir(run.audio) if f.startswith("voice-"))
    check(voices and data_chunk(run.voice(voices[-1])) == data_chunk(wav),
          "the last player's voice is not the file (voices %s)" % voices[-3:])


def scenario_suite_streams(run, work):
    """A suite's stream that blocks in read and ignores close: deallocate and close from another
    thread return while it blocks, and the realize ends with MediaException when the read
    returns; a stream that answers more bytes than asked for fails realize with a
    MediaException naming that (SuiteStreams.run)."""
    wav = made(work, "one.wav", ["-r", "11025", "-c", "1", "-b", "16"], ["0.5", "sine", "440"])
    run.add(wav)
    run.run("suite-streams", "one.wav", str(os.path.getsize(wav)))


# What realizing each file of the public test set gives: "ok" with its metadata, or the
# exception's text (MediaException for every damaged file, as realize declares). Chunks other
# than tracks are passed over, and a track longer than the file fails as truncated.
MIDI_SET = {
    "test-2-tracks-type-0.mid": "MediaException: Media format Error: too many tracks MIDI format 0",
    "test-not-a-midi-file.mid": "MediaException: Media format Error: expected MIDI header",
    "test-empty-file.mid": "MediaException: Media format Error: unexpected end of data",
    "test-corrupt-file-missing-byte.mid": "MediaException: Media format Error: truncated MIDI track",
    "test-non-midi-track.mid": "ok",
    "test-vlq-4-byte.mid": "ok",
    # Meta and system-exclusive events cancel running status: a data byte after them is read
    # as another event of their kind, so these files fail.
    "test-running-status-metaevent.mid": "MediaException: Media format Error: truncated midi meta data",
    "test-running-status-sysex.mid": "MediaException: Media format Error: expected sysex event data",
}


def scenario_midi_parser(run, work):
    folder = MIDI_FOLDER
    names = sorted(f for f in os.listdir(folder) if f.endswith(".mid"))
    for name in names:
        run.add(os.path.join(folder, name))
    # Hostile files: a track length that lies, running status without end.
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96)
    hostile = {
        "lying-length.mid": header + b"MTrk" + struct.pack(">I", 0x7FFFFFF0) + b"\x00\x90\x3c\x40",
        "endless-status.mid": header + b"MTrk" + struct.pack(">I", 3999) + b"\x00\x90"
        + b"\x3c\x40\x00" * 1332 + b"\x3c",
    }
    for name, blob in hostile.items():
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(blob)
        run.add(path)
    listing = os.path.join(work, "files.txt")
    with open(listing, "w") as f:
        f.write("".join(name + "\n" for name in [*names, *hostile]))
    run.add(listing)
    lines = run.run("midi-parser")
    results = {}
    for l in lines:
        if l.startswith("midi "):
            name, rest = l[5:].split(" ", 1)
            results[name] = rest
    check(len(results) == len(names) + len(hostile), "not every file answered")
    for name, expected in MIDI_SET.items():
        got = results.get(name, "")
        check(got.startswith(expected) if expected == "ok" else got.endswith(expected),
              "%s: %s, expected %s" % (name, got, expected))
    karaoke = results.get("test-karaoke-kar.mid", "")
    check(karaoke.startswith("ok") and "title=@TMary Was A Little Lame" in karaoke,
          "karaoke title: " + karaoke)
    check(results.get("lying-length.mid", "").endswith("truncated MIDI track"),
          "lying length: " + results.get("lying-length.mid", ""))
    check(results.get("endless-status.mid", "").endswith("expected MIDI event"),
          "endless running status: " + results.get("endless-status.mid", ""))


def main():
    split = sys.argv.index("--")
    emulator = sys.argv[1:split]
    runtime, jar, scenario = sys.argv[split + 1:split + 4]
    work = tempfile.mkdtemp(prefix="media-")
    try:
        run = Run(emulator, runtime, jar, work)
        report = real_time_load(scenario) if scenario in REAL_TIME else None
        globals()["scenario_" + scenario.replace("-", "_")](run, work)
        if report:
            report()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL", f)
    print("PASS" if not failures else "FAIL %d" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
