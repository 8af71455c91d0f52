package mediatest;

import java.io.InputStream;
import java.util.Vector;
import javax.microedition.media.Player;
import javax.microedition.media.control.MetaDataControl;

/** Realizes MIDI files and prints, per file, "midi NAME ok KEY=VALUE..." or the failure. */
final class MidiFiles {
    private MidiFiles() {
    }

    private static String oneLine(String text) {
        return text.replace('\n', ' ').replace('\r', ' ');
    }

    /** The files named one a line by the resource "/files.txt" (main takes few arguments). */
    static void run() throws Exception {
        InputStream in = MidiFiles.class.getResourceAsStream("/files.txt");
        Vector names = new Vector();
        StringBuffer name = new StringBuffer();
        for (int c = in.read(); c >= 0; c = in.read()) {
            if (c == '\n') {
                names.addElement(name.toString());
                name.setLength(0);
            } else {
                name.append((char) c);
            }
        }
        String[] all = new String[names.size()];
        names.copyInto(all);
        run(all);
    }

    static void run(String[] names) throws Exception {
        for (int i = 0; i < names.length; i++) {
            Player p = null;
            try {
                p = Playback.create(names[i]);
                p.realize();
                MetaDataControl meta = (MetaDataControl) p.getControl("MetaDataControl");
                String[] keys = meta.getKeys();
                StringBuffer b = new StringBuffer("midi " + names[i] + " ok");
                for (int k = 0; k < keys.length; k++) {
                    b.append(" ").append(keys[k]).append("=").append(oneLine(meta.getKeyValue(keys[k])));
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
