package install;

import com.vorx.ams.install.InstallFileEntry;
import com.vorx.ams.install.InstallJob;
import com.vorx.ams.install.Installer;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.io.NativeFile;
import harness.Check;
import harness.Test;
import java.io.DataInputStream;
import java.io.IOException;
import java.util.Vector;

/**
 * The installable files found on the device: a JAD and its JAR listed once as the JAD, a JAR
 * with its extension in capitals, and a suite installed from what the list gives.
 */
public final class LocalFilesTest implements Test {
    public void run() throws IOException {
        copy("/fixtures/ok.jad", "/local/app.jad");
        copy("/fixtures/ok.jar", "/local/ok.jar");
        copy("/fixtures/ok.jar", "/local/app.jar");
        copy("/fixtures/v2.jar", "/Storage Card/solo.JAR");
        Vector files = Installer.listInstallFiles();
        Check.that(files != null, "nothing found");
        InstallFileEntry app = find(files, "/local/app.jad");
        InstallFileEntry solo = find(files, "/Storage Card/solo.JAR");
        Check.that(app != null && solo != null, "files missing from " + paths(files));
        Check.that(find(files, "/local/app.jar") == null, "a JAD's JAR listed as well");
        Check.that(find(files, "/local/ok.jar") != null, "a JAR of another name dropped");
        Check.that(((InstallFileEntry) files.elementAt(0)).path.startsWith("/Storage Card/"),
            "the card's files not first: " + paths(files));
        Check.equal("JAR name", "solo", solo.displayName);
        Check.that(!solo.isJad && app.isJad, "kinds");
        Check.equal("folder", "/local/", app.folder);
        InstallJob job = new InstallJob();
        job.init(app.folder, app.path, true, SuiteDescriptor.FROM_LOCAL_FILE);
        Check.that(Installer.getInstance().install(job), "the listed JAD did not install");
        Installer.getInstance().removeSuite(job.getStorageName());
    }

    private static InstallFileEntry find(Vector files, String path) {
        for (int i = 0; i < files.size(); i++) {
            InstallFileEntry entry = (InstallFileEntry) files.elementAt(i);
            if (entry.path.equals(path)) {
                return entry;
            }
        }
        return null;
    }

    private static String paths(Vector files) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < files.size(); i++) {
            text.append(((InstallFileEntry) files.elementAt(i)).path).append(' ');
        }
        return text.toString();
    }

    private static void copy(String from, String to) throws IOException {
        String folder = to.substring(0, to.lastIndexOf('/'));
        if (NativeFile.typeOf(folder) < 0) {
            NativeFile.mkdir(folder);
        }
        byte[] bytes = new byte[NativeFile.sizeOf(from)];
        DataInputStream in = new DataInputStream(NativeFile.openInputStream(from,
            NativeFile.READ));
        in.readFully(bytes);
        in.close();
        java.io.OutputStream out = NativeFile.openOutputStream(to, NativeFile.WRITE);
        out.write(bytes);
        out.close();
    }
}
