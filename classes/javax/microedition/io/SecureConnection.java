package javax.microedition.io;

import java.io.IOException;

/** A socket connection over SSL or TLS. */
public interface SecureConnection extends SocketConnection {
    SecurityInfo getSecurityInfo() throws IOException;
}
