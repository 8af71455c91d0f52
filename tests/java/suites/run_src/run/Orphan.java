package run;

// Its superclass is missing from the JAR.
public class Orphan extends Gone {
}
