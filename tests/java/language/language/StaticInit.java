package language;

import harness.Check;
import harness.Test;

/** Lazy class initialisation in the language's order: on first active use only, superclass
 * first, not for constants, arrays or class names, once even after a failure. */
public class StaticInit implements Test {
    static final StringBuffer LOG = new StringBuffer();

    static class Base {
        static int baseValue = mark("Base");
    }

    static class Derived extends Base {
        static final int CONSTANT = 42;
        static final String NAME = "derived";
        static int value = mark("Derived");

        static int twice() {
            return value * 2;
        }
    }

    static class Created {
        static {
            mark("Created");
        }

        int x = 5;
    }

    interface WithField {
        int FIELD = mark("WithField");
    }

    static class Implementer implements WithField {
        static int n = mark("Implementer");
    }

    static class Broken {
        static int value = breaks();

        static int breaks() {
            mark("Broken");
            throw new IllegalStateException("broken");
        }
    }

    static int mark(String name) {
        LOG.append(name).append(';');
        return LOG.length();
    }

    public void run() {
        Check.equal("constants need no initialisation", 42, Derived.CONSTANT);
        Check.equal("string constants either", "derived", Derived.NAME);
        Derived[] array = new Derived[3];
        Check.equal("arrays need none", 3, array.length);
        Check.equal("nothing initialised yet", "", LOG.toString());

        int twice = Derived.twice();
        Check.equal("superclass first", "Base;Derived;", LOG.toString());
        Check.equal("static value", 2 * "Base;Derived;".length(), twice);
        Derived.value++;
        Check.equal("once", "Base;Derived;", LOG.toString());

        LOG.setLength(0);
        Check.equal("instance", 5, new Created().x);
        new Created();
        Check.equal("by new", "Created;", LOG.toString());

        LOG.setLength(0);
        Check.equal("implementer", "Implementer;".length(), Implementer.n);
        Check.equal("interfaces wait for their own fields", "Implementer;", LOG.toString());
        Check.that(WithField.FIELD > 0, "interface field");
        Check.equal("interface field used", "Implementer;WithField;", LOG.toString());

        LOG.setLength(0);
        String[] errors = new String[2];
        for (int i = 0; i < 2; i++) {
            try {
                errors[i] = "value " + Broken.value;
            } catch (Throwable t) {
                errors[i] = "threw";
            }
        }
        // the error classes differ between configurations; that both uses fail is common
        Check.equal("first use of a failing class", "threw", errors[0]);
        Check.equal("later uses", "threw", errors[1]);
        Check.equal("initialiser ran once", "Broken;", LOG.toString());
    }
}
