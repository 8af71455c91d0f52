package com.vorx.media;

import java.io.IOException;
import javax.microedition.media.protocol.DataSource;
import javax.microedition.media.protocol.SourceStream;

/** The one stream of a DataSource as parser input. */
final class SourceStreamReader implements MediaInput {
    private final SourceStream stream;

    SourceStreamReader(DataSource source) throws IOException {
        SourceStream[] streams = source.getStreams();
        SourceStream first = streams[0];
        if (streams.length > 1) {
            throw new IllegalArgumentException("multiple stream data source");
        }
        stream = first;
        source.start();
    }

    public void rewind() throws IOException {
        if (stream.tell() != 0) {
            if (stream.getSeekType() == SourceStream.NOT_SEEKABLE) {
                throw new IOException("Not seekable");
            }
            stream.seek(0);
        }
    }

    public int read(byte[] buffer, int offset, int length) throws IOException {
        return stream.read(buffer, offset, length);
    }

    public int transferSize() {
        return stream.getTransferSize();
    }

    public void seek(long position) throws IOException {
        switch (stream.getSeekType()) {
            case SourceStream.NOT_SEEKABLE:
                throw new IOException("Not seekable");
            case SourceStream.RANDOM_ACCESSIBLE:
                stream.seek(position);
                return;
            default:
                if (position < stream.tell()) {
                    stream.seek(0);
                }
                byte[] skip = new byte[1024];
                while (stream.tell() < position) {
                    long left = position - stream.tell();
                    int n = stream.read(skip, 0, left < skip.length ? (int) left : skip.length);
                    if (n <= 0) {
                        throw new IOException("bad position");
                    }
                }
        }
    }
}
