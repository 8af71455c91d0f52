package pim;

import harness.Check;
import javax.microedition.pim.FieldEmptyException;
import javax.microedition.pim.PIMException;

/** A call expected to throw: the exception's class, message and reason or field are checked. */
abstract class Attempt {
    /** The message of an exception that is not checked. */
    static final String ANY = "*";

    abstract void run() throws Exception;

    /** Runs the call; it must throw an exception of that class name with that message. */
    final void fails(String what, String exception, String message) {
        fails(what, exception, message, -1);
    }

    /** As above; code (when not -1) is the PIMException reason or FieldEmptyException field. */
    final void fails(String what, String exception, String message, int code) {
        try {
            run();
        } catch (Exception e) {
            String name = e.getClass().getName();
            Check.equal(what + ": exception", exception, name.substring(name.lastIndexOf('.') + 1));
            if (!ANY.equals(message)) {
                Check.equal(what + ": message", message, e.getMessage());
            }
            if (code != -1 && e instanceof PIMException) {
                Check.equal(what + ": reason", code, ((PIMException) e).getReason());
            }
            if (code != -1 && e instanceof FieldEmptyException) {
                Check.equal(what + ": field", code, ((FieldEmptyException) e).getField());
            }
            return;
        }
        Check.fail(what + ": no exception");
    }
}
