// The class side's rotation state at start: the display as the options turned it.
import com.vorx.midp.ScreenRotation;

public class Rotation {
  public static void main(String[] args) {
    System.out.println("rotation " + ScreenRotation.get());
  }
}
