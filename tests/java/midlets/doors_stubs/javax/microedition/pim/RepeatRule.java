package javax.microedition.pim;

public class RepeatRule {
    public boolean compareDate(long a, long b) {
        throw new Error("stand-in");
    }
}
