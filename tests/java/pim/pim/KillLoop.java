package pim;

import java.util.Enumeration;
import java.util.Random;
import java.util.Vector;
import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.PIM;

/**
 * The writer that pim_kill.py kills at random moments: it opens the contact list, lists every
 * contact as "have <uid> <name> <note>", prints "ready", then adds, changes and removes
 * contacts at random, each change announced by "begin <n> ..." and confirmed by "ack <n>"
 * once its call returned. Arguments: seed and number of changes.
 */
public final class KillLoop {
    private KillLoop() {
    }

    public static void main(String[] args) throws Exception {
        Random random = new Random(Long.parseLong(args[0]));
        int changes = Integer.parseInt(args[1]);
        ContactList list = (ContactList) PIM.getInstance().openPIMList(PIM.CONTACT_LIST,
                PIM.READ_WRITE);
        Vector items = new Vector();
        for (Enumeration e = list.items(); e.hasMoreElements();) {
            Contact c = (Contact) e.nextElement();
            System.out.println("have " + c.getString(Contact.UID, 0) + " "
                    + c.getString(Contact.FORMATTED_NAME, 0) + " " + c.getString(Contact.NOTE, 0));
            items.addElement(c);
        }
        System.out.println("ready");
        for (int n = 0; n < changes; n++) {
            int kind = random.nextInt(100);
            if (items.size() > 30 && kind < 50) {
                kind += 50;
            }
            String name = "n" + n;
            String note = note(random, n);
            if (kind < 50 || items.isEmpty()) {
                Contact c = list.createContact();
                c.addString(Contact.FORMATTED_NAME, 0, name);
                c.addString(Contact.NOTE, 0, note);
                System.out.println("begin " + n + " add " + name + " " + note);
                c.commit();
                System.out.println("ack " + n + " " + c.getString(Contact.UID, 0));
                items.addElement(c);
            } else if (kind < 80) {
                Contact c = (Contact) items.elementAt(random.nextInt(items.size()));
                c.setString(Contact.FORMATTED_NAME, 0, 0, name);
                c.setString(Contact.NOTE, 0, 0, note);
                System.out.println("begin " + n + " set " + c.getString(Contact.UID, 0) + " "
                        + name + " " + note);
                c.commit();
                System.out.println("ack " + n);
            } else {
                Contact c = (Contact) items.elementAt(random.nextInt(items.size()));
                System.out.println("begin " + n + " remove " + c.getString(Contact.UID, 0));
                list.removeContact(c);
                items.removeElement(c);
                System.out.println("ack " + n);
            }
        }
        list.close();
        System.out.println("done");
    }

    private static String note(Random random, int n) {
        StringBuffer b = new StringBuffer("x" + n);
        int length = random.nextInt(400);
        for (int i = 0; i < length; i++) {
            b.append((char) ('a' + random.nextInt(26)));
        }
        return b.toString();
    }
}
