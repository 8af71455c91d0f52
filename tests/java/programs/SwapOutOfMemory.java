import com.vorx.ams.install.InstallJob;
import com.vorx.ams.install.Installer;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.io.NativeFile;

// A suite whose classes do not fit the compile's class-data budget even one at a time (the
// command line sets the budget): the install fails with its out-of-memory status after the
// compile retried with swapping, leaves no swap file behind, and the runtime goes on.
public class SwapOutOfMemory {
  public static void main(String[] args) throws Throwable {
    InstallJob job = new InstallJob();
    job.init("/", "/ok.jad", true, SuiteDescriptor.FROM_COMMAND_LINE);
    try {
      Installer.getInstance().install(job);
      System.out.println("installed");
    } catch (InvalidJadException e) {
      System.out.println("install failed, reason " + e.getReason());
    }
    String swapFile = System.getProperty("File.basedir") + "swapfile1.dat";
    System.out.println("swap file left: " + NativeFile.isFile(swapFile));
    StringBuffer alive = new StringBuffer();
    for (int i = 0; i < 3; i++) {
      alive.append(i);
    }
    System.out.println("still running " + alive);
  }
}
