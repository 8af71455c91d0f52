package javax.microedition.io.file;

import com.vorx.io.file.FileSystemRegistryImpl;
import java.util.Enumeration;

/** The mounted roots that file URLs may name, and the listeners told when they change. */
public class FileSystemRegistry {
    private FileSystemRegistry() {
    }

    public static boolean addFileSystemListener(FileSystemListener listener) {
        return FileSystemRegistryImpl.getInstance().addListener(listener);
    }

    public static boolean removeFileSystemListener(FileSystemListener listener) {
        return FileSystemRegistryImpl.getInstance().removeListener(listener);
    }

    public static Enumeration listRoots() {
        return FileSystemRegistryImpl.getInstance().listRoots();
    }
}
