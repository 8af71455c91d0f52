public class Данные implements Runnable {
    public void run() {
        сбой();
    }

    private static void сбой() {
        throw new RuntimeException("сбой");
    }
}
