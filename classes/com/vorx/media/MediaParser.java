package com.vorx.media;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

/**
 * The base of the media parsers: reads media data from a stream, a MediaInput or a byte
 * array through a look-ahead window. While buffered (the default), everything read from a
 * stream is recorded, and when the stream ends the record becomes the whole data in memory,
 * from which later reads, seeks and rewinds are served.
 */
public class MediaParser {
    static final int WINDOW = 1024;

    protected String contentType;
    private InputStream stream;
    private MediaInput input;
    /** The whole data, once it is in memory. */
    private byte[] data;
    protected int length = -1;
    /** The offset of the next byte to read. */
    protected int position;
    protected boolean endOfData;
    private byte[] window;
    private int windowBase;
    private int windowFill;
    private int windowRead;
    private ByteArrayOutputStream copy;
    private boolean buffered = true;

    public final String getContentType() {
        return contentType;
    }

    public final void setContentType(String type) {
        contentType = type;
    }

    public void open(InputStream in, String type, int totalLength) {
        if (in == null) {
            throw new IllegalArgumentException("stream: null");
        }
        checkType(type);
        if (totalLength == -1 && in.getClass().getName().equals("java.io.ByteArrayInputStream")) {
            try {
                totalLength = in.available();
            } catch (IOException e) {
                totalLength = -1;
            }
        }
        start();
        stream = in;
        length = totalLength;
        copy = buffered ? new ByteArrayOutputStream() : null;
    }

    public void open(MediaInput in, String type) {
        if (in == null) {
            throw new IllegalArgumentException("helper: null");
        }
        checkType(type);
        start();
        input = in;
        length = -1;
    }

    public void open(byte[] bytes, String type) {
        if (bytes == null) {
            throw new IllegalArgumentException("buffer: null");
        }
        checkType(type);
        start();
        length = bytes.length;
        holdWhole(bytes);
    }

    private void checkType(String type) {
        if (type == null || !type.equals(contentType)) {
            throw new IllegalArgumentException("media type mismatch");
        }
    }

    private void start() {
        stream = null;
        input = null;
        data = null;
        window = null;
        windowBase = windowFill = windowRead = 0;
        position = 0;
        endOfData = false;
        copy = null;
    }

    private void holdWhole(byte[] bytes) {
        data = bytes;
        window = bytes;
        windowBase = 0;
        windowFill = bytes.length;
        windowRead = Math.min(position, bytes.length);
        stream = null;
        copy = null;
    }

    /** Drops the record of the stream (for types whose data is never replayed). */
    public void setUnbuffered() {
        buffered = false;
        copy = null;
    }

    public final boolean isInMemory() {
        return data != null;
    }

    public final int getLength() {
        return length;
    }

    public final int getPosition() {
        return position;
    }

    /** The whole data when it is in memory, else null. */
    public final byte[] getData() {
        return data;
    }

    // Reads from the stream or the input, recording what a buffered stream gives.
    private int sourceRead(byte[] buffer, int offset, int count) throws IOException {
        if (count == 0) {
            return 0;
        }
        int n;
        if (input != null) {
            n = input.read(buffer, offset, count);
        } else if (stream != null) {
            n = stream.read(buffer, offset, count);
        } else {
            n = -1;
        }
        if (n > count) {
            throw new StreamFault("the stream answered " + n + " bytes where " + count
                    + " were asked for");
        }
        if (n < 0) {
            endOfData = true;
            if (copy != null && stream != null) {
                byte[] whole = copy.toByteArray();
                stream.close();
                int readPosition = position;
                holdWhole(whole);
                position = readPosition;
            }
            return -1;
        }
        if (copy != null) {
            copy.write(buffer, offset, n);
        }
        return n;
    }

    public int read(byte[] buffer, int offset, int count) throws IOException {
        int done = 0;
        if (window != null && windowRead < windowFill) {
            done = Math.min(count, windowFill - windowRead);
            System.arraycopy(window, windowRead, buffer, offset, done);
            windowRead += done;
            position += done;
            if (done == count || data != null) {
                return done;
            }
        } else if (data != null) {
            return count == 0 ? 0 : -1;
        }
        int n = sourceRead(buffer, offset + done, count - done);
        if (data != null) {
            // The stream ended inside this call: the rest (none) comes from memory.
            return done > 0 ? done : -1;
        }
        if (n < 0) {
            return done > 0 ? done : -1;
        }
        position += n;
        if (window != null) {
            windowBase = position;
            windowFill = windowRead = 0;
        }
        return done + n;
    }

    /** Moves the read position. */
    public void seek(int target) throws IOException {
        if (data != null) {
            windowRead = Math.max(0, Math.min(target, data.length));
            position = target;
            return;
        }
        if (window != null && target >= windowBase && target <= windowBase + windowFill) {
            windowRead = target - windowBase;
            position = target;
            return;
        }
        if (input != null) {
            input.seek(target);
            dropWindowAt(target);
            return;
        }
        if (target < position) {
            if (copy != null) {
                finishCopy();
                seek(target);
                return;
            }
            stream.reset();
            dropWindowAt(0);
        }
        byte[] skipBuffer = new byte[512];
        while (position < target) {
            int n = read(skipBuffer, 0, Math.min(skipBuffer.length, target - position));
            if (n < 1) {
                throw new IOException("seek past end of stream");
            }
        }
    }

    private void dropWindowAt(int target) {
        window = null;
        windowBase = target;
        windowFill = windowRead = 0;
        position = target;
    }

