package café;

public class Données implements Runnable {
    public void run() {
        échec();
    }

    private static void échec() {
        throw new RuntimeException("échec");
    }
}
