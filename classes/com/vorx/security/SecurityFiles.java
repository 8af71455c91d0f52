package com.vorx.security;

import com.vorx.ams.registry.AmsStorage;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;

/**
 * The files of the security root ("Ams.securityroot", else the base directory): "policy.utf",
 * which sets the levels of named domains, and "dommap.utf", which binds root certificate
 * fingerprints to domains. Both are sequences of writeUTF strings, one line each.
 */
public final class SecurityFiles {
    private static String securityRoot;

    private SecurityFiles() {
    }

    public static synchronized String getSecurityRoot() throws IOException {
        if (securityRoot == null) {
            String root = System.getProperty("Ams.securityroot");
            if (root == null) {
                root = System.getProperty("File.basedir");
            }
            if (root == null) {
                throw new IOException("no Ams.securityroot and no File.basedir found");
            }
            securityRoot = root;
        }
        return securityRoot;
    }

    /** The whole file; IOException "<path> not found or not readable" when it cannot be read. */
    public static byte[] readFile(String path) throws IOException {
        InputStream in;
        try {
            in = AmsStorage.openInput(path);
        } catch (IOException e) {
            throw new IOException(path + " not found or not readable");
        }
        try {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            AmsStorage.copy(in, bytes);
            return bytes.toByteArray();
        } finally {
            AmsStorage.closeInput(in);
        }
    }

    public static byte[] readPolicy() throws IOException {
        return readFile(getSecurityRoot() + "policy.utf");
    }

    public static byte[] readDomainMap() throws IOException {
        return readFile(getSecurityRoot() + "dommap.utf");
    }

    public static DataInputStream openPolicyStream() throws IOException {
        return new DataInputStream(new ByteArrayInputStream(readPolicy()));
    }

    /** The trimmed lines of "dommap.utf" that are neither empty nor comments; null without it. */
    public static String[] readDomainMapLines() {
        try {
            DataInputStream in = new DataInputStream(new ByteArrayInputStream(readDomainMap()));
            Vector lines = new Vector(10);
            while (true) {
                String line;
                try {
                    line = in.readUTF().trim();
                } catch (EOFException e) {
                    break;
                }
                if (line.length() > 0 && line.charAt(0) != '#') {
                    lines.addElement(line);
                }
            }
            String[] array = new String[lines.size()];
            lines.copyInto(array);
            return array;
        } catch (IOException e) {
            return null;
        }
    }
}
