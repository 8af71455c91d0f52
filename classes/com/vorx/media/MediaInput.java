package com.vorx.media;

import java.io.IOException;

/** A seekable source of media bytes that parsers read from. */
public interface MediaInput {
    void rewind() throws IOException;

    int read(byte[] buffer, int offset, int length) throws IOException;

    int transferSize();

    void seek(long position) throws IOException;
}
