package ams;

import com.vorx.ams.registry.AmsStorage;
import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/** Files of the tests in the base directory, made as the host's tools would make them. */
final class Files {
    private Files() {
    }

    static void write(String path, byte[] bytes) throws IOException {
        OutputStream out = AmsStorage.openOutput(path);
        out.write(bytes);
        out.close();
    }

    static byte[] read(String path) throws IOException {
        InputStream in = AmsStorage.openInput(path);
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        AmsStorage.copy(in, bytes);
        in.close();
        return bytes.toByteArray();
    }

    /** The strings written one after the other with writeUTF. */
    static byte[] utf(String[] strings) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(bytes);
        for (int i = 0; i < strings.length; i++) {
            out.writeUTF(strings[i]);
        }
        return bytes.toByteArray();
    }
}
