package hostcopy;

import java.util.Random;

/**
 * Random edit sequences on the platform's StringBuffer and on the JDK's: equal contents and
 * equal exceptions after every step, and no string the platform's buffer handed out ever
 * changes.
 */
public final class BufferSharing {
    private static final int OPERATIONS = 12;

    private static String apply(int op, Object buffer, int i, int j, String s, int n) {
        try {
            if (buffer instanceof hostcopy.StringBuffer) {
                hostcopy.StringBuffer b = (hostcopy.StringBuffer) buffer;
                switch (op) {
                    case 0: b.append(s); break;
                    case 1: b.append('c'); break;
                    case 2: b.insert(i, s); break;
                    case 3: b.insert(i, 'q'); break;
                    case 4: b.delete(i, j); break;
                    case 5: b.deleteCharAt(i); break;
                    case 6: b.setCharAt(i, 'Z'); break;
                    case 7: b.setLength(i); break;
                    case 8: b.reverse(); break;
                    case 9: b.toString(); break;
                    case 10: b.append(new char[n]); break;
                    default: b.insert(i, new char[] {'[', ']'}); break;
                }
            } else {
                java.lang.StringBuffer b = (java.lang.StringBuffer) buffer;
                switch (op) {
                    case 0: b.append(s); break;
                    case 1: b.append('c'); break;
                    case 2: b.insert(i, s); break;
                    case 3: b.insert(i, 'q'); break;
                    case 4: b.delete(i, j); break;
                    case 5: b.deleteCharAt(i); break;
                    case 6: b.setCharAt(i, 'Z'); break;
                    case 7: b.setLength(i); break;
                    case 8: b.reverse(); break;
                    case 9: b.toString(); break;
                    case 10: b.append(new char[n]); break;
                    default: b.insert(i, new char[] {'[', ']'}); break;
                }
            }
            return "ok";
        } catch (RuntimeException e) {
            return e.getClass().getName();
        }
    }

    public static void main(String[] args) {
        Random random = new Random(7);
        for (int round = 0; round < 3000; round++) {
            hostcopy.StringBuffer ours = new hostcopy.StringBuffer();
            java.lang.StringBuffer jdk = new java.lang.StringBuffer();
            Sharing.reset();
            for (int step = 0; step < 60; step++) {
                int op = random.nextInt(OPERATIONS);
                int length = jdk.length();
                int i = random.nextInt(length + 3) - 1;
                int j = random.nextInt(length + 3) - 1;
                String s = "xyz".substring(0, random.nextInt(4));
                int n = random.nextInt(40);
                String a = apply(op, ours, i, j, s, n);
                String b = apply(op, jdk, i, j, s, n);
                String what = "operation " + op + " (" + i + ", " + j + ") on \"" + jdk + "\"";
                if (!a.equals(b)) {
                    Sharing.fail(what + ": platform " + a + ", JDK " + b);
                }
                if (!ours.toString().equals(jdk.toString())) {
                    Sharing.fail(what + ": platform reads \"" + ours + "\"");
                    break;
                }
                Sharing.checkUnchanged(what);
                if (ours.capacity() < ours.length()) {
                    Sharing.fail(what + ": capacity below the length");
                }
            }
        }
        System.out.println("BufferSharing: " + Sharing.failures + " failures");
        if (Sharing.failures != 0) {
            System.exit(1);
        }
    }
}
