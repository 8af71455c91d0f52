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

    static Object[] field;
    static Object[] nothing;

    /** One store of a literal or null, the array left on the operand stack where it can be. */
    static void store(int shape, boolean c) {
        switch (shape) {
            case 0: ((Object[]) (c ? (Object) "s" : new Integer[1]))[0] = "x"; break;
            case 1: ((Object[]) (c ? (Object) "s" : new String[1]))[0] = "x"; break;
            case 2: ((Object[]) new Object[1][])[0] = "x"; break;
            case 3: ((Object[]) new String[1][1])[0] = "x"; break;
            case 4: ((Object[]) new Integer[1])[0] = c ? "x" : null; break;
            case 5: (field = (Object[]) new Integer[1])[0] = "x"; break;
            case 6: (field = new String[1])[0] = "x"; break;
            case 7: field = new Integer[1]; field[0] = "x"; break;
            case 8: ((Object[]) new Integer[1])[0] = null; break;
            case 9: ((Object[]) new String[1])[1] = "x"; break;
            case 10: nothing[0] = null; break;
            case 11: new Object[] {new Object[] {"x"}, c ? "y" : (Object) new Integer(1), null}[2] = "z"; break;
            default: {
                // A row read, emptied with a null, read again.
                Object[][] rows = {{"a"}, {"b"}};
                Object seen = rows[0][0];
                rows[0] = null;
                seen = rows[0][0];
                field = new Object[] {seen};
            }
        }
    }

    public void run() throws Throwable {
        StringBuffer outcomes = new StringBuffer();
        for (int shape = 0; shape <= 12; ++shape) {
            for (int c = 0; c < 2; ++c) {
                String outcome = "stored";
                try {
                    store(shape, c == 1);
                } catch (ArrayStoreException e) {
                    outcome = "ASE";
                } catch (ArrayIndexOutOfBoundsException e) {
                    outcome = "AIOOBE";
                } catch (NullPointerException e) {
                    outcome = "NPE";
                } catch (ClassCastException e) {
                    outcome = "CCE";
                }
                outcomes.append(shape).append(c == 1 ? "t:" : "f:").append(outcome).append(' ');
            }
        }
        Check.equal("literal and null stores by shape",
                "0f:ASE 0t:CCE 1f:stored 1t:CCE 2f:ASE 2t:ASE 3f:ASE 3t:ASE 4f:stored 4t:ASE "
                        + "5f:ASE 5t:ASE 6f:stored 6t:stored 7f:ASE 7t:ASE 8f:stored 8t:stored "
                        + "9f:AIOOBE 9t:AIOOBE 10f:NPE 10t:NPE 11f:stored 11t:stored 12f:NPE 12t:NPE ",
                outcomes.toString());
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
