package net;

import harness.Check;
import harness.Test;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.Connector;
import javax.microedition.io.StreamConnection;

/**
 * Host names through the C library's resolver: one from the driver's hosts file, one from
 * its loopback DNS responder (which answers late, while other threads go on), one unknown.
 */
public final class ResolverTest implements Test {
    public void run() throws Exception {
        echoThrough("net.hosts-name");
        if (System.getProperty("net.dns-name") != null) {
            slowLookup();
        }
        unknownNames();
    }

    /** The responder answers late: the lookup must not stall the other threads. */
    private void slowLookup() throws Exception {
        final boolean[] done = new boolean[1];
        final Throwable[] failure = new Throwable[1];
        Thread lookup = new Thread() {
            public void run() {
                try {
                    echoThrough("net.dns-name");
                } catch (Throwable e) {
                    failure[0] = e;
                }
                done[0] = true;
            }
        };
        lookup.start();
        int ticks = 0;
        while (!done[0]) {
            Thread.sleep(50);
            ticks++;
        }
        Check.equal("lookup through DNS", null, failure[0]);
        Check.that(ticks >= 5, "other threads ran while the responder was slow: " + ticks);
    }

    private void unknownNames() throws Exception {
        String unknown = System.getProperty("net.unknown-name");
        try {
            Connector.open("socket://" + unknown + ":" + Servers.port("echo"));
            Check.fail("resolved " + unknown);
        } catch (ConnectionNotFoundException e) {
            Check.equal("unknown host", unknown, e.getMessage());
        }
        StringBuffer huge = new StringBuffer();
        for (int i = 0; i < 300; i++) {
            huge.append('a');
        }
        try {
            Connector.open("socket://" + huge + ":" + Servers.port("echo"));
            Check.fail("resolved a name of 300 characters");
        } catch (ConnectionNotFoundException e) {
            Check.equal("long name", huge.toString(), e.getMessage());
        }
    }

    private static void echoThrough(String property) throws Exception {
        String host = System.getProperty(property);
        StreamConnection c = (StreamConnection) Connector.open("socket://" + host + ":"
                + Servers.port("echo"));
        InputStream in = c.openInputStream();
        OutputStream out = c.openOutputStream();
        Servers.send(out, host);
        Check.equal("echo through " + host, host, new String(Servers.readFully(in, host.length())));
        out.close();
        in.close();
        c.close();
    }
}
