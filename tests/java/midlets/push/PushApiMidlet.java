import javax.microedition.io.PushRegistry;
import javax.microedition.midlet.MIDlet;

/**
 * Uses the push registry and reports each answer as one line "push <what> <answer>": the
 * refusals (a class that is no MIDlet of the suite, bad connections and filters, a
 * connection registered already), a socket registration on the port of the attribute
 * "Push-Port" with its MIDlet and filter, the suite's connections, and an alarm for the Woken
 * MIDlet "Push-Alarm-Delay" milliseconds ahead. Then it ends itself.
 */
public class PushApiMidlet extends MIDlet {
    protected void startApp() {
        String port = getAppProperty("Push-Port");
        String connection = "socket://:" + port;
        String[][] registrations = {
            {"socket://:" + port, "java.lang.Object", "*"},
            {"socket://:" + port, null, "*"},
            {"socket//" + port, "WokenMidlet", "*"},
            {"socket://:" + port, "WokenMidlet", ""},
            {"socket://:" + port, "WokenMidlet", "127.0.0.x"},
            {"sms://:5000", "WokenMidlet", "++49"},
            {"socket://:0", "WokenMidlet", "*"},
            {"socket://:70000", "WokenMidlet", "*"},
            {"datagram://:" + port, "WokenMidlet", "*"},
            {"cbs://:" + port, "WokenMidlet", "*"},
            {connection, "WokenMidlet", "127.0.0.*"},
            {connection, "WokenMidlet", "*"},
        };
        for (int i = 0; i < registrations.length; i++) {
            String[] r = registrations[i];
            String answer = "ok";
            try {
                PushRegistry.registerConnection(r[0], r[1], r[2]);
            } catch (Exception e) {
                answer = e.getClass().getName();
            }
            System.out.println("push register " + r[0] + " " + r[1] + " " + r[2] + " " + answer);
        }
        System.out.println("push midlet " + PushRegistry.getMIDlet(connection));
        System.out.println("push filter " + PushRegistry.getFilter(connection));
        System.out.println("push unknown " + PushRegistry.getMIDlet("socket://:1"));
        System.out.println("push unregister unknown "
                + PushRegistry.unregisterConnection("socket://:1"));
        String[] all = PushRegistry.listConnections(false);
        for (int i = 0; i < all.length; i++) {
            System.out.println("push listed " + all[i]);
        }
        System.out.println("push available " + PushRegistry.listConnections(true).length);
        long delay = Long.parseLong(getAppProperty("Push-Alarm-Delay"));
        try {
            long time = System.currentTimeMillis() + delay;
            System.out.println("push alarm " + PushRegistry.registerAlarm("WokenMidlet", time));
            System.out.println("push alarm again "
                    + (PushRegistry.registerAlarm("WokenMidlet", time) == time));
            PushRegistry.registerAlarm("java.lang.Object", time);
        } catch (Exception e) {
            System.out.println("push alarm " + e.getClass().getName());
        }
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
