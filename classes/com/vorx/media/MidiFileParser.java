package com.vorx.media;

import java.io.IOException;

/**
 * Standard MIDI Files, read as far as the header check and the text meta events need; the
 * native player plays the whole file. Chunks other than tracks are passed over.
 */
public final class MidiFileParser extends MediaParser implements MetaDataSource {
    int tracksRemaining;
    int tracksRead;
    int format;
    int division;
    StringBuffer lyrics;
    int titleCount;
    private boolean lyricsDelivered;
    private CoreBasicPlayer player;
    private MidiTrack track;

    public MidiFileParser() {
        contentType = "audio/midi";
    }

    public void setPlayer(CoreBasicPlayer player) {
        lyrics = null;
        titleCount = 1;
        this.player = player;
    }

    public void beginMetaData() throws IOException {
        readHeader();
    }

    public void endMetaData() throws IOException {
        finishCopy();
    }

    void readHeader() throws IOException {
        track = null;
        lyricsDelivered = false;
        try {
            seekWindow(0);
            if (!readChars().equals("MThd")) {
                throw formatError("expected MIDI header");
            }
            if (readInt(true) != 6) {
                throw formatError("malformed MIDI header");
            }
            format = readShort(true);
            if (format > 2) {
                throw formatError("bad MIDI format " + format);
            }
            tracksRemaining = readShort(true);
            tracksRead = 0;
            if (format == 0 && tracksRemaining != 1) {
                throw formatError("too many tracks MIDI format 0");
            }
            division = readShort(true);
        } catch (StreamFault e) {
            throw new IllegalArgumentException(e.getMessage());
        } catch (IOException e) {
            throw formatError("unexpected end of data");
        }
    }

    /** The next track chunk, whole; other chunks before it are passed over. */
    MidiTrack nextTrack() throws IOException {
        seekWindow(position);
        while (true) {
            String id = readChars();
            long size = readInt(true) & 0xffffffffL;
            if (id.equals("MTrk")) {
                tracksRead++;
                return new MidiTrack(readTrackBytes(size), tracksRead, this);
            }
            if (!isChunkId(id)) {
                throw formatError("expected MIDI track, got '" + id + "'");
            }
            if (!skip((int) Math.min(size, 0x7fffffffL)) || size > 0x7fffffffL) {
                throw formatError("truncated MIDI chunk");
            }
        }
    }

    private static boolean isChunkId(String id) {
        for (int i = 0; i < 4; i++) {
            char c = id.charAt(i);
            if (c < 0x20 || c > 0x7e) {
                return false;
            }
        }
        return true;
    }

    // The track's bytes, read in pieces so that a length the file does not hold fails
    // without reserving it first.
    private byte[] readTrackBytes(long size) throws IOException {
        int known = length > 0 ? length - position : -1;
        if (size > 0x7fffffffL || (known >= 0 && size > known)) {
            throw formatError("truncated MIDI track");
        }
        int total = (int) size;
        byte[] bytes = new byte[Math.min(total, 4096)];
        int count = 0;
        while (count < total) {
            if (count == bytes.length) {
                byte[] grown = new byte[(int) Math.min((long) total, 2L * bytes.length)];
                System.arraycopy(bytes, 0, grown, 0, count);
                bytes = grown;
            }
            int n = read(bytes, count, bytes.length - count);
            if (n < 0) {
                throw formatError("truncated MIDI track");
            }
            count += n;
        }
        return bytes;
    }

    public boolean nextMetaData() throws IOException {
        while (true) {
            while (track != null && !track.isFinished()) {
                if (track.nextEvent()) {
                    return true;
                }
            }
            track = null;
            if (tracksRemaining <= 0) {
                break;
            }
            tracksRemaining--;
            track = nextTrack();
        }
        if (lyrics != null && !lyricsDelivered) {
            deliver(new MetaDataEntry(MetaDataEntry.OTHER, "lyrics", lyrics.toString()));
            lyrics = null;
            lyricsDelivered = true;
            return true;
        }
        return false;
    }

    void deliver(MetaDataEntry entry) {
        if (player != null) {
            player.addMetaDataEntry(entry);
        }
    }

    void addLyric(String text) {
        if (lyrics == null) {
            lyrics = new StringBuffer();
        }
        lyrics.append(text);
    }
}
