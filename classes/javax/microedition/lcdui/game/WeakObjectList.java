package javax.microedition.lcdui.game;

import java.lang.ref.WeakReference;
import java.util.Vector;

/** A list of objects it does not keep alive. */
final class WeakObjectList {
    private final Vector refs = new Vector(10, 0);

    void add(Object o) {
        refs.addElement(new WeakReference(o));
    }

    /** The object at i, or null once it has been collected. */
    Object get(int i) {
        return ((WeakReference) refs.elementAt(i)).get();
    }

    void remove(int i) {
        refs.removeElementAt(i);
    }

    int size() {
        return refs.size();
    }
}
