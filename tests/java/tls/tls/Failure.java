package tls;

/** Runs a piece of code that must throw and answers the text of what it threw. */
abstract class Failure {
    abstract void run() throws Exception;

    String thrown() {
        try {
            run();
        } catch (Exception e) {
            return e.toString();
        }
        return "nothing thrown";
    }

    /** The reason of the CertificateException thrown, or -1 for anything else. */
    int reason() {
        try {
            run();
        } catch (javax.microedition.pki.CertificateException e) {
            return e.getReason();
        } catch (Exception e) {
            return -1;
        }
        return 0;
    }
}
