package javax.microedition.io;

import java.io.IOException;

/**
 * Connections and alarms that start a MIDlet when something arrives. Until the push
 * dispatcher serves them, no push connection or alarm can be registered: registering
 * answers ConnectionNotFoundException and the lists are empty.
 */
public class PushRegistry {
    private PushRegistry() {
    }

    public static void registerConnection(String connection, String midlet, String filter)
            throws ClassNotFoundException, IOException {
        if (connection == null || midlet == null || filter == null) {
            throw new IllegalArgumentException();
        }
        throw new ConnectionNotFoundException(connection);
    }

    public static boolean unregisterConnection(String connection) {
        return false;
    }

    public static String[] listConnections(boolean available) {
        return new String[0];
    }

    public static String getMIDlet(String connection) {
        return null;
    }

    public static String getFilter(String connection) {
        return null;
    }

    public static long registerAlarm(String midlet, long time)
            throws ClassNotFoundException, ConnectionNotFoundException {
        if (midlet == null) {
            throw new IllegalArgumentException();
        }
        throw new ConnectionNotFoundException();
    }
}
