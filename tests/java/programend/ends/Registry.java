package ends;

import java.util.Enumeration;
import javax.microedition.io.file.FileSystemListener;
import javax.microedition.io.file.FileSystemRegistry;

/** The roots listed and a listener added; then main returns. */
public final class Registry {
    private Registry() {
    }

    public static void main(String[] args) {
        int roots = 0;
        for (Enumeration e = FileSystemRegistry.listRoots(); e.hasMoreElements(); e.nextElement()) {
            roots++;
        }
        FileSystemRegistry.addFileSystemListener(new FileSystemListener() {
            public void rootChanged(int state, String rootName) {
                System.out.println("root changed: " + rootName);
            }
        });
        System.out.println("roots listed: " + (roots > 0));
    }
}
