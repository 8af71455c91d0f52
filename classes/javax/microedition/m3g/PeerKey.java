package javax.microedition.m3g;

/** The key of an engine handle in the peer table. */
final class PeerKey {
    int value;

    PeerKey(int value) {
        this.value = value;
    }

    public int hashCode() {
        return value;
    }

    public boolean equals(Object other) {
        return other instanceof PeerKey && ((PeerKey) other).value == value;
    }

    public String toString() {
        return Integer.toString(value);
    }
}
