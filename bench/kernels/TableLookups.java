import java.util.Hashtable;

/** A Hashtable of Integer keys filled, read and thinned out, as a MIDlet caches by id. */
final class TableLookups {
    static int run(int repeats) {
        int checksum = 0;
        for (int r = 0; r < repeats; r++) {
            Hashtable table = new Hashtable();
            for (int i = 0; i < 600; i++) {
                table.put(new Integer(i * 7), new Integer(i));
            }
            for (int i = 0; i < 4200; i++) {
                Integer found = (Integer) table.get(new Integer(i));
                if (found != null) {
                    checksum += found.intValue();
                }
            }
            for (int i = 0; i < 600; i += 2) {
                table.remove(new Integer(i * 7));
            }
            checksum += table.size();
            for (int i = 0; i < 4200; i += 3) {
                if (table.containsKey(new Integer(i))) {
                    checksum ^= i;
                }
            }
        }
        return checksum;
    }
}
