package com.vorx.io.file;

import com.vorx.ams.session.Scheduler;
import com.vorx.io.FileCodes;
import com.vorx.io.NativeFile;
import com.vorx.net.ProtocolHandler;
import com.vorx.net.UriUtil;
import com.vorx.util.SuiteText;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Enumeration;
import java.util.Vector;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.microedition.io.file.ConnectionClosedException;
import javax.microedition.io.file.FileConnection;
import javax.microedition.io.file.IllegalModeException;

/**
 * The connection of a "file" URL: a file or directory under one of the mounted roots
 * (FileSystemRegistryImpl), kept in two forms, the URL's path and the device path the file
 * layer reads. Operations check, in this order, the connection's access to the target (none
 * inside the runtime's own folders), that it is open, and that its mode allows them.
 *
 * The runtime's folders — the storage base directory, the security root and the certificate
 * folders — are out of reach: a path into them, also through a symbolic link or a spelling
 * the file layer reads the same way ("//", "\", another case of letters), gets no access at
 * all, and the folders that hold them keep their names and attributes. Every operation
 * decides this anew on the path the file layer reaches at that moment.
 */
public final class FileConnectionImpl extends NativeFile implements FileConnection, ProtocolHandler {
    private static final int ACCESS_READ = 1;
    private static final int ACCESS_WRITE = 2;

    /** Where a path lies: outside the runtime's folders, in a folder that holds one, inside one. */
    private static final int FREE = 0;
    private static final int ABOVE = 1;
    private static final int INSIDE = 2;

    private String host;
    private String urlPath;
    private String deviceParent;
    private String urlParent;
    private String name;
    private int access;

    public FileConnectionImpl() {
        super(null, 0);
    }

    public void checkUrl(String rest, int mode) throws IOException {
        checkPath(pathOf(decoded("the file URL", rest)));
    }

    /**
     * Opens the connection on rest, the URL after "file:". Connector asks for no permission
     * here: the suite's file permissions are asked for once the URL has passed every check.
     */
    public Connection openPrim(String rest, int mode, boolean timeouts) throws IOException {
        String text = decoded("the file URL", rest);
        String path = pathOf(text);
        checkPath(path);
        String device = FileSystemRegistryImpl.getInstance().toDevicePath(path);
        int type = typeOf(device);
        if (type == FileCodes.TYPE_DIRECTORY && !path.endsWith("/")) {
            path += "/";
            device += "/";
        } else if (type == FileCodes.TYPE_FILE && path.endsWith("/")) {
            path = path.substring(0, path.length() - 1);
            device = device.substring(0, device.length() - 1);
        }
        int nameKind =
                type == FileCodes.TYPE_DIRECTORY ? FileCodes.NAME_DIRECTORY : FileCodes.NAME_FILE;
        if (!checkName(device, nameKind)) {
            throw new IllegalArgumentException();
        }
        int newAccess = accessOf(device);
        if ((newAccess & mode) == 0) {
            throw new SecurityException();
        }
        String resource = "file:" + text;
        if ((mode & READ) != 0) {
            Scheduler.checkPermission("javax.microedition.io.Connector.file.read", resource);
        }
        if ((mode & WRITE) != 0) {
            Scheduler.checkPermission("javax.microedition.io.Connector.file.write", resource);
        }
        target(path, device);
        access = newAccess;
        this.mode = mode;
        return this;
    }

    /** The host of the unescaped URL text ("//host/path") taken; answers the path. */
    private String pathOf(String text) throws IOException {
        if (!text.startsWith("//")) {
            throw new IllegalArgumentException();
        }
        if (text.length() > 2 && text.charAt(2) == '/') {
            host = "";
            return text.substring(3);
        }
        if (text.length() > 12 && text.substring(2, 12).equalsIgnoreCase("localhost/")) {
            host = "localhost";
            return text.substring(12);
        }
        if (text.startsWith("//127.0.0.1/")) {
            host = "127.0.0.1";
            return text.substring(12);
        }
        throw new IOException();
    }

    // Queries.

    public long availableSize() {
        checkRead();
        try {
            return availableSize(path);
        } catch (IOException e) {
            return -1;
        }
    }

    public long totalSize() {
        checkRead();
        try {
            return totalSize(path);
        } catch (IOException e) {
            return -1;
        }
    }

    public long usedSize() {
        checkRead();
        try {
            return usedSize(path);
        } catch (IOException e) {
            return -1;
        }
    }

    public boolean canRead() {
        checkRead();
        return canRead(path);
    }

