package com.vorx.suite;

/** Loads the classes of a suite; holds the running suite's resource loader. */
public final class SuiteClassLoader {
    /** The running suite's resources; null when no suite runs. */
    private static JarResourceLoader resourceLoader;

    private SuiteClassLoader() {
    }

    public static JarResourceLoader getResourceLoader() {
        return resourceLoader;
    }

    public static void setResourceLoader(JarResourceLoader loader) {
        resourceLoader = loader;
    }
}