    /** Places the look-ahead window at a position (headers are read through it). */
    public void seekWindow(int target) throws IOException {
        if (window != null && copy != null && data == null) {
            finishCopy();
        }
        endOfData = false;
        if (data != null) {
            seek(target);
            return;
        }
        if (window == null) {
            window = new byte[WINDOW];
            windowBase = position;
            windowFill = windowRead = 0;
        }
        if (target >= windowBase && target <= windowBase + windowFill) {
            windowRead = target - windowBase;
            position = target;
            return;
        }
        byte[] keep = window;
        seek(target);
        if (data != null) {
            return;
        }
        window = keep;
        windowBase = target;
        windowFill = windowRead = 0;
        position = target;
        ensure(1);
    }

    /** Whether n bytes can be read from the window, filling it from the source as needed. */
    public boolean ensure(int n) throws IOException {
        if (window != null && windowFill - windowRead >= n) {
            return true;
        }
        if (data != null || n > WINDOW) {
            return false;
        }
        if (window == null) {
            window = new byte[WINDOW];
            windowBase = position;
            windowFill = windowRead = 0;
        }
        if (window.length - windowRead < n) {
            int unread = windowFill - windowRead;
            System.arraycopy(window, windowRead, window, 0, unread);
            windowBase += windowRead;
            windowFill = unread;
            windowRead = 0;
        }
        while (windowFill - windowRead < n) {
            int got = sourceRead(window, windowFill, window.length - windowFill);
            if (data != null) {
                return windowFill - windowRead >= n;
            }
            if (got < 0) {
                return false;
            }
            windowFill += got;
        }
        return true;
    }

    /** Passes over n bytes; false when the data ends first (the position stops at the end). */
    public boolean skip(int n) throws IOException {
        while (n > 0) {
            if (window == null || windowRead == windowFill) {
                if (!ensure(1)) {
                    return false;
                }
            }
            int step = Math.min(n, windowFill - windowRead);
            windowRead += step;
            position += step;
            n -= step;
        }
        return true;
    }

    public int readInt(boolean bigEndian) throws IOException {
        if (!ensure(4)) {
            throw new IOException("expected 4 byte int");
        }
        int b0 = window[windowRead] & 0xff;
        int b1 = window[windowRead + 1] & 0xff;
        int b2 = window[windowRead + 2] & 0xff;
        int b3 = window[windowRead + 3] & 0xff;
        windowRead += 4;
        position += 4;
        return bigEndian ? (b0 << 24) | (b1 << 16) | (b2 << 8) | b3
                : (b3 << 24) | (b2 << 16) | (b1 << 8) | b0;
    }

    public int readShort(boolean bigEndian) throws IOException {
        if (!ensure(2)) {
            throw new IOException("expected 2 byte short");
        }
        int b0 = window[windowRead] & 0xff;
        int b1 = window[windowRead + 1] & 0xff;
        windowRead += 2;
        position += 2;
        return bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0;
    }

    public String readChars() throws IOException {
        if (!ensure(4)) {
            throw new IOException("expected 4 chars");
        }
        char[] chars = new char[4];
        for (int i = 0; i < 4; i++) {
            chars[i] = (char) (short) window[windowRead + i];
        }
        windowRead += 4;
        position += 4;
        return new String(chars);
    }

    /** The next byte of the window without consuming it (ensure(1) must have answered true). */
    protected final int peekByte() {
        return window[windowRead] & 0xff;
    }

    /** The window's bytes at the read index (ensure(n) must have answered true). */
    protected final String windowText(int n, String encoding) throws IOException {
        return new String(window, windowRead, n, encoding);
    }

    /** Completes a record still being made and drops the window. */
    public void finishCopy() throws IOException {
        if (data == null && copy != null && stream != null) {
            int readPosition = position;
            byte[] skipBuffer = new byte[512];
            window = null;
            windowFill = windowRead = 0;
            try {
                while (data == null && sourceRead(skipBuffer, 0, skipBuffer.length) >= 0) {
                }
            } catch (IOException e) {
                // what was read stays recorded
            }
            if (data != null) {
                seek(readPosition);
                return;
            }
            position = readPosition;
            windowBase = readPosition;
        }
        if (data == null) {
            window = null;
            windowBase = position;
            windowFill = windowRead = 0;
        }
    }

    /** Milliseconds to seek to; the base cannot (-1). */
    public int seekToTime(int millis) throws IOException {
        return -1;
    }

    /** Back to the first byte. */
    public void reset() throws IOException {
        if (data != null) {
            seek(0);
        } else if (position > 0 || windowBase > 0 || windowFill > 0) {
            if (input != null) {
                input.rewind();
                dropWindowAt(0);
            } else if (copy != null) {
                finishCopy();
                seek(0);
            } else if (stream != null) {
                stream.reset();
                dropWindowAt(0);
            }
        }
        position = 0;
        endOfData = false;
    }

    public int available() {
        return input != null ? input.transferSize() : WINDOW;
    }

    /**
     * Ends a read blocked on the stream, from another thread: the stream is closed under it,
     * and the read fails with an IOException.
     */
    public void abort() {
        InputStream in = stream;
        if (in != null) {
            try {
                in.close();
            } catch (IOException e) {
                // closed as far as it goes
            }
        }
    }

    public void release() {
        if (stream != null) {
            try {
                stream.close();
            } catch (IOException e) {
                // nothing to do about it
            }
        }
        stream = null;
        input = null;
        data = null;
        window = null;
        copy = null;
    }

    public static IllegalArgumentException formatError(String message) {
        return new IllegalArgumentException("Media format Error: " + message);
    }

    public static IllegalArgumentException rangeError(String label, int value) {
        return formatError("invalid " + label + " (" + value + ")");
    }

    /** A byte array input stream (for parsers that read from memory). */
    static InputStream over(byte[] bytes) {
        return new ByteArrayInputStream(bytes);
    }
}
