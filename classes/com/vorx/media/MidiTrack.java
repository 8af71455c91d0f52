package com.vorx.media;

/** One track of a MIDI file, walked event by event for its text meta events. */
final class MidiTrack {
    static final int START = -2;
    static final int ENDED = -1;
    static final int AFTER_TEMPO = -3;
    static final int AFTER_TIME_SIGNATURE = -4;

    private final byte[] bytes;
    private final int length;
    private int index;
    private int status = START;
    private int tick;
    private final int number;
    private final MidiFileParser parser;

    MidiTrack(byte[] bytes, int number, MidiFileParser parser) {
        this.bytes = bytes;
        this.length = bytes.length;
        this.number = number;
        this.parser = parser;
    }

    boolean isFinished() {
        return status == ENDED || length - index < 2;
    }

    int readVarLength() {
        int value = 0;
        for (int i = 0; i < 4; i++) {
            if (index >= length) {
                return value;
            }
            int b = bytes[index++] & 0xff;
            value = (value << 7) | (b & 0x7f);
            if ((b & 0x80) == 0) {
                return value;
            }
        }
        throw MediaParser.formatError("malformed multibyte value");
    }

    /** Walks to the next metadata entry (true, delivered) or the end of the track (false). */
    boolean nextEvent() {
        if (status == ENDED) {
            return false;
        }
        while (true) {
            if (index >= length) {
                throw MediaParser.formatError("expected MIDI event");
            }
            tick += readVarLength();
            if (index >= length) {
                throw MediaParser.formatError("expected MIDI event");
            }
            int b = bytes[index] & 0xff;
            if (b >= 0x80) {
                status = b;
                index++;
            }
            if (index >= length) {
                throw MediaParser.formatError("expected MIDI event");
            }
            if (status == 0xf0 || status == 0xf7) {
                int size = readVarLength();
                if (length - index < size) {
                    throw MediaParser.formatError("expected sysex event data");
                }
                index += size;
            } else if (status == 0xff) {
                int type = bytes[index++] & 0xff;
                int size = readVarLength();
                if (length - index < size) {
                    throw MediaParser.formatError("truncated midi meta data");
                }
                if (type == 0x2f) {
                    status = ENDED;
                    return false;
                }
                if (type == 0x51) {
                    status = AFTER_TEMPO;
                    if (size != 3) {
                        throw MediaParser.formatError("bad tempo event");
                    }
                } else if (type == 0x58) {
                    status = AFTER_TIME_SIGNATURE;
                    if (size != 4) {
                        throw MediaParser.formatError("bad time signature event");
                    }
                }
                if (textEntry(type, size)) {
                    return true;
                }
            } else {
                index += (status >= 0xc0 && status <= 0xdf) ? 1 : 2;
                if (index > length) {
                    index = length;
                }
            }
        }
    }

    private boolean textEntry(int type, int size) {
        String text = new String(bytes, index, size);
        index += size;
        String n = Integer.toString(number);
        switch (type) {
            case 0:
                if (tick > 0) {
                    throw MediaParser.formatError("sequence number after time zero");
                }
                return false;
            case 1:
                return karaoke(text);
            case 2:
                parser.deliver(new MetaDataEntry(MetaDataEntry.COPYRIGHT, null, text));
                return true;
            case 3:
                parser.deliver(new MetaDataEntry(MetaDataEntry.OTHER, "track" + n, text));
                return true;
            case 4:
                parser.deliver(new MetaDataEntry(MetaDataEntry.OTHER, "instrument" + n, text));
                return true;
            case 5:
                parser.addLyric(text);
                return false;
            case 8:
                parser.deliver(new MetaDataEntry(MetaDataEntry.OTHER, "patch" + n, text));
                return true;
            case 9:
                parser.deliver(new MetaDataEntry(MetaDataEntry.OTHER, "device" + n, text));
                return true;
            default:
                return false;
        }
    }

    private boolean karaoke(String text) {
        if (text.length() < 2 || text.charAt(0) != '@') {
            return false;
        }
        char c = text.charAt(1);
        if (c == 'T') {
            int count = parser.titleCount;
            parser.titleCount = count + 1;
            if (count == 1) {
                parser.deliver(new MetaDataEntry(MetaDataEntry.TITLE, null, text));
            } else {
                parser.deliver(new MetaDataEntry(MetaDataEntry.OTHER, "title" + (count + 1), text));
            }
            return true;
        }
        if (c == 'L') {
            parser.deliver(new MetaDataEntry(MetaDataEntry.OTHER, "language", text));
            return true;
        }
        char upper = Character.toUpperCase(c);
        if (upper >= 'A' && upper <= 'Z') {
            parser.deliver(new MetaDataEntry(MetaDataEntry.OTHER, "@" + upper, text));
            return true;
        }
        return false;
    }
}
