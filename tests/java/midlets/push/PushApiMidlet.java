import javax.microedition.io.PushRegistry;
import javax.microedition.midlet.MIDlet;

/**
 * With the attribute "Push-Victim" (another suite's static push port) it only tries to
 * register connections, filters and alarms that would reach that suite or its entries, or
 * break the registrations file, each reported as "push hostile <n> <answer>", and ends.
 * Otherwise it uses the push registry and reports each answer as one line "push <what> <answer>": the
 * refusals (a class that is no MIDlet of the suite, bad connections and filters, a
 * connection registered already), a socket registration on the port of the attribute
 * "Push-Port" with its MIDlet and filter, the suite's connections, and an alarm for the Woken
 * MIDlet "Push-Alarm-Delay" milliseconds ahead. Then it ends itself.
 */
public class PushApiMidlet extends MIDlet {
    protected void startApp() {
        if (getAppProperty("Push-Victim") != null) {
            hostile(getAppProperty("Push-Victim"), getAppProperty("Push-Port"));
            notifyDestroyed();
            return;
        }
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

    private static String repeat(char c, int n) {
        StringBuffer b = new StringBuffer(n);
        for (int i = 0; i < n; i++) {
            b.append(c);
        }
        return b.toString();
    }

    /** Registrations a hostile suite tries: {connection, MIDlet, filter}. */
    private static void hostile(String victim, String port) {
        String own = "socket://:" + port;
        String forged = ",*,WokenMidlet,s0_,0001";
        String[][] registrations = {
            {own + forged, "PushApiMidlet", "*"},
            {own + "\nPsocket://:" + port + forged, "PushApiMidlet", "*"},
            {own + "\u0000", "PushApiMidlet", "*"},
            {own + "\r", "PushApiMidlet", "*"},
            {own + "\ud800", "PushApiMidlet", "*"},
            {own + "\udc00x", "PushApiMidlet", "*"},
            {own + "," + repeat('x', 600), "PushApiMidlet", "*"},
            {own + repeat('0', 65536), "PushApiMidlet", "*"},
            {"sms://:2948", "PushApiMidlet", "*"},
            {"socket://:80", "PushApiMidlet", "*"},
            {own, "CanvasMidlet", "*"},
            {own, "PushApiMidlet", "*,x"},
            {own, "PushApiMidlet", "*\n"},
            {own, "PushApiMidlet", repeat('*', 600)},
            {"socket://:" + victim, "PushApiMidlet", "*"},
        };
        for (int i = 0; i < registrations.length; i++) {
            String[] r = registrations[i];
            String answer = "ok";
            try {
                PushRegistry.registerConnection(r[0], r[1], r[2]);
            } catch (Exception e) {
                answer = e.getClass().getName();
            }
            System.out.println("push hostile " + i + " " + answer);
        }
        String[] names = {"CanvasMidlet", "PushApiMidlet,s0_,0001"};
        for (int i = 0; i < names.length; i++) {
            String answer;
            try {
                answer = "ok " + PushRegistry.registerAlarm(names[i], 1);
            } catch (Exception e) {
                answer = e.getClass().getName();
            }
            System.out.println("push hostile alarm " + i + " " + answer);
        }
        String answer;
        try {
            answer = "" + PushRegistry.unregisterConnection("socket://:" + victim);
        } catch (Exception e) {
            answer = e.getClass().getName();
        }
        System.out.println("push hostile unregister " + answer);
        System.out.println("push hostile listed " + PushRegistry.listConnections(false).length);
    }
}
