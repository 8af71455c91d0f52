package corpus;

/** A checked exception of the corpus. */
public class Failure extends Exception {
    public Failure(String message) {
        super(message);
    }
}
