package javax.microedition.m3g;

import java.io.IOException;
import java.io.InputStream;
import javax.microedition.io.Connector;
import javax.microedition.lcdui.Image;

/**
 * Loads M3G files (with their external references), PNG images and any image LCDUI
 * decodes, from a resource name, a URL or bytes.
 */
public class Loader {
    static final int ERROR_NONE = -1;
    static final int ERROR_ABORT = -2;
    static final int ERROR_NOTFOUND = -3;
    static final int ERROR_READ = -4;
    static final int ERROR_UNABLETOCREATE = -5;
    static final int ERROR_UNABLETOFREE = -6;
    static final int ERROR_INVALIDHEADER = -7;
    static final int ERROR_INVALIDBODY = -8;
    static final int ERROR_INVALIDCHECKSUM = -9;
    static final int ERROR_UNKNOWN = -10;
    static final int ERROR_DATAPASTEOF = -11;

    private static final byte[] pngIdentifier = {(byte) 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A,
        0x1A, 0x0A};
    private static final int m3gIdentifierLength = 12;
    private static final int BLOCK_SIZE = 4096;
    /** External references nest at most this deep (a file may not reach itself). */
    private static final int MAX_REFERENCE_DEPTH = 8;

    int engineHandle;
    private EnginePeer peer;
    private byte[] nameBuffer;

    Loader(int handle) {
        engineHandle = handle;
        peer = new EnginePeer(handle);
        Engine.addJavaPeer(handle, this);
    }

    private Loader() {
        this(create());
    }

    public static Object3D[] load(byte[] data, int offset) throws IOException {
        if (data == null) {
            throw new NullPointerException();
        }
        if (offset < 0 || offset >= data.length) {
            throw new IndexOutOfBoundsException();
        }
        try {
            return loadBytes(data, offset, true);
        } catch (Exception e) {
            throw translate(e);
        }
    }

    public static Object3D[] load(String name) throws IOException {
        if (name == null) {
            throw new NullPointerException();
        }
        try {
            return loadName(name, true, new String[0]);
        } catch (Exception e) {
            throw translate(e);
        }
    }

    private static IOException translate(Exception e) {
        if (e instanceof SecurityException) {
            String m = e.getMessage();
            throw m == null ? new SecurityException() : new SecurityException(m);
        }
        String m = e.getMessage();
        return m == null ? new IOException() : new IOException(m);
    }

    private static Object3D[] loadBytes(byte[] data, int offset, boolean extensions)
            throws IOException {
        Loader loader = new Loader();
        int r;
        try {
            r = loader.onDataStart(extensions);
            int remaining = data.length - offset;
            int at = offset;
            if (r == ERROR_NONE && remaining > m3gIdentifierLength) {
                r = loader.onData(data, at, m3gIdentifierLength);
                at += m3gIdentifierLength;
                remaining -= m3gIdentifierLength;
            }
            if (r == ERROR_NONE) {
                r = loader.onData(data, at, remaining);
            }
            while (r >= 0) {
                loader.resolveXREFs(null, new String[0]);
                r = loader.onData(data, at + r, remaining - r);
            }
            if (r == ERROR_NONE || r == ERROR_DATAPASTEOF) {
                r = loader.onDataEnd();
            }
        } catch (IOException e) {
            loader.onError(ERROR_UNKNOWN);
            throw e;
        } catch (RuntimeException e) {
            loader.onError(ERROR_UNKNOWN);
            throw e;
        }
        if (r == ERROR_NONE) {
            return loader.roots();
        }
        if (startsWith(data, offset, data.length - offset, pngIdentifier)) {
            return new Object3D[] {(Image2D) Engine.instantiate(decodePNG(data, offset,
                    data.length - offset))};
        }
        Image image = Image.createImage(data, offset, data.length - offset);
        return new Object3D[] {new Image2D(Image2D.RGBA, image)};
    }

    private static InputStream open(String name) throws IOException {
        InputStream in = Loader.class.getResourceAsStream(name);
        return in != null ? in : Connector.openInputStream(name);
    }

    private static Object3D[] loadName(String name, boolean extensions, String[] chain)
            throws IOException {
        Loader loader = new Loader();
        InputStream in = open(name);
        int r;
        try {
            try {
                r = loader.onDataStart(extensions);
                byte[] block = new byte[BLOCK_SIZE];
                if (r == ERROR_NONE) {
                    int count = readFully(in, block, m3gIdentifierLength);
                    if (count > 0) {
                        r = loader.onData(block, 0, count);
                    }
                }
                String[] inner = append(chain, name);
                while (r == ERROR_NONE) {
                    int count = in.read(block, 0, BLOCK_SIZE);
                    if (count < 0) {
                        break;
                    }
                    r = loader.onData(block, 0, count);
                    while (r >= 0) {
                        loader.resolveXREFs(name, inner);
                        r = loader.onData(block, r, count - r);
                    }
                }
                if (r == ERROR_NONE) {
                    r = loader.onDataEnd();
                }
            } catch (IOException e) {
                loader.onError(ERROR_UNKNOWN);
                throw e;
            } catch (RuntimeException e) {
                loader.onError(ERROR_UNKNOWN);
                throw e;
            }
        } finally {
            in.close();
        }
        if (r == ERROR_NONE) {
            return loader.roots();
        }
        Image2D png = loadPNG(name);
        if (png != null) {
            return new Object3D[] {png};
        }
        Image image;
        try {
            image = Image.createImage(name);
        } catch (IOException e) {
            InputStream stream = Connector.openInputStream(name);
            try {
                image = Image.createImage(stream);
            } finally {
                stream.close();
            }
        }
        return new Object3D[] {new Image2D(Image2D.RGBA, image)};
    }

