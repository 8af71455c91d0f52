package com.vorx.suite;

import com.vorx.io.JarFile;
import com.vorx.util.StringUtil;
import java.io.IOException;
import java.io.InputStream;

/**
 * Serves the resources of a suite from its JAR (or its load-optimised copy). Class files
 * are not resources: a suite cannot read the code of a class through it.
 */
public class JarResourceLoader {
    private final JarFile jar;

    public JarResourceLoader(JarFile jar) {
        this.jar = jar;
    }

    /**
     * The entry named name (normalised; names that climb above the JAR's root and names
     * of class files give null), or null when the JAR has none or cannot read it.
     */
    public InputStream getResourceAsStream(String name) {
        if (name == null) {
            return null;
        }
        try {
            name = StringUtil.normalizeResourcePath(name, null);
        } catch (IllegalArgumentException e) {
            return null;
        }
        if (name.endsWith(".class")) {
            return null;
        }
        try {
            return jar.getInputStreamByName(name, false);
        } catch (IOException e) {
            return null;
        }
    }
}
