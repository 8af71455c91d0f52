package kernel;

import harness.Check;
import harness.Test;

/**
 * Methods that declare every local there is but use a few: a call to one fits the thread's
 * stack, and the locals they use, far up, keep their values. (A recursive call would overflow
 * a JDK's stack, which gives every declared local a slot.)
 */
public class DeclaredLocals implements Test {
    public void run() {
        Check.equal("one call", 7, HugeFrames.depth(0));
        Check.equal("locals 300 and 700", 0x100000000L + 2 + 5, HugeFrames.far(0x100000000L, 2));
    }
}
