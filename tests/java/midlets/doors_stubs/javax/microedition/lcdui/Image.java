package javax.microedition.lcdui;

public class Image {
    public static Image createImage(int width, int height) {
        throw new Error("stand-in");
    }

    public static Image createImage(Image source) {
        throw new Error("stand-in");
    }

    public Graphics getGraphics() {
        throw new Error("stand-in");
    }

    public void getRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width,
            int height) {
        throw new Error("stand-in");
    }

    public final void release() {
        throw new Error("stand-in");
    }
}
