package java.util;

/** Walks a vector as it is at each step, without its monitor. */
final class VectorEnumerator implements Enumeration {
    private final Vector vector;
    private int index;

    VectorEnumerator(Vector vector) {
        this.vector = vector;
    }

    public boolean hasMoreElements() {
        return index < vector.elementCount;
    }

    public Object nextElement() {
        if (index >= vector.elementCount) {
            throw new NoSuchElementException();
        }
        return vector.elementData[index++];
    }
}