    public boolean canWrite() {
        checkRead();
        return canWrite(path);
    }

    public boolean exists() {
        checkRead();
        return typeOf(path) != FileCodes.TYPE_MISSING;
    }

    public boolean isDirectory() {
        checkRead();
        return typeOf(path) == FileCodes.TYPE_DIRECTORY;
    }

    public boolean isHidden() {
        checkRead();
        return isHidden(path);
    }

    public long lastModified() {
        checkRead();
        return lastModified(path);
    }

    public long fileSize() throws IOException {
        checkAccess(ACCESS_READ);
        checkOpen();
        int type = typeOf(path);
        if (type == FileCodes.TYPE_DIRECTORY) {
            throw new IOException();
        }
        checkMode(READ);
        return type == FileCodes.TYPE_MISSING ? -1 : sizeOf(path);
    }

    public long directorySize(boolean includeSubDirs) throws IOException {
        checkAccess(ACCESS_READ);
        checkOpen();
        int type = typeOf(path);
        if (type == FileCodes.TYPE_FILE) {
            throw new IOException();
        }
        if (type == FileCodes.TYPE_MISSING) {
            return -1;
        }
        checkMode(READ);
        return directorySize(path, includeSubDirs);
    }

    public Enumeration list() throws IOException {
        checkListable();
        return names(null, false);
    }

    public Enumeration list(String filter, boolean includeHidden) throws IOException {
        checkListable();
        if (filter == null) {
            throw new NullPointerException();
        }
        filter = decoded("the filter", filter);
        checkPath(filter);
        if (!checkName(filter, FileCodes.NAME_FILTER) || filter.indexOf('/') >= 0) {
            throw new IllegalArgumentException();
        }
        return names(new FileNameFilter(filter), includeHidden);
    }

    // Changes.

    public void create() throws IOException {
        checkAccess(ACCESS_WRITE);
        checkOpen();
        checkMode(WRITE);
        if (typeOf(path) != FileCodes.TYPE_MISSING || urlPath.endsWith("/")
                || typeOf(deviceParent) != FileCodes.TYPE_DIRECTORY) {
            throw new IOException();
        }
        NativeFile.open(path, mode).closeNative();
    }

    public void mkdir() throws IOException {
        checkAccess(ACCESS_WRITE);
        checkOpen();
        if (typeOf(path) != FileCodes.TYPE_MISSING) {
            throw new IOException();
        }
        checkMode(WRITE);
        if (typeOf(deviceParent) != FileCodes.TYPE_DIRECTORY) {
            throw new IOException();
        }
        if (!urlPath.endsWith("/")) {
            urlPath += "/";
            name += "/";
            path += "/";
        }
        mkdir(path);
    }

    public void delete() throws IOException {
        checkChangeable();
        checkOpen();
        checkMode(WRITE);
        if (typeOf(path) == FileCodes.TYPE_MISSING) {
            throw new IOException();
        }
        delete(path);
    }

    public void rename(String newName) throws IOException {
        checkChangeable();
        checkOpen();
        checkMode(WRITE);
        newName = decoded("the new name", newName);
        checkPath(newName);
        int type = typeOf(path);
        if (!checkName(newName, FileCodes.NAME_FILE)) {
            throw new IOException();
        }
        int slash = newName.indexOf('/');
        if (slash >= 0 && slash != newName.length() - 1) {
            throw new IllegalArgumentException();
        }
        if (type == FileCodes.TYPE_MISSING
                || (type == FileCodes.TYPE_FILE && newName.endsWith("/"))) {
            throw new IOException();
        }
        if (type == FileCodes.TYPE_DIRECTORY && !newName.endsWith("/")) {
            newName += "/";
        }
        String newUrlPath = urlParent + newName;
        String newDevice = FileSystemRegistryImpl.getInstance().toDevicePath(newUrlPath);
        if (placeOf(newDevice) != FREE) {
            throw new SecurityException();
        }
        rename(path, newDevice);
        urlPath = newUrlPath;
        name = newName;
        path = newDevice;
    }

    public void truncate(long byteOffset) throws IOException {
        checkAccess(ACCESS_WRITE);
        checkOpen();
        checkMode(WRITE);
        if (typeOf(path) != FileCodes.TYPE_FILE) {
            throw new IOException();
        }
        if (byteOffset < 0) {
            throw new IllegalArgumentException();
        }
        boolean wasOpen = handleValid != 0;
        if (!wasOpen) {
            length = -1;
        }
        openNative();
        try {
            if (byteOffset < getLength()) {
                // The connection's streams are flushed before the cut.
                flush();
                truncate((int) byteOffset);
            }
        } finally {
            if (!wasOpen) {
                closeNative();
            }
        }
    }

