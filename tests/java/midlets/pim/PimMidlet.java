import java.util.Enumeration;
import javax.microedition.midlet.MIDlet;
import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

/**
 * A MIDlet that lists the device's contacts, events and to-dos ("pim have <kind> <text>"),
 * adds one of each named after the run ("run<N>", N one more than the contacts it found),
 * prints "pim wrote run<N>" and ends itself.
 */
public class PimMidlet extends MIDlet {
    protected void startApp() {
        try {
            PIM pim = PIM.getInstance();
            ContactList contacts = (ContactList) pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
            EventList events = (EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE);
            ToDoList todos = (ToDoList) pim.openPIMList(PIM.TODO_LIST, PIM.READ_WRITE);
            int n = 1 + list("contact", contacts, Contact.FORMATTED_NAME);
            list("event", events, Event.SUMMARY);
            list("todo", todos, ToDo.SUMMARY);
            String name = "run" + n;
            Contact c = contacts.createContact();
            c.addString(Contact.FORMATTED_NAME, 0, name);
            c.addString(Contact.TEL, Contact.ATTR_MOBILE, "+1 555 01" + n);
            c.commit();
            Event e = events.createEvent();
            e.addString(Event.SUMMARY, 0, name);
            e.addDate(Event.START, 0, 1705312800000L + n * 86400000L);
            RepeatRule weekly = new RepeatRule();
            weekly.setInt(RepeatRule.FREQUENCY, RepeatRule.WEEKLY);
            weekly.setInt(RepeatRule.COUNT, n);
            e.setRepeat(weekly);
            e.commit();
            ToDo t = todos.createToDo();
            t.addString(ToDo.SUMMARY, 0, name);
            t.addInt(ToDo.PRIORITY, 0, 1);
            t.commit();
            contacts.close();
            events.close();
            todos.close();
            System.out.println("pim wrote " + name);
        } catch (Exception e) {
            System.out.println("pim failed " + e);
        }
        notifyDestroyed();
    }

    /** Prints the items of a list by one string field; answers how many there are. */
    private static int list(String kind, PIMList list, int field) throws Exception {
        int n = 0;
        for (Enumeration e = list.items(); e.hasMoreElements(); n++) {
            PIMItem item = (PIMItem) e.nextElement();
            String text = item.getString(field, 0);
            if (item instanceof Event) {
                RepeatRule rule = ((Event) item).getRepeat();
                text += " count " + (rule == null ? 0 : rule.getInt(RepeatRule.COUNT));
            }
            System.out.println("pim have " + kind + " " + text);
        }
        return n;
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
