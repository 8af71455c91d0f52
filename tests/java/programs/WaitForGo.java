import com.vorx.io.NativeFile;

// Runs until the device file "/go" exists, then ends with status 3: a first instance that
// second instances find running.
public class WaitForGo {
  public static void main(String[] args) throws InterruptedException {
    System.out.println("waiting");
    while (!NativeFile.isFile("/go")) {
      Thread.sleep(20);
    }
    System.out.println("go");
    System.exit(3);
  }
}
