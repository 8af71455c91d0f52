package com.vorx.tls;

import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;

/**
 * The sessions of the class side by peer ("host:port"), for resumption; a session lives
 * 20 minutes from its creation, and dead entries are purged at most every 5 minutes.
 */
public final class SessionCache {
    public static final long LIFETIME = 1200000L;
    static final long PURGE_INTERVAL = 300000L;

    private static SessionCache instance;

    private final Hashtable sessions = new Hashtable(16);
    private long lastPurge = -1;

    public static synchronized SessionCache getInstance() {
        if (instance == null) {
            instance = new SessionCache();
        }
        return instance;
    }

    /** The live, valid session for the peer key, or null. */
    public synchronized SslSession get(String peerKey, long now) {
        purge(now);
        if (peerKey == null) {
            return null;
        }
        SslSession session = (SslSession) sessions.get(peerKey);
        return session != null && session.valid && isAlive(session, now) ? session : null;
    }

    public synchronized void put(String peerKey, SslSession session, long now) {
        purge(now);
        if (peerKey != null) {
            sessions.put(peerKey, session);
        }
    }

    /** False, and the session made not valid, once its lifetime has passed. */
    public boolean isAlive(SslSession session, long now) {
        if (now - session.creationTime > LIFETIME) {
            session.valid = false;
            return false;
        }
        return true;
    }

    private void purge(long now) {
        if (lastPurge != -1 && now - lastPurge < PURGE_INTERVAL) {
            return;
        }
        lastPurge = now;
        Vector dead = new Vector();
        for (Enumeration keys = sessions.keys(); keys.hasMoreElements();) {
            Object key = keys.nextElement();
            SslSession session = (SslSession) sessions.get(key);
            if (!session.valid || !isAlive(session, now)) {
                dead.addElement(key);
            }
        }
        for (int i = 0; i < dead.size(); i++) {
            sessions.remove(dead.elementAt(i));
        }
    }
}
