package kernel;

import harness.Check;
import harness.Test;

/**
 * Stores of arrays into arrays of arrays whose declared element type is narrower than the
 * value's static type: legal code, checked when it runs.
 */
public class ArrayStores implements Test {
    static Object[] pick(boolean integers) {
        if (integers) {
            Integer[] some = {new Integer(3)};
            return some;
        }
        Object[] any = {"x"};
        return any;
    }

    static void putLiteral(Object[] into) {
        into[0] = "literal";
    }

    public void run() throws Throwable {
        Object[] made = {"a", null, "c"};
        String[] names = {null, "b"};
        made[1] = names[1];
        Check.equal("literals and nulls go into new arrays", "a b c null",
                made[0] + " " + made[1] + " " + made[2] + " " + names[0]);
        String literalThrown = "nothing";
        try {
            putLiteral(new Integer[1]);
        } catch (ArrayStoreException e) {
            literalThrown = "ArrayStoreException";
        }
        Check.equal("a literal into an Integer[] passed as Object[]", "ArrayStoreException", literalThrown);
        Object[][] oo = new Integer[2][];
        oo[0] = pick(true);
        Check.equal("an Integer[] goes in", new Integer(3), oo[0][0]);
        String thrown = "nothing";
        try {
            oo[1] = pick(false);
        } catch (ArrayStoreException e) {
            thrown = "ArrayStoreException";
        }
        Check.equal("an Object[] does not", "ArrayStoreException", thrown);
        Check.that(oo[1] == null, "element left alone");
        Object[][][] deep = new String[1][1][];
        thrown = "nothing";
        try {
            deep[0][0] = pick(true);
        } catch (ArrayStoreException e) {
            thrown = "ArrayStoreException";
        }
        Check.equal("two levels down", "ArrayStoreException", thrown);
    }
}
