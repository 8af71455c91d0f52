import java.util.Vector;

/**
 * An explosion's particles in a Vector: each frame spawns a burst, moves every particle in
 * fixed point under gravity and removes the dead ones, as a game's effect list does.
 */
final class Particles {
    static final class Particle {
        int x, y, vx, vy, life;
    }

    static int run(int repeats) {
        int checksum = 0;
        int seed = 3;
        for (int r = 0; r < repeats; r++) {
            Vector live = new Vector();
            for (int frame = 0; frame < 120; frame++) {
                for (int k = 0; k < 8; k++) {
                    seed = seed * 1103515245 + 12345;
                    Particle p = new Particle();
                    p.x = 120 << 8;
                    p.y = 160 << 8;
                    p.vx = (seed >> 16) % 768;
                    p.vy = -((seed >>> 8) & 1023);
                    p.life = 20 + ((seed >>> 4) & 31);
                    live.addElement(p);
                }
                for (int i = live.size() - 1; i >= 0; i--) {
                    Particle p = (Particle) live.elementAt(i);
                    p.x += p.vx;
                    p.y += p.vy;
                    p.vy += 40;
                    if (--p.life <= 0 || p.y > 320 << 8) {
                        live.removeElementAt(i);
                    } else {
                        checksum += (p.x >> 8) ^ (p.y >> 8);
                    }
                }
            }
            checksum += live.size();
        }
        return checksum;
    }
}
