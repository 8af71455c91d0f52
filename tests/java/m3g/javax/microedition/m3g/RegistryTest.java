package javax.microedition.m3g;

import harness.Check;
import harness.Test;

/**
 * The peer registry from inside the package: the engine's reference counts return to their
 * baseline after getters, the strong list grows 0, 2, 4, 8 and holds an object once, and
 * the table forgets collected objects.
 */
public class RegistryTest implements Test {
    public void run() {
        references();
        strongList();
        forgetting();
    }

    private void references() {
        Group group = new Group();
        Light light = new Light();
        group.addChild(light);
        int baseline = Engine.getReferenceCount(light.engineHandle);
        for (int i = 0; i < 5; i++) {
            Check.that(group.getChild(0) == light, "getChild gives the light");
        }
        Check.equal("references after getters", baseline, Engine.getReferenceCount(light.engineHandle));
        Check.equal("the group holds one", 2, baseline);
    }

    private void strongList() {
        int before = Engine.strongCount();
        Group holder = new Group();
        Object3D[] kept = new Object3D[5];
        int[] lengths = new int[5];
        for (int i = 0; i < kept.length; i++) {
            Group g = new Group();
            g.setUserObject("user " + i);
            holder.addChild(g);
            holder.addChild(new Group());
            kept[i] = g;
            lengths[i] = Engine.XOT.length;
        }
        Check.equal("each held object once", before + 5, Engine.strongCount());
        Engine.addXOT(kept[0]);
        Check.equal("added twice, held once", before + 5, Engine.strongCount());
        if (before == 0) {
            Check.equal("lengths", "2 2 4 4 8", lengths[0] + " " + lengths[1] + " " + lengths[2]
                    + " " + lengths[3] + " " + lengths[4]);
        }
    }

    private void forgetting() {
        int before = Engine.peerCount();
        for (int i = 0; i < 200; i++) {
            new Group();
        }
        int grown = Engine.peerCount();
        for (int i = 0; i < 3; i++) {
            System.gc();
            new Light();
        }
        int after = Engine.peerCount();
        Check.that(after < before + 50, "collected objects leave the table (" + before + ", "
                + grown + ", then " + after + ")");
    }
}
