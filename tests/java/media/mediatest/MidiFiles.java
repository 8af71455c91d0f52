package mediatest;

import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.control.MetaDataControl;

/** Realizes MIDI files and prints, per file, "midi NAME ok KEY=VALUE..." or the failure. */
final class MidiFiles {
    private MidiFiles() {
    }

    static void run(String[] names) throws Exception {
        for (int i = 0; i < names.length; i++) {
            Player p = null;
            try {
                p = Manager.createPlayer("file:///" + names[i]);
                p.realize();
                MetaDataControl meta = (MetaDataControl) p.getControl("MetaDataControl");
                String[] keys = meta.getKeys();
                StringBuffer b = new StringBuffer("midi " + names[i] + " ok");
                for (int k = 0; k < keys.length; k++) {
                    b.append(" ").append(keys[k]).append("=").append(meta.getKeyValue(keys[k]));
                }
                System.out.println(b.toString());
            } catch (Throwable t) {
                System.out.println("midi " + names[i] + " " + t.getClass().getName() + ": " + t.getMessage());
            } finally {
                if (p != null) {
                    p.close();
                }
            }
        }
    }
}
