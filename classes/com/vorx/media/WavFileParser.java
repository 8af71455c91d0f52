package com.vorx.media;

import java.io.IOException;

/**
 * RIFF WAVE files: the format and data chunks, LIST/INFO texts as metadata, the duration, a
 * seek by time and reads bounded by the data chunk. Only linear PCM of 8 or 16 bits in one
 * or two channels is accepted. Set up as synthetic, it carries rendered tone sequences.
 */
public final class WavFileParser extends MediaParser implements MetaDataSource {
    private static final int PCM = 1;
    private static final int EXTENSIBLE = 0xfffe;

    int channels;
    int sampleRate;
    int byteRate;
    int blockSize;
    int bitsPerSample;
    int dataOffset;
    int dataLength;
    /** What is left of the RIFF chunk; -1 when its length is unknown (a streaming writer's). */
    private long riffRemaining;
    private int infoRemaining;
    private boolean formatSeen;
    private boolean dataSeen;
    private final boolean synthetic;
    private CoreBasicPlayer player;

    public WavFileParser(boolean synthetic) {
        this.synthetic = synthetic;
        contentType = "audio/x-wav";
    }

    /** A synthetic parser over rendered 16-bit mono samples at 11025 Hz. */
    static WavFileParser synthetic(MediaInput samples, long millis) {
        WavFileParser parser = new WavFileParser(true);
        parser.open(samples, "audio/x-wav");
        parser.channels = 1;
        parser.sampleRate = 11025;
        parser.bitsPerSample = 16;
        parser.blockSize = 2;
        parser.byteRate = 22050;
        parser.dataOffset = 0;
        parser.dataLength = (int) (11025L * millis * 2 / 1000);
        parser.formatSeen = true;
        parser.dataSeen = true;
        return parser;
    }

    public int getChannels() {
        return channels;
    }

    public int getSampleRate() {
        return sampleRate;
    }

    public int getBitsPerSample() {
        return bitsPerSample;
    }

    public int getBlockSize() {
        return blockSize;
    }

    public void setPlayer(CoreBasicPlayer player) {
        if (synthetic) {
            return;
        }
        infoRemaining = 0;
        this.player = player;
    }

    public void beginMetaData() throws IOException {
        if (synthetic) {
            return;
        }
        formatSeen = false;
        ensureHeader();
    }

    public boolean nextMetaData() throws IOException {
        if (synthetic) {
            return false;
        }
        if (nextInfoEntry()) {
            return true;
        }
        if (position == dataOffset && dataSeen) {
            int padded = padded(dataLength);
            seekWindow(dataOffset + padded);
            riffRemaining -= padded;
        }
        if (readChunks(true)) {
            return nextInfoEntry();
        }
        return false;
    }

    public void endMetaData() throws IOException {
        finishCopy();
    }

    public void ensureHeader() throws IOException {
        if (!formatSeen || !dataSeen) {
            readHeader();
        }
        if (!formatSeen || !dataSeen) {
            throw formatError("no wav format and/or data in wav file");
        }
    }

    /** Milliseconds of audio in the data chunk. */
    public int getDuration() throws IOException {
        ensureHeader();
        long frames = dataLength / blockSize;
        return (int) (frames * 1000 / sampleRate);
    }

    public int getDataLength() throws IOException {
        ensureHeader();
        return dataLength;
    }

    public int seekToTime(int millis) throws IOException {
        ensureHeader();
        long offset = (long) byteRate * millis / 1000;
        offset -= offset % blockSize;
        seek((int) (dataOffset + offset));
        return millis;
    }

    /** Reads PCM bytes, never beyond the data chunk; -1 at its end. */
    public int readData(byte[] buffer, int offset, int length) throws IOException {
        long left = (long) dataOffset + dataLength - position;
        int limited = (int) Math.min(length, left);
        int answer = limited > 0 ? read(buffer, offset, limited) : -1;
        if (answer <= 0 && riffRemaining > 0 && !synthetic) {
            int padded = padded(dataLength);
            try {
                seekWindow(dataOffset + padded);
                riffRemaining -= padded;
                readChunks(false);
            } catch (IllegalArgumentException e) {
                // what follows the data is damaged: the audio stays good
            } catch (IOException e) {
                // likewise
            }
            riffRemaining = 0;
        }
        return answer;
    }

    private int padded(int size) {
        return (size & 1) != 0 && (riffRemaining < 0 || size < riffRemaining) ? size + 1 : size;
    }

    private void readHeader() throws IOException {
        seekWindow(0);
        formatSeen = false;
        dataSeen = false;
        riffRemaining = 0;
        try {
            if (!readChars().equals("RIFF")) {
                throw formatError("expected RIFF header");
            }
            riffRemaining = readInt(false) & 0xffffffffL;
            if (riffRemaining == 0 || riffRemaining == 0xffffffffL) {
                riffRemaining = -1;
            }
            if (!readChars().equals("WAVE")) {
                throw formatError("expected WAVE header");
            }
            if (riffRemaining > 0) {
                riffRemaining -= 4;
            }
            readChunks(false);
        } catch (StreamFault e) {
            throw new IllegalArgumentException(e.getMessage());
        } catch (IOException e) {
            throw formatError("unexpected end of data");
        }
    }

