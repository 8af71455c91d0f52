package com.vorx.io;

import com.vorx.vm.NativeResource;
import java.io.IOException;
import java.io.InputStream;

/**
 * A stream of the bytes a raw deflate stream (no zlib header) inflates to, read from a
 * source stream through the native inflater. Requests of fewer than 256 bytes are served
 * from an output buffer; larger ones are inflated straight into the caller's array.
 */
public class InflateInputStream extends SeekableInputStream implements NativeResource {
    private static final int BUFFER_SIZE = 256;
    /** Answers of the native step. */
    private static final int STREAM_END = 1;
    private static final int FAILED = -1;

    private final byte[] input = new byte[BUFFER_SIZE];
    private int inputStart;
    private int inputEnd;
    private final byte[] output = new byte[BUFFER_SIZE];
    private int outputPosition;
    private int outputEnd;
    private boolean ended;
    /** Closed and dropped once it runs dry. */
    private InputStream source;
    /** The native inflater; 0 once released. */
    private int handle;
    /** Bytes consumed and produced by the last native step (written by the native). */
    private int consumed;
    private int produced;

    public InflateInputStream(InputStream source) throws IOException {
        handle = init();
        if (handle == 0) {
            throw new IOException();
        }
        this.source = source;
    }

    public int read() throws IOException {
        if (outputPosition < outputEnd) {
            return output[outputPosition++] & 0xff;
        }
        outputPosition = 0;
        outputEnd = pass(output, 0, BUFFER_SIZE, true);
        if (outputEnd > 0) {
            return output[outputPosition++] & 0xff;
        }
        if (ended) {
            return -1;
        }
        throw new IOException();
    }

    public int read(byte[] buffer, int offset, int length) throws IOException {
        if (offset < 0 || length < 0 || offset + length > buffer.length || offset + length < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
        if (length == 0) {
            return 0;
        }
        int done = take(buffer, offset, length);
        boolean blocking = done == 0;
        while (done < length) {
            int wanted = length - done;
            int got;
            if (wanted < BUFFER_SIZE) {
                outputPosition = 0;
                outputEnd = pass(output, 0, BUFFER_SIZE, blocking);
                got = take(buffer, offset + done, wanted);
            } else {
                got = pass(buffer, offset + done, wanted, blocking);
            }
            if (got == 0) {
                break;
            }
            done += got;
            blocking = false;
        }
        return done == 0 ? -1 : done;
    }

    /** Bytes still held in the output buffer. */
    public int available() {
        return outputEnd - outputPosition;
    }

    public void close() throws IOException {
        InputStream in = source;
        source = null;
        release();
        if (in != null) {
            in.close();
        }
    }

    /** Frees the native inflater; the collector calls it for a stream nobody closed. */
    public void release() {
        if (handle != 0) {
            end(handle);
            handle = 0;
        }
    }

    public int length() {
        return -1;
    }

    public void seek(int position) throws IOException {
        throw new IOException();
    }

    /** Moves up to length bytes of the output buffer to buffer; the number moved. */
    private int take(byte[] buffer, int offset, int length) {
        int n = outputEnd - outputPosition;
        if (n > length) {
            n = length;
        }
        if (n > 0) {
            System.arraycopy(output, outputPosition, buffer, offset, n);
            outputPosition += n;
        }
        return n < 0 ? 0 : n;
    }

    /**
     * Inflates into to[offset..offset + length): the bytes produced, 0 at the end of the
     * stream, when the source is gone, or (not blocking) when nothing came at once. A
     * blocking pass goes on until something is produced.
     */
    private int pass(byte[] to, int offset, int length, boolean blocking) throws IOException {
        if (handle == 0) {
            throw new IOException();
        }
        while (!ended) {
            int result = inflate(handle, input, inputStart, inputEnd - inputStart, to, offset,
                    length);
            if (result == FAILED) {
                throw new IOException("inflate failed");
            }
            if (result == STREAM_END) {
                ended = true;
            }
            inputStart += consumed;
            if (produced > 0) {
                return produced;
            }
            if (ended) {
                continue;
            }
            if (inputStart < inputEnd) {
                if (consumed == 0) {
                    throw new IOException("inflate failed");
                }
                continue;
            }
            if (!refill(blocking) || !blocking) {
                return 0;
            }
        }
        return 0;
    }

    /**
     * Reads the next input from the source (not blocking: only what it has at once); false
     * when none came. A source that gives nothing is closed and dropped.
     */
    private boolean refill(boolean blocking) throws IOException {
        if (source == null) {
            return false;
        }
        int wanted = BUFFER_SIZE;
        if (!blocking) {
            wanted = source.available();
            if (wanted <= 0) {
                return false;
            }
            if (wanted > BUFFER_SIZE) {
                wanted = BUFFER_SIZE;
            }
        }
        int n = source.read(input, 0, wanted);
        if (n <= 0) {
            InputStream dry = source;
            source = null;
            dry.close();
            return false;
        }
        inputStart = 0;
        inputEnd = n;
        return true;
    }

    /** A raw-deflate inflater, or 0 when none can be made. */
    private static native int init();

    /**
     * One inflate step over the input range into the output range: 1 at the end of the
     * deflate stream, 0 when more input or room is needed, -1 for damaged data. Sets
     * consumed and produced.
     */
    private native int inflate(int handle, byte[] in, int inOffset, int inLength, byte[] out,
            int outOffset, int outLength);

    private static native void end(int handle);
}
