package com.vorx.tls;

import java.io.IOException;
import java.util.Vector;

/** An ordered list of cipher suites; a context offers its list in this order. */
public final class CipherSuiteList {
    public static final int EMPTY = 1;
    public static final int DEFAULT = 2;
    public static final int SUPPORTED = 3;
    public static final int ALL = 4;

    private final Vector suites;

    public CipherSuiteList(int kind) {
        CipherSuiteList source;
        switch (kind) {
        case EMPTY:
            suites = new Vector(10);
            return;
        case DEFAULT:
            source = CipherSuite.DEFAULT_LIST;
            break;
        case SUPPORTED:
            source = CipherSuite.SUPPORTED_LIST;
            break;
        case ALL:
            source = CipherSuite.ALL;
            break;
        default:
            throw new IllegalArgumentException("Invalid parameter: " + kind);
        }
        synchronized (source) {
            suites = new Vector(source.size() + 2);
            for (int i = 0; i < source.size(); i++) {
                suites.addElement(source.suites.elementAt(i));
            }
        }
        if (kind != ALL) {
            removeUnsupported();
        }
    }

    public synchronized void add(CipherSuite suite) {
        if (suite != null && !suites.contains(suite)) {
            suites.addElement(suite);
        }
    }

    /** Before the first suite it is preferred to, else at the end. */
    public synchronized void insertSorted(CipherSuite suite) {
        if (suite == null || suites.contains(suite)) {
            return;
        }
        for (int i = 0; i < suites.size(); i++) {
            if (suite.preferredTo((CipherSuite) suites.elementAt(i))) {
                suites.insertElementAt(suite, i);
                return;
            }
        }
        suites.addElement(suite);
    }

    public synchronized boolean contains(CipherSuite suite) {
        return suites.contains(suite);
    }

    public synchronized int size() {
        return suites.size();
    }

    public synchronized CipherSuite elementAt(int index) {
        return (CipherSuite) suites.elementAt(index);
    }

    public synchronized void removeUnsupported() {
        for (int i = suites.size() - 1; i >= 0; i--) {
            if (!((CipherSuite) suites.elementAt(i)).isSupported()) {
                suites.removeElementAt(i);
            }
        }
    }

    /** The cipher_suites field of client_hello: a 16-bit length, then the ids. */
    public synchronized void writeTo(SslOutputStream out) throws IOException {
        out.writeShort(2 * suites.size());
        for (int i = 0; i < suites.size(); i++) {
            out.writeShort(((CipherSuite) suites.elementAt(i)).getId());
        }
    }

    public String toString(String prefix) {
        if (prefix == null) {
            prefix = "";
        }
        StringBuffer out = new StringBuffer();
        synchronized (this) {
            for (int i = 0; i < suites.size(); i++) {
                out.append(prefix).append(((CipherSuite) suites.elementAt(i)).getName())
                    .append('\n');
            }
        }
        return out.toString();
    }

    public String toString() {
        return toString(null);
    }
}
