package javax.microedition.io;

import java.io.IOException;

/** A connection that waits for clients and answers each with a stream connection. */
public interface StreamConnectionNotifier extends Connection {
    StreamConnection acceptAndOpen() throws IOException;
}
