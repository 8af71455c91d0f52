package javax.microedition.io.file;

/** Told when a root (a storage card) is added to or removed from the device. */
public interface FileSystemListener {
    int ROOT_ADDED = 0;
    int ROOT_REMOVED = 1;

    void rootChanged(int state, String rootName);
}
