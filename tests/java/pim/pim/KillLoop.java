package pim;

import java.util.Enumeration;
import java.util.Random;
import java.util.Vector;
import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.RepeatRule;

/**
 * The writer that pim_kill.py kills at random moments: it opens the contact and event lists,
 * lists every item as "have <kind> <uid> <text> <detail>", prints "ready", then adds, changes
 * and removes contacts (name and note) and events (summary and a daily rule's count) at
 * random, each change announced by "begin <n> <what> <kind> ..." and confirmed by
 * "ack <n> [uid]" once its call returned. Arguments: seed and number of changes.
 */
public final class KillLoop {
    private static final String[] KINDS = {"contact", "event"};

    private KillLoop() {
    }

    public static void main(String[] args) throws Exception {
        Random random = new Random(Long.parseLong(args[0]));
        int changes = Integer.parseInt(args[1]);
        PIM pim = PIM.getInstance();
        PIMList[] lists = {pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE),
                pim.openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE)};
        Vector[] items = {new Vector(), new Vector()};
        for (int k = 0; k < 2; k++) {
            for (Enumeration e = lists[k].items(); e.hasMoreElements();) {
                PIMItem item = (PIMItem) e.nextElement();
                System.out.println("have " + KINDS[k] + " " + uid(k, item) + " " + text(k, item)
                        + " " + detail(k, item));
                items[k].addElement(item);
            }
        }
        System.out.println("ready");
        for (int n = 0; n < changes; n++) {
            int k = random.nextInt(2);
            int kind = random.nextInt(100);
            if (items[k].size() > 20 && kind < 50) {
                kind += 50;
            }
            String text = "n" + n;
            String detail = k == 0 ? note(random, n) : String.valueOf(1 + random.nextInt(50));
            if (kind < 50 || items[k].isEmpty()) {
                PIMItem item = k == 0 ? (PIMItem) ((ContactList) lists[0]).createContact()
                        : ((EventList) lists[1]).createEvent();
                if (k == 0) {
                    item.addString(Contact.FORMATTED_NAME, 0, text);
                    item.addString(Contact.NOTE, 0, detail);
                } else {
                    item.addString(Event.SUMMARY, 0, text);
                    item.addDate(Event.START, 0, 1705312800000L + n * 60000L);
                    ((Event) item).setRepeat(daily(Integer.parseInt(detail)));
                }
                System.out.println("begin " + n + " add " + KINDS[k] + " " + text + " " + detail);
                item.commit();
                System.out.println("ack " + n + " " + uid(k, item));
                items[k].addElement(item);
            } else if (kind < 80) {
                PIMItem item = (PIMItem) items[k].elementAt(random.nextInt(items[k].size()));
                if (k == 0) {
                    item.setString(Contact.FORMATTED_NAME, 0, 0, text);
                    item.setString(Contact.NOTE, 0, 0, detail);
                } else {
                    item.setString(Event.SUMMARY, 0, 0, text);
                    ((Event) item).setRepeat(daily(Integer.parseInt(detail)));
                }
                System.out.println("begin " + n + " set " + KINDS[k] + " " + uid(k, item) + " "
                        + text + " " + detail);
                item.commit();
                System.out.println("ack " + n);
            } else {
                PIMItem item = (PIMItem) items[k].elementAt(random.nextInt(items[k].size()));
                System.out.println("begin " + n + " remove " + KINDS[k] + " " + uid(k, item));
                if (k == 0) {
                    ((ContactList) lists[0]).removeContact((Contact) item);
                } else {
                    ((EventList) lists[1]).removeEvent((Event) item);
                }
                items[k].removeElement(item);
                System.out.println("ack " + n);
            }
        }
        lists[0].close();
        lists[1].close();
        System.out.println("done");
    }

    private static String uid(int k, PIMItem item) {
        return item.getString(k == 0 ? Contact.UID : Event.UID, 0);
    }

    private static String text(int k, PIMItem item) {
        return item.getString(k == 0 ? Contact.FORMATTED_NAME : Event.SUMMARY, 0);
    }

    private static String detail(int k, PIMItem item) {
        if (k == 0) {
            return item.getString(Contact.NOTE, 0);
        }
        RepeatRule rule = ((Event) item).getRepeat();
        return rule == null ? "none" : String.valueOf(rule.getInt(RepeatRule.COUNT));
    }

    private static RepeatRule daily(int count) {
        RepeatRule rule = new RepeatRule();
        rule.setInt(RepeatRule.FREQUENCY, RepeatRule.DAILY);
        rule.setInt(RepeatRule.COUNT, count);
        return rule;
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
