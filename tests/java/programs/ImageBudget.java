import javax.microedition.lcdui.Image;

// Run with com.vorx.imagebufferlimit at 256K (262144 bytes), the smallest budget. Images of
// 100 x 100 pixels take 20000 bitmap bytes: made and dropped fifty times over, the budget gets
// its bytes back by collecting the dropped ones; thirteen held at once fit, a fourteenth does
// not, and once they are dropped images can be made again. Images are made in methods of
// their own, so that no register left over from making one still names it when a collection
// runs.
public class ImageBudget {
  static Image[] held = new Image[14];

  static int makeAndDrop(int count) {
    int width = 0;
    for (int i = 0; i < count; i++) {
      width += Image.createImage(100, 100).getWidth();
    }
    return width / count;
  }

  static int hold() {
    int count = 0;
    try {
      for (; count < held.length; count++) {
        held[count] = Image.createImage(100, 100);
      }
    } catch (OutOfMemoryError e) {
      System.out.println("OutOfMemoryError after " + count);
    }
    return count;
  }

  static void drop() {
    for (int i = 0; i < held.length; i++) {
      held[i] = null;
    }
  }

  public static void main(String[] args) {
    System.out.println("fifty made and dropped, width " + makeAndDrop(50));
    System.out.println("held " + hold());
    drop();
    System.out.println("after dropping them, width " + makeAndDrop(5));
  }
}
