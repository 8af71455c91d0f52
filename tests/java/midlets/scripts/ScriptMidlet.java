import javax.microedition.midlet.MIDlet;

/**
 * The MIDlets of this suite are named in Latin-1, Cyrillic and CJK letters, and so are the
 * helper classes they load by name and the methods a helper throws from. Each MIDlet reports
 * its own class name, finds the suite's other MIDlets by name, loads its helper by name and
 * prints the stack trace the helper throws, then collects garbage, reports the heap and takes
 * 192 KB of it, and ends itself. Every report is a line "scripts <what> <answer>".
 */
public abstract class ScriptMidlet extends MIDlet {
    /** Most of the heap the smallest "-heapsize" leaves a MIDlet, taken in pieces of 8 KB. */
    private static final int ROOM = 192 * 1024;
    private static final int PIECE = 8 * 1024;

    private static final String[] MIDLETS = {"Jéu", "Игра", "游戏"};

    /** Calls run with the name of this MIDlet's helper, through methods named in its script. */
    protected abstract void exercise() throws Exception;

    protected void startApp() {
        System.out.println("scripts class " + getClass().getName());
        for (int i = 0; i < MIDLETS.length; i++) {
            try {
                System.out.println("scripts found " + Class.forName(MIDLETS[i]).getName());
            } catch (Throwable e) {
                System.out.println("scripts found " + e);
            }
        }
        try {
            exercise();
        } catch (RuntimeException e) {
            e.printStackTrace();
        } catch (Throwable e) {
            System.out.println("scripts loaded " + e);
        }
        System.gc();
        Runtime runtime = Runtime.getRuntime();
        System.out.println("scripts heap " + runtime.freeMemory() + " of " + runtime.totalMemory());
        byte[][] room = new byte[ROOM / PIECE][];
        for (int i = 0; i < room.length; i++) {
            room[i] = new byte[PIECE];
        }
        System.out.println("scripts room " + room.length * PIECE);
        notifyDestroyed();
    }

    /** Loads the helper by name and runs it: it throws from a method named in its script. */
    protected static void run(String helper) throws Exception {
        Class c = Class.forName(helper);
        System.out.println("scripts loaded " + c.getName());
        ((Runnable) c.newInstance()).run();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