    private static Image2D loadPNG(String name) throws IOException {
        InputStream in = open(name);
        try {
            byte[] data = new byte[BLOCK_SIZE];
            int count = in.read(data, 0, pngIdentifier.length);
            if (count <= 0) {
                throw new IOException();
            }
            count += readFully(in, data, count, pngIdentifier.length - count);
            if (!startsWith(data, 0, count, pngIdentifier)) {
                return null;
            }
            while (true) {
                if (count == data.length) {
                    byte[] grown = new byte[data.length + BLOCK_SIZE];
                    System.arraycopy(data, 0, grown, 0, count);
                    data = grown;
                }
                int n = in.read(data, count, data.length - count);
                if (n < 0) {
                    break;
                }
                count += n;
            }
            return (Image2D) Engine.instantiate(decodePNG(data, 0, count));
        } finally {
            in.close();
        }
    }

    private static int readFully(InputStream in, byte[] buffer, int length) throws IOException {
        return readFully(in, buffer, 0, length);
    }

    private static int readFully(InputStream in, byte[] buffer, int offset, int length)
            throws IOException {
        int total = 0;
        while (total < length) {
            int n = in.read(buffer, offset + total, length - total);
            if (n < 0) {
                break;
            }
            total += n;
        }
        return total;
    }

    private static boolean startsWith(byte[] data, int offset, int length, byte[] prefix) {
        if (length < prefix.length) {
            return false;
        }
        for (int i = 0; i < prefix.length; i++) {
            if (data[offset + i] != prefix[i]) {
                return false;
            }
        }
        return true;
    }

    private static String[] append(String[] chain, String name) {
        String[] longer = new String[chain.length + 1];
        System.arraycopy(chain, 0, longer, 0, chain.length);
        longer[chain.length] = name;
        return longer;
    }

    private void resolveXREFs(String referrer, String[] chain) throws IOException {
        while (true) {
            int n = getXREFName(null);
            if (n < 0) {
                return;
            }
            if (nameBuffer == null || nameBuffer.length != n) {
                nameBuffer = new byte[n];
            }
            getXREFName(nameBuffer);
            String name = new String(nameBuffer, "UTF-8");
            if (isRelative(name)) {
                if (referrer == null) {
                    throw new IOException("XREF resource [" + name + "] has relative URI.");
                }
                int slash = referrer.lastIndexOf('/');
                name = slash < 0 ? "/" + name : referrer.substring(0, slash + 1) + name;
            }
            if (chain.length >= MAX_REFERENCE_DEPTH) {
                throw new IOException("XREF resource [" + name + "] nested too deeply.");
            }
            for (int i = 0; i < chain.length; i++) {
                if (chain[i].equals(name)) {
                    throw new IOException("XREF resource [" + name + "] refers to itself.");
                }
            }
            Object3D[] roots = loadName(name, getbContainsExtensions(), chain);
            if (roots == null) {
                throw new IOException("XREF resource [" + name + "] contained no roots.");
            }
            resolveXREF(roots[0]);
        }
    }

    private static boolean isRelative(String name) {
        if (name.length() == 0 || name.startsWith("//")) {
            return true;
        }
        if (name.startsWith("/")) {
            return false;
        }
        int end = name.length();
        String stops = "/?#";
        for (int i = 0; i < stops.length(); i++) {
            int at = name.indexOf(stops.charAt(i));
            if (at >= 0 && at < end) {
                end = at;
            }
        }
        return name.substring(0, end).indexOf(':') < 0;
    }

    private Object3D[] roots() {
        int n = getRootCount();
        if (n == 0) {
            return null;
        }
        Object3D[] roots = new Object3D[n];
        for (int i = n - 1; i >= 0; i--) {
            roots[i] = (Object3D) Engine.instantiate(getObject(i));
        }
        return roots;
    }

    private static native int create();

    private native int onDataStart(boolean extensions);

    private native int onData(byte[] data, int offset, int length);

    private native int onDataEnd();

    private native void onError(int status);

    private native int getRootCount();

    private native int getObject(int index);

    private native int getXREFName(byte[] name);

    private native void resolveXREF(Object3D object);

    private native boolean getbContainsExtensions();

    private static native int decodePNG(byte[] data, int offset, int length);
}
