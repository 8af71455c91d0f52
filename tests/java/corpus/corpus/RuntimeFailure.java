package corpus;

/** An exception thrown by corpus code without a throws clause. */
public class RuntimeFailure extends Failure {
    public RuntimeFailure() {
        super("runtime");
    }
}
