package com.vorx.ams.registry;

import com.vorx.ams.Main;
import com.vorx.io.FileCodes;
import com.vorx.io.NativeFile;
import com.vorx.util.ProgressListener;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Vector;

/**
 * The application manager's files: names under the base directory where every installed
 * suite keeps its files (each name starting with the suite's storage name), and the file
 * operations the manager needs, with its defaults and error mapping. Operations that test
 * or change the directory run under this class's lock.
 */
public final class AmsStorage {
    private static String baseDir;

    private AmsStorage() {
    }

    /** The base directory ("File.basedir"), read once and made when missing; it ends with "/". */
    public static synchronized String baseDir() {
        if (baseDir == null) {
            String base = System.getProperty("File.basedir");
            baseDir = base == null ? "/" : base;
            makeFolders(baseDir);
        }
        return baseDir;
    }

    /** Makes the missing folders of a path that ends with "/". */
    private static void makeFolders(String path) {
        for (int slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
            String folder = path.substring(0, slash);
            if (NativeFile.typeOf(folder) == FileCodes.TYPE_MISSING) {
                try {
                    NativeFile.mkdir(folder);
                } catch (IOException e) {
                    return;
                }
            }
        }
    }

    /** The base directory followed by name. */
    public static String path(String name) {
        return baseDir() + name;
    }

    /** The path that begins every file of the suite: base directory and storage name. */
    public static String suiteDirectory(SelectorEntry entry) {
        return path(entry.root == null ? "" : entry.root);
    }

    public static String pendingInstallDir() {
        String dir = System.getProperty("Ams.pending-install-dir");
        return dir == null ? "" : dir;
    }

    /** The text before the last slash, or "" without one. */
    public static String dirOf(String path) {
        int slash = path.lastIndexOf('/');
        return slash < 0 ? "" : path.substring(0, slash);
    }

    /** The text after the last slash, or the whole path without one. */
    public static String leafOf(String path) {
        return path.substring(path.lastIndexOf('/') + 1);
    }

    public static String stripExtension(String name) {
        int point = name.lastIndexOf('.');
        return point < 0 ? name : name.substring(0, point);
    }

    /** The text from the last point on, or "" without one. */
    public static String extensionOf(String name) {
        int point = name.lastIndexOf('.');
        return point < 0 ? "" : name.substring(point);
    }

    /** The path when no file has it, else the first free "name(n).ext". */
    public static String uniqueName(String path) {
        if (!exists(path)) {
            return path;
        }
        String stem = stripExtension(path);
        String extension = extensionOf(path);
        for (int n = 1;; n++) {
            String candidate = stem + "(" + n + ")" + extension;
            if (!exists(candidate)) {
                return candidate;
            }
            Thread.yield();
        }
    }

    public static synchronized boolean exists(String path) {
        return NativeFile.exists(path);
    }

    /** Deletes the file when there is one. */
    public static synchronized void delete(String path) {
        try {
            if (NativeFile.typeOf(path) != FileCodes.TYPE_MISSING) {
                NativeFile.delete(path);
            }
        } catch (IOException e) {
            // nothing to delete
        }
    }

    /** Renames from to to, replacing a file named to. */
    public static synchronized void rename(String from, String to) throws IOException {
        if (from.equals(to)) {
            return;
        }
        delete(to);
        NativeFile.rename(from, to);
    }

    /** The files whose paths begin with path (a folder and a name prefix), in name order. */
    public static synchronized Vector list(String path) {
        try {
            return NativeFile.list(path);
        } catch (IOException e) {
            return new Vector(10);
        }
    }

    /**
     * Deletes every file whose path begins with path (a folder and a name prefix) and, unless
     * flat, every folder there after emptying it the same way. A failure ends the walk.
     */
    public static synchronized void deleteTree(String path, boolean flat) {
        try {
            Vector entries = NativeFile.listImpl(path, flat);
            for (int i = 0; i < entries.size(); i++) {
                Thread.yield();
                String entry = (String) entries.elementAt(i);
                if (entry.endsWith("/")) {
                    deleteTree(entry, false);
                    NativeFile.delete(entry.substring(0, entry.length() - 1));
                } else {
                    NativeFile.delete(entry);
                }
            }
        } catch (IOException e) {
            // what is left stays
        }
    }

    /** Free bytes on the volume of the base directory, or 0 when unknown. */
    public static int freeSpace() {
        try {
            return NativeFile.availableSize(path("foo.jar"));
        } catch (IOException e) {
            return 0;
        }
    }

    public static InputStream openInput(String path) throws IOException {
        try {
            InputStream in = NativeFile.openInputStream(path, NativeFile.READ);
            if (in == null) {
                throw new IOException();
            }
            return in;
        } catch (IllegalArgumentException e) {
            throw new IOException();
        }
    }

    /** Opens a file of the base directory by name. */
    public static InputStream openNamed(String name) throws IOException {
        return NativeFile.openInputStream(path(name), NativeFile.READ);
    }

    /** A new file at path, replacing an old one. */
    public static OutputStream openOutput(String path) throws IOException {
        delete(path);
        try {
            return NativeFile.openOutputStream(path, NativeFile.WRITE);
        } catch (IllegalArgumentException e) {
            throw new IOException("illegal argument: " + path);
        }
    }

    public static DataInputStream openDataInput(String path) throws IOException {
        return new DataInputStream(openInput(path));
    }

    public static DataOutputStream openDataOutput(String path) throws IOException {
        return new DataOutputStream(openOutput(path));
    }

    /** Copies the input to its end in 512-byte blocks. */
    public static void copy(InputStream in, OutputStream out) throws IOException {
        byte[] block = new byte[512];
        int n;
        while ((n = in.read(block, 0, block.length)) > 0) {
            out.write(block, 0, n);
            Thread.yield();
        }
    }

    /**
     * Copies a file in 1024-byte blocks; after each block the listener, when given, hears the
     * share copied in percent of the source's size. Both files are closed on every way out.
     */
    public static void copyFile(String from, String to, ProgressListener listener)
            throws IOException {
        int size = NativeFile.sizeOf(from);
        InputStream in = null;
        OutputStream out = null;
        try {
            in = openInput(from);
            out = openOutput(to);
            byte[] block = new byte[1024];
            long copied = 0;
            int n;
            while ((n = in.read(block, 0, block.length)) > 0) {
                Thread.yield();
                out.write(block, 0, n);
                copied += n;
                if (listener != null) {
                    listener.progress((int) (copied * 100 / size));
                }
            }
            // A close that fails left the copy unstored.
            out.close();
        } finally {
            closeInput(in);
            closeOutput(out);
        }
    }

    /** Notes each problem of a file (missing, not readable, not writable) as a diagnostic. */
    public static void checkFile(String path) {
        if (!exists(path)) {
            Main.addDiagnostic("File: missing: " + path);
            return;
        }
        if (!NativeFile.canRead(path)) {
            Main.addDiagnostic("File: no read access: " + path);
        }
        if (!NativeFile.canWrite(path)) {
            Main.addDiagnostic("File: no write access: " + path);
        }
    }

    public static void closeInput(InputStream in) {
        try {
            if (in != null) {
                in.close();
            }
        } catch (IOException e) {
            // closing is best effort
        }
    }

    /**
     * Closes an output on a way out that has already failed (or after its close was made and
     * checked): a close that fails here changes nothing. A written file whose data must be
     * stored is closed with out.close() first, whose failure counts.
     */
    public static void closeOutput(OutputStream out) {
        try {
            if (out != null) {
                out.close();
            }
        } catch (IOException e) {
            // The way out failed already, or the file was closed before.
        }
    }
}
