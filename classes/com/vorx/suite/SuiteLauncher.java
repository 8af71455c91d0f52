package com.vorx.suite;

import com.vorx.ams.CommandOutput;
import com.vorx.io.JarFile;
import java.io.IOException;

/**
 * The launch of a suite from a JAR on the device, standing in for the application
 * manager's: compiled into memory, or through the compiled-code store beside the JAR (the
 * JAR's name with ".obj" for ".jar"), which is only a cache: a store that is missing,
 * damaged or made by another build is compiled again from the JAR.
 */
final class SuiteLauncher {
    private SuiteLauncher() {
    }

    static void launch(String jarPath, boolean throughStore) throws CompileException, IOException {
        JarFile jar = JarFile.openPath(jarPath);
        if (!throughStore) {
            SuiteCompiler.compileInMemory(jar, null, 0);
            return;
        }
        String base = jarPath.endsWith(".jar") ? jarPath.substring(0, jarPath.length() - 4) : jarPath;
        String store = base + ".obj";
        try {
            SuiteCompiler.loadStore(jar, store);
            return;
        } catch (CompileException e) {
            // compiled again below
        }
        try {
            SuiteCompiler.compileToStore(jar, store, null);
        } catch (IOException e) {
            CommandOutput.console("The compiled code is not kept: "
                    + CommandOutput.oneLine(String.valueOf(e.getMessage())));
            SuiteCompiler.compileInMemory(jar, null, 0);
            return;
        }
        SuiteCompiler.loadStore(jar, store);
    }
}
