package language;

import harness.Check;
import harness.Test;

/** String literals and constants (interned, shared), concatenation of every operand type but
 * the floating ones, and StringBuffer building. */
public class Strings implements Test {
    static final String CONSTANT = "con" + "stant";

    static String literal() {
        return "constant";
    }

    public void run() {
        Check.that(CONSTANT == literal(), "constant folding yields the interned literal");
        String computed = new StringBuffer("const").append("ant").toString();
        Check.that(computed.equals(CONSTANT) && computed != CONSTANT, "equal, not identical");
        Check.that(computed.intern() == CONSTANT, "intern finds the literal");

        int i = -12;
        long j = 0x8000000000000000L;
        char c = 'q';
        boolean z = true;
        byte b = -128;
        short s = 32767;
        Object nothing = null;
        String text = "" + i + j + c + z + b + s + nothing + '\u00e9';
        Check.equal("concatenation", "-12-9223372036854775808qtrue-12832767null\u00e9", text);
        Check.equal("addition before concatenation", "3x12", 1 + 2 + "x" + 1 + 2);
        Check.equal("char arithmetic", "b98", (char) ('a' + 1) + "" + ('a' + 1));
        String empty = "";
        Check.equal("empty", 0, empty.length());
        Check.equal("escapes", 7, "\t\n\r\"\\\u0000\uffff".length());
        Check.equal("last unit", 0xffff, "\t\n\r\"\\\u0000\uffff".charAt(6));

        StringBuffer buffer = new StringBuffer();
        for (int k = 0; k < 100; k++) {
            buffer.append(k % 10);
        }
        Check.equal("grown buffer", 100, buffer.length());
        buffer.setLength(3);
        buffer.append(true).append('!').append(-7L).insert(0, "<").append((Object) null);
        Check.equal("built", "<012true!-7null", buffer.toString());
        buffer.reverse();
        Check.equal("reversed", "llun7-!eurt210<", buffer.toString());
        buffer.delete(0, 4).deleteCharAt(0);
        Check.equal("deleted", "-!eurt210<", buffer.toString());
        String snapshot = buffer.toString();
        buffer.setCharAt(0, '+');
        Check.equal("toString is a copy", "-!eurt210<", snapshot);
        Check.equal("changed buffer", "+!eurt210<", buffer.toString());
    }
}
