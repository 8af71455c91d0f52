package java.lang;

import java.io.OutputStream;

/** A stream that discards every byte. */
class NullOutputStream extends OutputStream {
    public void write(int b) {
    }
}
