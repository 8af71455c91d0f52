package javax.microedition.lcdui;

public final class LcduiAccessor {
    public static void graphicsSetDestinationImage(Graphics g, Image image) {
        throw new Error("stand-in");
    }

    public static Object getLcduiLock() {
        throw new Error("stand-in");
    }

    public static Display foregroundDisplay() {
        throw new Error("stand-in");
    }

    public static Command displayableGetCommand(Displayable d, int index) {
        throw new Error("stand-in");
    }

    public static int displayableGetCommandCount(Displayable d) {
        throw new Error("stand-in");
    }

    public static void displayableFireCommandAction(Displayable d, Command c) {
        throw new Error("stand-in");
    }
}
