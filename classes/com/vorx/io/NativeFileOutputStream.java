package com.vorx.io;

import java.io.IOException;

/** Writes a NativeFile at the file's write position, which the file keeps. */
public class NativeFileOutputStream extends EndianOutputStream {
    private final NativeFile file;

    NativeFileOutputStream(NativeFile file) {
        this.file = file;
    }

    public void write(byte[] buffer, int offset, int count) throws IOException {
        checkOpen();
        file.write(buffer, offset, count);
    }

    public void flush() throws IOException {
        checkOpen();
        file.flush();
    }

    public void close() throws IOException {
        if (file.outputStream == this) {
            file.outputStreamClosed();
        }
    }

    public int length() throws IOException {
        checkOpen();
        return (int) file.getLength();
    }

    public int position() {
        return file.writePosition;
    }

    /** Moves the write position; a position past the end extends the file. */
    public void seek(int position) throws IOException {
        checkOpen();
        file.seekWrite(position);
    }

    /** Extends the file to length bytes, or cuts it there. */
    public void setLength(int length) throws IOException {
        checkOpen();
        if (length > file.getLength()) {
            file.moveTo(length);
        } else {
            file.truncate(length);
        }
    }

    private void checkOpen() throws IOException {
        if (file.outputStream != this) {
            throw new IOException(file.path);
        }
    }
}
