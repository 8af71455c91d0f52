"""The PCM of tone sequences, modelled on their own from the format's description: the
sequence walked note by note (blocks, repeats, volume), each note a triangle wave of its
period at 11 samples per millisecond with a rising start and a fading end, 16-bit
little-endian, in integer arithmetic."""
import math
import struct

VERSION, TEMPO, RESOLUTION, BLOCK_START, BLOCK_END, PLAY_BLOCK, SET_VOLUME, REPEAT = range(-2, -10, -1)
SILENCE = -1


def period(note):
    """The note's period at 11025 Hz in 1/2048 samples, rounded down."""
    return int(11025 * 2048 / (440 * 2 ** ((note - 69) / 12)))


def signed(b):
    return b - 256 if b > 127 else b


def notes(sequence):
    """(note, milliseconds, volume) of each note or rest as the sequence plays them."""
    s = [signed(b) for b in sequence]
    i = 2
    tempo, resolution = 120, 64
    if i < len(s) and s[i] == TEMPO:
        tempo = s[i + 1] * 4
        i += 2
    if i < len(s) and s[i] == RESOLUTION:
        resolution = s[i + 1]
        i += 2
    product = tempo * resolution
    blocks = {}
    j = i
    while j < len(s):  # where each block's events start
        if s[j] == BLOCK_START:
            blocks[s[j + 1]] = j + 2
        j += 2
    out = []
    volume, repeat = 80, 1
    returns = []
    while i < len(s):
        command, value = s[i], s[i + 1]
        i += 2
        if command == REPEAT:
            repeat = value
        elif command == SET_VOLUME:
            volume = value
        elif command == PLAY_BLOCK:
            returns.append(i)
            i = blocks[value]
        elif command == BLOCK_END:
            if returns:
                i = returns.pop()
        elif command == BLOCK_START:
            while not (s[i] == BLOCK_END and s[i + 1] == value):
                i += 2
            i += 2
        elif command >= SILENCE:
            out.append((command, value * repeat * 240000 // product, volume))
            repeat = 1
    return out


def play_tone(note, millis):
    """The one-note sequence of Manager.playTone."""
    units = (millis * 7680 + 239999) // 240000
    if units >= 128:
        r = (units >> 7) + 1
        return bytes([VERSION & 0xff, 1, REPEAT & 0xff, r, note, units // r])
    return bytes([VERSION & 0xff, 1, note, units])


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def render(sequence):
    samples = []
    for note, millis, volume in notes(sequence):
        n = 11 * millis
        if note < 0 or volume == 0:
            samples.extend([0] * n)
            continue
        peak = (volume * 0x1000000 // 100) * 8
        attack = 0x50000 // n if n else 0
        release = 0x20000 // n if n else 0
        release_start = 3 * n // 4
        slope = (volume << 40) // (period(note) * 100)
        phase, up, envelope = 0, True, 0
        for k in range(n):
            if up:
                phase += slope
                if phase > peak:
                    phase, up = 2 * peak - phase, False
            else:
                phase -= slope
                if phase < -peak:
                    phase, up = -2 * peak - phase, True
            if k < release_start:
                envelope = min(envelope + attack, 0x8000)
            else:
                envelope = max(envelope - release, 0)
            level = phase >> 12
            value = level if envelope > 0x7fff else (envelope * level) >> 15
            if value > 0xffff:
                value = 0xffff
            elif value < -0x10000:
                value = 0
            samples.append(value & 0xffff)
    return b"".join(struct.pack("<H", v) for v in samples)
