package java.lang;

import com.vorx.suite.JarResourceLoader;
import com.vorx.suite.SuiteClassLoader;
import com.vorx.util.StringUtil;
import com.vorx.vm.ImageManifest;
import java.io.InputStream;

/**
 * A class of the running program. Its instances are the class records themselves: the
 * fields below are the record's words 3 to 20 in order (words 15 to 20 exist only in the
 * records of classes loaded at run time), read by the kernel, the loader and the compiler.
 */
public final class Class {
    private static final int ACC_INTERFACE = 0x200;
    private static final int FLAG_NEW_INSTANCE_ANY_PACKAGE = 1 << 14;
    private static final int FLAG_NEW_INSTANCE_REFUSED = 1 << 15;
    private static final int FLAG_VISIBLE_BY_NAME = 1 << 23;
    private static final int FLAG_PRIMITIVE = 1 << 24;
    private static final int FLAG_ARRAY = 1 << 25;
    private static final int FLAG_NAMED = 1 << 31;
    /** Interface, abstract, primitive or array class: nothing to instantiate. */
    private static final int NOT_INSTANTIABLE = 0x3000600;
    private static final String IMAGE_MANIFEST = "/META-INF/MANIFEST.MF";

    private int flags;
    private String name;
    private Class superclass;
    private Class[] interfaces;
    private int instanceSize;
    private int depthAndSlots;
    private int vtable;
    private int constructor;
    private int staticInitializer;
    private int indexAndLoader;
    private int initState;
    private int memberCounts;
    private Object pendingSuperclassName;
    private Object pendingInterfacesOrError;
    private Object constantPool;
    private Object loaderData;
    private Object fieldInfos;
    private Object memberInfos;

    private Class() {
    }

    public static Class forName(String className) throws ClassNotFoundException {
        if (className.length() == 0 || className.indexOf('/') >= 0) {
            throw new ClassNotFoundException(className);
        }
        Class c = lookup(className);
        if (c == null) {
            throw new ClassNotFoundException(className);
        }
        c.initialize();
        return c;
    }

    public Object newInstance() throws InstantiationException, IllegalAccessException {
        return newInstanceFrom(this, this);
    }

    /** newInstance on behalf of a method of class caller; compiled code calls it directly. */
    static Object newInstanceFrom(Class c, Class caller)
            throws InstantiationException, IllegalAccessException {
        if ((c.flags & NOT_INSTANTIABLE) != 0 || c.constructor == 0) {
            throw new InstantiationException();
        }
        if (c.vtable == 0) {
            throw new IllegalAccessException();
        }
        if (caller != c && (c.flags & FLAG_NEW_INSTANCE_ANY_PACKAGE) == 0) {
            if ((c.flags & FLAG_NEW_INSTANCE_REFUSED) != 0
                    || !samePackage(c.getName(), caller.getName())) {
                throw new IllegalAccessException();
            }
        }
        if ((c.flags & (FLAG_NAMED | FLAG_VISIBLE_BY_NAME)) == 0
                && (caller.flags & FLAG_VISIBLE_BY_NAME) != 0) {
            throw new IllegalAccessException();
        }
        return c.instantiate();
    }

    private static boolean samePackage(String a, String b) {
        int end = a.lastIndexOf('.');
        return end == b.lastIndexOf('.') && a.regionMatches(false, 0, b, 0, end);
    }

    public boolean isInstance(Object obj) {
        return obj != null && isAssignableFrom(obj.getClass());
    }

    public native boolean isAssignableFrom(Class cls);

    public boolean isInterface() {
        return (flags & ACC_INTERFACE) != 0;
    }

    public boolean isArray() {
        return (flags & FLAG_ARRAY) != 0;
    }

    public String getName() {
        if (name == null) {
            return "SystemClass" + (short) indexAndLoader;
        }
        return name;
    }

    public String toString() {
        if (isInterface()) {
            return "interface " + getName();
        }
        if ((flags & FLAG_PRIMITIVE) != 0) {
            return getName();
        }
        return "class " + getName();
    }

    /**
     * The running suite's resource of that name, or null. A name without a leading '/' is
     * taken relative to this class's package; a name that climbs above the root names
     * nothing. A class of the class image answers "/META-INF/MANIFEST.MF" with the image's
     * own manifest.
     */
    public InputStream getResourceAsStream(String name) {
        if (!name.startsWith("/")) {
            String className = getName();
            name = className.substring(0, className.lastIndexOf('.') + 1).replace('.', '/')
                    + name;
        }
        int[] errors = new int[1];
        name = StringUtil.normalizeResourcePath(name, errors);
        if (errors[0] == 0 && (short) indexAndLoader >= 0 && name.equals(IMAGE_MANIFEST)) {
            return ImageManifest.open();
        }
        JarResourceLoader loader = SuiteClassLoader.getResourceLoader();
        if (errors[0] != 0 || loader == null) {
            return null;
        }
        return loader.getResourceAsStream(name.startsWith("/") ? name.substring(1) : name);
    }

    /** The class of this name that the linker finds, or null. */
    private static native Class lookup(String className);

    /** Runs the static initialisers of this class and its superclasses unless done. */
    private native void initialize();

    /** Allocates an instance and runs its constructor without arguments. */
    private native Object instantiate();
}
