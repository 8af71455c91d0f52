package javax.microedition.io;

import com.vorx.ams.session.PushDispatcher;
import com.vorx.ams.session.PushProtocol;
import java.io.IOException;

/**
 * Connections and alarms that start a MIDlet of an installed suite without the user: an
 * incoming connection or message on a registered port, or an alarm's time.
 */
public class PushRegistry {
    private PushRegistry() {
    }

    public static void registerConnection(String connection, String midlet, String filter)
            throws ClassNotFoundException, IOException {
        PushDispatcher.registerConnection(connection, midlet, filter);
    }

    public static boolean unregisterConnection(String connection) {
        return PushDispatcher.unregisterConnection(connection);
    }

    public static String[] listConnections(boolean available) {
        return PushDispatcher.listConnections(available);
    }

    public static String getMIDlet(String connection) {
        return PushDispatcher.entryField(connection, PushProtocol.FIELD_MIDLET);
    }

    public static String getFilter(String connection) {
        return PushDispatcher.entryField(connection, PushProtocol.FIELD_FILTER);
    }

    public static long registerAlarm(String midlet, long time)
            throws ClassNotFoundException, ConnectionNotFoundException {
        return PushDispatcher.registerAlarm(midlet, time);
    }
}