    public void setHidden(boolean hidden) throws IOException {
        setHidden(pathForAttributes(), hidden);
    }

    public void setReadable(boolean readable) throws IOException {
        setReadable(pathForAttributes(), readable);
    }

    public void setWritable(boolean writable) throws IOException {
        setWritable(pathForAttributes(), writable);
    }

    // Streams.

    public InputStream openInputStream() throws IOException {
        checkStreamable(READ);
        return super.openInputStream();
    }

    public OutputStream openOutputStream() throws IOException {
        checkStreamable(WRITE);
        return super.openOutputStream();
    }

    public OutputStream openOutputStream(long byteOffset) throws IOException {
        if (byteOffset < 0) {
            throw new IllegalArgumentException();
        }
        OutputStream out = openOutputStream();
        long end = getLength();
        seekWrite((int) (byteOffset < end ? byteOffset : end));
        return out;
    }

    // Moving the connection.

    public void setFileConnection(String fileName) throws IOException {
        checkOpen();
        if (fileName == null) {
            throw new NullPointerException();
        }
        if (typeOf(path) != FileCodes.TYPE_DIRECTORY) {
            throw new IOException();
        }
        SuiteText.check("the file name", fileName, SuiteText.URL_LIMIT, true);
        String newUrlPath;
        if (fileName.equals("..")) {
            if (urlParent.length() == 0) {
                throw new IOException();
            }
            newUrlPath = urlParent;
        } else {
            checkPath(fileName);
            int nameKind = fileName.endsWith("/") ? FileCodes.NAME_DIRECTORY : FileCodes.NAME_FILE;
            if (!checkName(fileName, nameKind)) {
                throw new IOException();
            }
            boolean listed = false;
            for (Enumeration e = list(); e.hasMoreElements() && !listed;) {
                listed = fileName.equals(e.nextElement());
            }
            int slash = fileName.indexOf('/');
            if (!listed || (slash >= 0 && slash != fileName.length() - 1)) {
                throw new IllegalArgumentException();
            }
            newUrlPath = urlParent + name + fileName;
        }
        String device = FileSystemRegistryImpl.getInstance().toDevicePath(newUrlPath);
        int newAccess = accessOf(device);
        if ((newAccess & mode) == 0) {
            throw new SecurityException();
        }
        access = newAccess;
        target(newUrlPath, device);
    }

    // Names.

    public String getName() {
        return urlParent.length() == 0 ? "" : name;
    }

    public String getPath() {
        return "/" + (urlParent.length() == 0 ? name : urlParent);
    }

    public String getURL() {
        return "file://" + host + "/" + UriUtil.escapeUtf8(urlPath, "-_.!~*'()/:");
    }

    public boolean isOpen() {
        return connectionOpen != 0;
    }

    // The checks.

    /** The access the target has now, taken from the path the file layer reaches now. */
    private void checkAccess(int bit) {
        access = accessOf(path);
        if ((access & bit) == 0) {
            throw new SecurityException();
        }
    }

    /**
     * The access check of a change to the target itself (delete, rename, attributes): write
     * access, and the target holds none of the runtime's folders.
     */
    private void checkChangeable() {
        int place = placeOf(path);
        access = place == INSIDE ? 0 : ACCESS_READ | ACCESS_WRITE;
        if (place != FREE) {
            throw new SecurityException();
        }
    }

    private void checkOpen() {
        if (connectionOpen == 0) {
            throw new ConnectionClosedException();
        }
    }

    /** A read-type operation needs a mode with READ, a write-type one a mode with WRITE. */
    private void checkMode(int needed) {
        if ((mode & needed) == 0) {
            throw new IllegalModeException();
        }
    }

    private void checkRead() {
        checkAccess(ACCESS_READ);
        checkOpen();
        checkMode(READ);
    }

    private void checkListable() throws IOException {
        checkAccess(ACCESS_READ);
        checkOpen();
        if (typeOf(path) != FileCodes.TYPE_DIRECTORY) {
            throw new IOException();
        }
        checkMode(READ);
    }

    private void checkStreamable(int needed) throws IOException {
        checkAccess(needed == READ ? ACCESS_READ : ACCESS_WRITE);
        if (connectionOpen == 0 || typeOf(path) != FileCodes.TYPE_FILE) {
            throw new IOException();
        }
        checkMode(needed);
    }

