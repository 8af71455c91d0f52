package com.vorx.io;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Vector;
import com.vorx.vm.NativeResource;
import javax.microedition.io.Connection;
import javax.microedition.io.ContentConnection;
import javax.microedition.io.InputConnection;
import javax.microedition.io.OutputConnection;
import javax.microedition.io.StreamConnection;

/**
 * A file or folder of the device. The static operations work on device paths ("/"
 * separated); an instance stands for one file with at most one input and one output stream
 * open at a time. A failure of the file layer becomes an IOException whose message is the path
 * and, when the system gave one, its reason in the system's words ("/a/b: File too large");
 * a use the class itself refuses (a stream opened twice, a closed stream) names the path alone.
 *
 * The native handle opens with the first stream (or openNative) and closes when the
 * connection is closed and no stream remains, when the output stream closes with no input
 * stream open, when closeStreamsOn names the file's path, or when the collector releases a
 * forgotten file.
 */
public class NativeFile implements NativeResource, Connection, ContentConnection,
        InputConnection, OutputConnection, StreamConnection {
    /** Streams (and subclasses) that use the native file; 0 when none does. */
    protected int useCount;
    protected InputStream inputStream;
    protected OutputStream outputStream;
    protected byte connectionOpen;
    protected int nativePosition;
    protected int readPosition;
    protected int writePosition;
    /** The length in bytes; -1 until first asked. */
    protected int length;
    protected String encoding;
    protected String type;
    protected byte handleValid;
    /** Bit 0 read, bit 1 write. */
    protected int mode;
    protected String path;
    protected int nativeHandle;
    /** Whether flush and close write the file's data through to the device. */
    private boolean syncs = true;
    /** The access the open handle has: mode, or READ for a read-only file. */
    private int handleMode;

    public static final int READ = FileCodes.MODE_READ;
    public static final int WRITE = FileCodes.MODE_WRITE;
    private static final int READ_WRITE = READ | WRITE;

    /** The files whose native handle is open. */
    private static Vector openFiles;

    static {
        openFiles = new Vector(8);
    }

    public NativeFile(String path, int mode) {
        this.path = path;
        this.mode = mode;
        length = -1;
        connectionOpen = 1;
    }

    /** Closes the native handle of a file nobody refers to any more. */
    public void release() {
        if (handleValid != 0) {
            handleValid = 0;
            closeHandle(nativeHandle);
        }
    }

    public String getType() {
        return type;
    }

    public String getEncoding() {
        return encoding;
    }

    public InputStream openInputStream() throws IOException {
        if ((mode & READ) == 0 || inputStream != null) {
            throw new IOException(path);
        }
        readPosition = 0;
        openNative(READ);
        inputStream = new NativeFileInputStream(this, 0, -1);
        return inputStream;
    }

    public OutputStream openOutputStream() throws IOException {
        if ((mode & WRITE) == 0 || outputStream != null) {
            throw new IOException(path);
        }
        writePosition = 0;
        openNative(WRITE);
        outputStream = new NativeFileOutputStream(this);
        return outputStream;
    }

    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(openInputStream());
    }

    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(openOutputStream());
    }

    /** Closes the connection; the native file closes too when no stream uses it. */
    public void close() throws IOException {
        if (connectionOpen != 0) {
            connectionOpen = 0;
            if (inputStream == null && outputStream == null) {
                closeNative();
            }
        }
    }

    /** The length, asking the file layer when it is not known yet; -1 when that fails. */
    public long getLength() {
        if (length == -1) {
            length = nativeSizeOf(path);
        }
        return length;
    }

    public String getPath() {
        return path;
    }

    public void openNative() throws IOException {
        openNative(mode);
    }

    /**
     * Opens the device file, when it is not open yet, for the access wanted (READ, WRITE or
     * both). A read-only file reads through a connection opened for reading and writing: its
     * handle is then opened for reading only, and writing needs the file opened again once
     * no stream uses the handle.
     */
    private void openNative(int wanted) throws IOException {
        if (handleValid != 0 && (handleMode & wanted) != wanted) {
            if (useCount > 0 || inputStream != null || outputStream != null) {
                throw new IOException(path);
            }
            closeNative();
        }
        if (handleValid == 0) {
            int opened = mode;
            int handle = nativeOpen(path, mode);
            if (handle < 0 && wanted == READ && mode == READ_WRITE) {
                opened = READ;
                handle = nativeOpen(path, READ);
            }
            if (handle < 0) {
                throw failed(path, nativeReason());
            }
            nativeHandle = handle;
            handleMode = opened;
            handleValid = 1;
            nativePosition = 0;
            length = (int) getLength();
            openFiles.addElement(this);
        }
    }

    /**
     * Marks a scratch file whose contents need not reach the device before the kernel writes
     * them back on its own: its flush and close do not wait for the device.
     */
    public void leaveUnsynced() {
        syncs = false;
    }

    /**
     * Flushes a written file to the device and closes the native handle. The handle is
     * released even when the flush or the close fails; the failure (the flush's first) is then
     * an IOException naming the path and the system's reason, as the data may not be stored.
     */
    public void closeNative() throws IOException {
        if (handleValid != 0) {
            IOException failure = null;
            if ((handleMode & WRITE) != 0 && syncs
                    && nativeFlush(nativeHandle) != FileCodes.SUCCESS) {
                failure = failed(path, nativeReason());
            }
            handleValid = 0;
            openFiles.removeElement(this);
            nativePosition = 0;
            if (closeHandle(nativeHandle) != FileCodes.SUCCESS && failure == null) {
                failure = failed(path, nativeReason());
            }
            if (failure != null) {
                throw failure;
            }
        }
    }

    /** An input stream of this file has closed. */
    void inputStreamClosed(InputStream stream) throws IOException {
        if (inputStream == stream) {
            inputStream = null;
        }
        if (useCount > 0) {
            useCount--;
            if (useCount == 0 && outputStream == null) {
                closeNative();
            }
        }
    }

    /** The output stream has closed. */
    void outputStreamClosed() throws IOException {
        outputStream = null;
        if (inputStream == null) {
            closeNative();
        } else {
            flush();
        }
    }

    /** Bytes read at the read position, or -1 at the end of the file. */
    public synchronized int read(byte[] buffer, int offset, int count) throws IOException {
        return readHere(buffer, offset, count);
    }

    /** read, with the file's lock held by the caller. */
    private int readHere(byte[] buffer, int offset, int count) throws IOException {
        checkRange(buffer, offset, count);
        if (count == 0) {
            return 0;
        }
        if (readPosition < 0) {
            throw new IOException(path);
        }
        if (readPosition >= length) {
            return -1;
        }
        int n = length - readPosition;
        if (count < n) {
            n = count;
        }
        int done = nativeRead(nativeHandle, readPosition, buffer, offset, n);
        if (done == FileCodes.END_OF_FILE) {
            return -1;
        }
        if (done < 0) {
            throw failed(path, nativeReason());
        }
        readPosition += done;
        nativePosition = readPosition;
        return done;
    }

    public synchronized int readAt(int position, byte[] buffer, int offset, int count)
            throws IOException {
        readPosition = position;
        return readHere(buffer, offset, count);
    }

    /** Writes every byte at the write position; the file grows as needed. */
    public synchronized void write(byte[] buffer, int offset, int count) throws IOException {
        if (count == 0) {
            return;
        }
        checkRange(buffer, offset, count);
        if (writePosition < 0) {
            throw new IOException(path);
        }
        while (count > 0) {
            int done = nativeWrite(nativeHandle, writePosition, buffer, offset, count);
            // Every step must make progress: a write of nothing would repeat forever.
            if (done <= 0 || done > count) {
                throw failed(path, nativeReason());
            }
            writePosition += done;
            nativePosition = writePosition;
            offset += done;
            count -= done;
            if (writePosition > length) {
                length = writePosition;
            }
        }
    }

    /**
     * Writes every byte at a position, the file growing as needed (a position past the end
     * extends it first, as seekWrite does), for an owner whose own lock keeps every other use
     * of this file out: a record store's file and its rollback file. No monitor and no stream
     * positions. A range outside the buffer is an ArrayIndexOutOfBoundsException as for write,
     * any failure of the file layer an IOException.
     */
    public void writeAt(int position, byte[] buffer, int offset, int count) throws IOException {
        checkRange(buffer, offset, count);
        if (position > length) {
            moveTo(position);
        }
        while (count > 0) {
            int done = nativeWrite(nativeHandle, position, buffer, offset, count);
            // Every step must make progress: a write of nothing would repeat forever.
            if (done <= 0 || done > count) {
                throw failed(path, nativeReason());
            }
            position += done;
            offset += done;
            count -= done;
            if (position > length) {
                length = position;
            }
        }
    }

    /**
     * writeAt of count bytes at position here, then of secondCount bytes at secondPosition of
     * second, the second only once the first is whole: one call of the file layer when both
     * lie inside the files' lengths, as a record store's rewrite and its rollback file's
     * entries do. For owners as writeAt. Answers how many of the two writes were made whole
     * (2 when both were); a range outside a buffer is an ArrayIndexOutOfBoundsException.
     */
    public int writeBothAt(int position, byte[] buffer, int offset, int count, NativeFile second,
            int secondPosition, byte[] secondBuffer, int secondOffset, int secondCount) {
        // The native checks both ranges before it writes.
        if (position >= 0 && count > 0 && count <= length - position && secondPosition >= 0
                && secondCount > 0 && secondCount <= second.length - secondPosition) {
            return nativeWriteBoth(nativeHandle, position, buffer, offset, count,
                    second.nativeHandle, secondPosition, secondBuffer, secondOffset, secondCount);
        }
        try {
            writeAt(position, buffer, offset, count);
        } catch (IOException e) {
            return 0;
        }
        try {
            second.writeAt(secondPosition, secondBuffer, secondOffset, secondCount);
        } catch (IOException e) {
            return 1;
        }
        return 2;
    }

    /**
     * readAt for such an owner (see writeAt), without the monitor or the stream positions: the
     * bytes read, 0 for none asked, -1 at the end of the file.
     */
    public int readAtOwned(int position, byte[] buffer, int offset, int count)
            throws IOException {
        checkRange(buffer, offset, count);
        if (count == 0) {
            return 0;
        }
        if (position < 0) {
            throw new IOException(path);
        }
        if (position >= length) {
            return -1;
        }
        if (count > length - position) {
            count = length - position;
        }
        int done = nativeRead(nativeHandle, position, buffer, offset, count);
        if (done == FileCodes.END_OF_FILE) {
            return -1;
        }
        if (done < 0) {
            throw failed(path, nativeReason());
        }
        return done;
    }

    /** Moves the write position; a position past the end extends the file at once. */
    public void seekWrite(int position) throws IOException {
        writePosition = position;
        if (position > length) {
            moveTo(position);
        }
    }

    /** Moves the native handle, extending the file when the position lies past its end. */
    public void moveTo(int position) throws IOException {
        if (position < 0 || (position > length && (mode & WRITE) == 0)) {
            throw new IOException(path);
        }
        if (nativeSetLength(nativeHandle, position) != FileCodes.SUCCESS) {
            throw failed(path, nativeReason());
        }
        nativePosition = position;
        if (position > length) {
            length = position;
        }
    }

    /**
     * Cuts the file to a smaller length; positions past the new end move back to it. The cut
     * does not wait for the device: a caller whose earlier writes must reach the device before
     * the cut calls flush first.
     */
    public void truncate(int newLength) throws IOException {
        if ((mode & WRITE) == 0) {
            throw new IOException(path);
        }
        if (newLength >= length) {
            return;
        }
        if (nativeTruncate(nativeHandle, newLength) != FileCodes.SUCCESS) {
            throw failed(path, nativeReason());
        }
        length = newLength;
        if (nativePosition > newLength) {
            nativePosition = newLength;
        }
        if (readPosition > newLength) {
            readPosition = newLength;
        }
        if (writePosition > newLength) {
            writePosition = newLength;
        }
    }

    public void flush() throws IOException {
        if ((mode & WRITE) != 0 && syncs && nativeFlush(nativeHandle) != FileCodes.SUCCESS) {
            throw failed(path, nativeReason());
        }
    }

    void checkRange(byte[] buffer, int offset, int count) {
        int size = buffer.length;
        if (offset < 0 || count < 0 || offset + count < 0 || offset + count > size) {
            throw new ArrayIndexOutOfBoundsException(path);
        }
    }

    // Operations on paths.

    /** FileCodes.TYPE_MISSING, TYPE_FILE or TYPE_DIRECTORY. */
    public static int typeOf(String path) {
        return nativeTypeOf(path);
    }

    /** Whether a file or a directory is there. */
    public static boolean exists(String path) {
        int type = nativeTypeOf(path);
        return type == FileCodes.TYPE_FILE || type == FileCodes.TYPE_DIRECTORY;
    }

    public static boolean isFile(String path) {
        return nativeTypeOf(path) == FileCodes.TYPE_FILE;
    }

    public static int sizeOf(String path) throws IOException {
        int size = nativeSizeOf(path);
        if (size < 0) {
            throw failed(path, nativeReason());
        }
        return size;
    }

    public static int totalSize(String path) throws IOException {
        int size = nativeTotalSize(path);
        if (size < 0) {
            throw failed(path, nativeReason());
        }
        return size;
    }

    public static int availableSize(String path) throws IOException {
        int size = nativeAvailableSize(path);
        if (size < 0) {
            throw failed(path, nativeReason());
        }
        return size;
    }

    public static int usedSize(String path) throws IOException {
        return totalSize(path) - availableSize(path);
    }

    /** Bytes of the files in a folder (and below it when asked). */
    public static int directorySize(String path, boolean includeSubdirectories)
            throws IOException {
        int size = nativeDirectorySize(path, includeSubdirectories);
        if (size < 0) {
            throw failed(path, nativeReason());
        }
        return size;
    }

    /** Milliseconds since 1970; 0 when unknown. */
    public static long lastModified(String path) {
        long time = nativeLastModified(path);
        return time < 0 ? 0 : time;
    }

    public static void delete(String path) throws IOException {
        closeStreamsOn(path);
        if (nativeDelete(path) != FileCodes.SUCCESS) {
            throw failed(path, nativeReason());
        }
    }

    /** Fails when newPath exists: nothing is overwritten. */
    public static void rename(String path, String newPath) throws IOException {
        closeStreamsOn(path);
        if (nativeRename(path, newPath) != FileCodes.SUCCESS) {
            throw failed(path, nativeReason());
        }
    }

    public static void mkdir(String path) throws IOException {
        if (nativeMkdir(path) < 0) {
            throw failed(path, nativeReason());
        }
    }

    /**
     * The files (not folders) of the path's folder whose paths start with the path, in name
     * order, each as the folder's path followed by the file's name.
     */
    public static Vector list(String path) throws IOException {
        return listing(path, false);
    }

    /**
     * The entries of the path's folder whose paths start with the path, in name order: its
     * files and, unless flat, its folders (their paths end with "/").
     */
    public static Vector listImpl(String path, boolean flat) throws IOException {
        return listing(path, !flat);
    }

    private static Vector listing(String path, boolean folders) throws IOException {
        int[] state = new int[2];
        if (openDirectory(state) != FileCodes.SUCCESS) {
            throw new IOException(path);
        }
        Vector entries = new Vector(10);
        char[] buffer = new char[1024];
        boolean complete = false;
        try {
            while (true) {
                // The failure is checked before the loop's way back, which may switch threads.
                int n = readDirectory(path, buffer, 2 * buffer.length, state);
                if (n < 0) {
                    throw failed(path, nativeReason());
                }
                if (n == 0) {
                    break;
                }
                String entry = new String(buffer, 0, n);
                int slash = entry.indexOf('/', path.length());
                if (entry.startsWith(path)
                        && (slash < 0 || (folders && slash == entry.length() - 1))) {
                    entries.addElement(entry);
                }
            }
            complete = true;
        } finally {
            // A listing is closed on every way out; its own failure counts only after success.
            if (closeDirectory(state[1]) != FileCodes.SUCCESS && complete) {
                throw new IOException(path);
            }
        }
        return entries;
    }

    public static boolean isHidden(String path) {
        return exists(path) && nativeIsHidden(path) == FileCodes.SUCCESS;
    }

    /** Everything that exists is readable. */
    public static boolean canRead(String path) {
        return nativeTypeOf(path) != FileCodes.TYPE_MISSING;
    }

    public static boolean canWrite(String path) {
        return exists(path) && nativeCanWrite(path) == FileCodes.SUCCESS;
    }

    public static void setHidden(String path, boolean hidden) throws IOException {
        if (nativeSetHidden(path, hidden) != FileCodes.SUCCESS) {
            throw failed(path, nativeReason());
        }
    }

    /** Files cannot be made unreadable: nothing changes. */
    public static void setReadable(String path, boolean readable) {
    }

    public static void setWritable(String path, boolean writable) throws IOException {
        if (nativeSetWritable(path, writable) != FileCodes.SUCCESS) {
            throw failed(path, nativeReason());
        }
    }

    /** Whether a name is valid; mode FileCodes.NAME_FILTER allows "*" (a listing filter). */
    public static boolean checkName(String name, int mode) {
        return nativeCheckName(name, mode) == FileCodes.SUCCESS;
    }

    /**
     * The device path that a path reaches once the symbolic links of its existing part are
     * followed ("/" separated, from "/"; a final "/" stays), or null when the file layer
     * cannot reach it.
     */
    public static String resolve(String path) {
        return nativeResolve(path);
    }

    /**
     * FileCodes.SUCCESS when the path is the base directory (or none is set), else
     * FileCodes.OTHER_ROOT.
     */
    public static int checkRoot(String path) {
        return nativeCheckRoot(path);
    }

    public static NativeFile open(String path, int mode) throws IOException {
        NativeFile file = new NativeFile(path, mode);
        file.openNative();
        return file;
    }

    /** The input stream of a file, or null when the path names no file. */
    public static SeekableInputStream openInputStream(String path, int mode) throws IOException {
        if (!isFile(path)) {
            return null;
        }
        NativeFile file = new NativeFile(path, mode);
        try {
            InputStream stream = file.openInputStream();
            file.close();
            return (SeekableInputStream) stream;
        } catch (IOException e) {
            closeQuietly(file);
            throw e;
        }
    }

    /** The output stream of a file, which is made when missing. */
    public static EndianOutputStream openOutputStream(String path, int mode) throws IOException {
        NativeFile file = new NativeFile(path, mode);
        try {
            OutputStream stream = file.openOutputStream();
            file.close();
            return (EndianOutputStream) stream;
        } catch (IOException e) {
            closeQuietly(file);
            throw e;
        }
    }

    /** Closes the streams and native handles of every open file of that path. */
    public static void closeStreamsOn(String path) throws IOException {
        for (int i = openFiles.size() - 1; i >= 0; i--) {
            if (i >= openFiles.size()) {
                continue;
            }
            NativeFile file = (NativeFile) openFiles.elementAt(i);
            if (!file.path.equals(path)) {
                continue;
            }
            if (file.inputStream != null) {
                file.inputStream.close();
            }
            if (file.outputStream != null) {
                file.outputStream.close();
            }
            file.closeNative();
        }
    }

    private static void closeQuietly(NativeFile file) {
        try {
            file.close();
        } catch (IOException ignored) {
            // The first failure is the one reported.
        }
    }

    /**
     * The exception of a failure of the file layer: the path, and the reason when there is one.
     * The reason is asked as the argument, right after the failed native (no call between
     * them, so no other thread's file operation can come first).
     */
    private static IOException failed(String path, String reason) {
        return new IOException(reason == null ? path : path + ": " + reason);
    }

    // The file layer. Paths are device paths; every native answers a code of FileCodes (or a
    // size, length or handle) and never throws (a null path is a NullPointerException).

    /**
     * The system's text for the reason of the last native's failure ("No space left on
     * device"), or null when it gave none.
     */
    private static native String nativeReason();

    private static native int nativeTypeOf(String path);

    private static native int nativeSizeOf(String path);

    private static native int nativeTotalSize(String path);

    private static native int nativeAvailableSize(String path);

    private static native int nativeDirectorySize(String path, boolean includeSubdirectories);

    private static native long nativeLastModified(String path);

    private static native int nativeDelete(String path);

    private static native int nativeRename(String path, String newPath);

    private static native int nativeMkdir(String path);

    private static native int nativeIsHidden(String path);

    private static native int nativeCanWrite(String path);

    private static native int nativeSetHidden(String path, boolean hidden);

    private static native int nativeSetWritable(String path, boolean writable);

    private static native int nativeCheckName(String name, int mode);

    private static native int nativeCheckRoot(String path);

    private static native String nativeResolve(String path);

    /** A new listing state in state[0..1]; 0. */
    private static native int openDirectory(int[] state);

    /**
     * The next entry of the path's folder in buffer (capacity in bytes): its length, 0 after
     * the last, -1 on error.
     */
    private static native int readDirectory(String path, char[] buffer, int capacity,
            int[] state);

    private static native int closeDirectory(int handle);

    /** The handle of the opened file, or -1. */
    private static native int nativeOpen(String path, int mode);

    /** Bytes read into buffer[offset...], END_OF_FILE at the end of the file, -1 on error. */
    private static native int nativeRead(int handle, int position, byte[] buffer, int offset,
            int count);

    /** Bytes written from buffer[offset...], or -1. */
    private static native int nativeWrite(int handle, int position, byte[] buffer, int offset,
            int count);

    /**
     * Writes count bytes from buffer[offset...] at position of the file of handle, then
     * secondCount bytes from secondBuffer[secondOffset...] at secondPosition of secondHandle's
     * once the first were all written: how many of the two were written whole. A range
     * outside its buffer is an ArrayIndexOutOfBoundsException before either write.
     */
    private static native int nativeWriteBoth(int handle, int position, byte[] buffer,
            int offset, int count, int secondHandle, int secondPosition, byte[] secondBuffer,
            int secondOffset, int secondCount);

    private static native int closeHandle(int handle);

    private static native int nativeFlush(int handle);

    private static native int nativeTruncate(int handle, int length);

    private static native int nativeSetLength(int handle, int length);
}
