package javax.microedition.io.file;

import com.vorx.ams.session.Scheduler;
import com.vorx.io.file.FileSystemRegistryImpl;
import java.util.Enumeration;

/**
 * The mounted roots that file URLs may name, and the listeners told when they change. Both
 * tell about the device's files, so the running suite needs its file read permission.
 */
public class FileSystemRegistry {
    private FileSystemRegistry() {
    }

    public static boolean addFileSystemListener(FileSystemListener listener) {
        if (listener == null) {
            throw new NullPointerException();
        }
        checkReadPermission();
        return FileSystemRegistryImpl.getInstance().addListener(listener);
    }

    public static boolean removeFileSystemListener(FileSystemListener listener) {
        return FileSystemRegistryImpl.getInstance().removeListener(listener);
    }

    public static Enumeration listRoots() {
        checkReadPermission();
        return FileSystemRegistryImpl.getInstance().listRoots();
    }

    private static void checkReadPermission() {
        Scheduler.checkPermission("javax.microedition.io.Connector.file.read", "file:///");
    }
}