    /** The checks of the attribute changes; the device path to change. */
    private String pathForAttributes() throws IOException {
        checkChangeable();
        checkOpen();
        if (typeOf(path) == FileCodes.TYPE_MISSING) {
            throw new IOException();
        }
        checkMode(WRITE);
        return path;
    }

    /** IllegalArgumentException for a path with a "." or ".." name. */
    /**
     * A name or URL a suite handed over with its %-escapes decoded: IllegalArgumentException
     * when the text as given or as decoded (an escaped control or a lone surrogate's bytes)
     * fails the check of a suite's texts.
     */
    private static String decoded(String what, String text) {
        SuiteText.check(what, text, SuiteText.URL_LIMIT, true);
        String decoded = UriUtil.unescapeUtf8(text);
        SuiteText.check(what, decoded, SuiteText.URL_LIMIT, true);
        return decoded;
    }

    private static void checkPath(String path) {
        if (path.indexOf("/../") >= 0 || path.indexOf("/./") >= 0 || path.startsWith("../")
                || path.startsWith("./") || path.equals("..") || path.equals(".")
                || path.endsWith("/..") || path.endsWith("/.")) {
            throw new IllegalArgumentException();
        }
    }

    /** Read and write, unless the path lies inside one of the runtime's folders: then nothing. */
    private static int accessOf(String device) {
        return placeOf(device) == INSIDE ? 0 : ACCESS_READ | ACCESS_WRITE;
    }

    /**
     * Where the path lies among the runtime's folders, judged both as spelled and where the
     * file layer takes it (separators and empty names normalised, links followed), ASCII case
     * ignored. A path the file layer cannot reach at all counts as inside.
     */
    private static int placeOf(String device) {
        String resolved = resolve(device);
        if (resolved == null) {
            return INSIDE;
        }
        return Math.max(placeAsSpelled(device), placeAsSpelled(resolved));
    }

    private static int placeAsSpelled(String device) {
        String path = device.endsWith("/") ? device : device + "/";
        if (!path.startsWith("/")) {
            path = "/" + path;
        }
        String[] folders = reservedFolders();
        int place = FREE;
        for (int i = 0; i < folders.length; i++) {
            String folder = folders[i];
            if (folder == null) {
                continue;
            }
            if (startsWithIgnoreCase(path, folder)) {
                return INSIDE;
            }
            if (startsWithIgnoreCase(folder, path)) {
                place = ABOVE;
            }
        }
        return place;
    }

    private static boolean startsWithIgnoreCase(String text, String prefix) {
        return text.length() >= prefix.length()
                && text.substring(0, prefix.length()).equalsIgnoreCase(prefix);
    }

    /** The storage base directory, the security root and the certificate folders, each ending with "/". */
    private static String[] reservedFolders() {
        String root = System.getProperty("File.rootdir");
        return new String[] {
            folder(System.getProperty("File.basedir")),
            folder(System.getProperty("Ams.securityroot")),
            root == null ? null : folder(folder(root) + "certs"),
        };
    }

    private static String folder(String path) {
        if (path == null) {
            return null;
        }
        String resolved = resolve(path);
        String folder = resolved != null ? resolved : path;
        return folder.endsWith("/") ? folder : folder + "/";
    }

    /** Takes a new target: its URL path and device path and the parts derived from them. */
    private void target(String newUrlPath, String device) {
        urlPath = newUrlPath;
        path = device;
        deviceParent = parentOf(device);
        urlParent = parentOf(newUrlPath);
        name = newUrlPath.substring(urlParent.length());
        if (newUrlPath.equals("/")) {
            name = "/";
        }
    }

    /** Everything up to and including the last "/" before the final character. */
    private static String parentOf(String path) {
        if (path.length() <= 1) {
            return "";
        }
        return path.substring(0, path.lastIndexOf('/', path.length() - 2) + 1);
    }

    private Enumeration names(FileNameFilter filter, boolean includeHidden) throws IOException {
        Vector entries = listImpl(path, false);
        Vector names = new Vector(entries.size());
        for (int i = 0; i < entries.size(); i++) {
            String entry = (String) entries.elementAt(i);
            if (!includeHidden && isHidden(entry)) {
                continue;
            }
            String last = entry.substring(parentOf(entry).length());
            if (filter == null || filter.matches(last)) {
                names.addElement(last);
            }
        }
        return names.elements();
    }
}