    // Chunks until the data chunk (or, when stopping at INFO lists, the next INFO list: true).
    private boolean readChunks(boolean stopAtInfo) throws IOException {
        while (riffRemaining >= 8 || riffRemaining < 0) {
            if (riffRemaining < 0 && !ensure(8)) {
                return false;
            }
            String id = readChars();
            int size = readInt(false);
            if (riffRemaining > 0) {
                riffRemaining -= 8;
            }
            long unsigned = size & 0xffffffffL;
            long padded = (unsigned & 1) != 0 && (riffRemaining < 0 || unsigned < riffRemaining)
                    ? unsigned + 1 : unsigned;
            if (riffRemaining >= 0 && padded > riffRemaining) {
                throw formatError("chunk extends past file end");
            }
            if (id.equals("LIST")) {
                String type = readChars();
                if (type.equals("INFO")) {
                    infoRemaining = (int) padded - 4;
                    consumed(padded);
                    if (stopAtInfo) {
                        return true;
                    }
                    if (player == null) {
                        skipOrFail(infoRemaining, padded, "LIST");
                        infoRemaining = 0;
                    } else {
                        while (nextInfoEntry()) {
                        }
                    }
                } else {
                    skipOrFail(padded - 4, padded, "LIST");
                    consumed(padded);
                }
            } else if (id.equals("fmt ")) {
                if (formatSeen) {
                    throw formatError("only one format chunk allowed");
                }
                if (padded < 16) {
                    throw formatError("malformed format chunk");
                }
                int tag = readShort(false);
                channels = readShort(false);
                sampleRate = readInt(false);
                byteRate = readInt(false);
                blockSize = readShort(false);
                bitsPerSample = readShort(false);
                if (tag == EXTENSIBLE && padded >= 40) {
                    readShort(false);
                    readShort(false);
                    readInt(false);
                    tag = readShort(false);
                    skipOrFail(padded - 26, padded, id);
                } else {
                    skipOrFail(padded - 16, padded, id);
                }
                checkFormat(tag);
                formatSeen = true;
                consumed(padded);
            } else if (id.equals("data")) {
                if (!formatSeen) {
                    throw formatError("no format chunk before the data chunk");
                }
                if (dataSeen) {
                    throw formatError("only one data chunk allowed");
                }
                dataOffset = position;
                if (riffRemaining < 0 && (unsigned == 0 || unsigned == 0xffffffffL)) {
                    // a streaming writer's unknown size: the data runs to the end
                    unsigned = length > 0 ? length - position : 0x7fffffffL;
                }
                dataLength = (int) Math.min(unsigned, 0x7fffffffL - position);
                dataSeen = true;
                return false;
            } else {
                skipOrFail(padded, padded, id);
                consumed(padded);
            }
        }
        return false;
    }

    private void consumed(long padded) {
        if (riffRemaining > 0) {
            riffRemaining -= padded;
        }
    }

    private void skipOrFail(long count, long padded, String id) throws IOException {
        if (count > 0 && !skip((int) Math.min(count, 0x7fffffffL))) {
            throw formatError("expected " + padded + " bytes in " + id + " chunk");
        }
    }

    private void checkFormat(int tag) {
        if (tag != PCM) {
            throw formatError("unsupported wav format " + tag);
        }
        if (channels < 1 || channels > 2 || (bitsPerSample != 8 && bitsPerSample != 16)
                || sampleRate <= 0 || blockSize != channels * bitsPerSample / 8) {
            throw formatError("unsupported wav format " + channels + " channels, "
                    + bitsPerSample + " bits, " + sampleRate + " Hz");
        }
        byteRate = sampleRate * blockSize;
    }

    private boolean nextInfoEntry() throws IOException {
        while (infoRemaining >= 8) {
            if (!ensure(4)) {
                throw formatError("truncated file in metadata");
            }
            if (peekByte() != 0) {
                break;
            }
            skip(1);
            infoRemaining--;
        }
        if (infoRemaining < 8) {
            if (infoRemaining > 0) {
                skip(infoRemaining);
            }
            infoRemaining = 0;
            return false;
        }
        String id = readChars();
        int size = readInt(false);
        infoRemaining -= 8;
        if (size < 0 || !ensure(size)) {
            throw formatError("expected " + size + " characters of metadata");
        }
        infoRemaining -= size;
        String value = windowText(size, "ISO8859_1");
        skip(size);
        if ((size & 1) != 0 && infoRemaining > 0) {
            if (!skip(1)) {
                throw formatError("expected 1 characters of alignment after metadata");
            }
            infoRemaining--;
        }
        int kind = MetaDataEntry.OTHER;
        if (id.equals("IART")) {
            kind = MetaDataEntry.AUTHOR;
        } else if (id.equals("ICRD")) {
            kind = MetaDataEntry.DATE;
        } else if (id.equals("ICOP")) {
            kind = MetaDataEntry.COPYRIGHT;
        } else if (id.equals("INAM")) {
            kind = MetaDataEntry.TITLE;
        }
        if (player != null) {
            player.addMetaDataEntry(new MetaDataEntry(kind, id, value));
        }
        return true;
    }
}
