package pim;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.util.Enumeration;
import java.util.Vector;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.ToDoList;

/** Helpers of the PIM tests: emptied lists, serial texts and item lists. */
final class Pims {
    private Pims() {
    }

    static PIM pim() {
        return PIM.getInstance();
    }

    /** Opens the default list of a type read-write after removing every item it holds. */
    static PIMList empty(int type) throws Exception {
        PIMList list = pim().openPIMList(type, PIM.READ_WRITE);
        Vector all = items(list.items());
        for (int i = 0; i < all.size(); i++) {
            PIMItem item = (PIMItem) all.elementAt(i);
            if (type == PIM.CONTACT_LIST) {
                ((ContactList) list).removeContact((javax.microedition.pim.Contact) item);
            } else if (type == PIM.EVENT_LIST) {
                ((EventList) list).removeEvent((javax.microedition.pim.Event) item);
            } else {
                ((ToDoList) list).removeToDo((javax.microedition.pim.ToDo) item);
            }
        }
        return list;
    }

    static Vector items(Enumeration e) {
        Vector v = new Vector();
        while (e.hasMoreElements()) {
            v.addElement(e.nextElement());
        }
        return v;
    }

    /** The items read from text (lines joined with CR LF) with fromSerialFormat. */
    static PIMItem[] read(String text) throws Exception {
        return pim().fromSerialFormat(new ByteArrayInputStream(text.getBytes("UTF-8")), "UTF-8");
    }

    /** Lines joined by CR LF, with a final CR LF. */
    static String lines(String[] lines) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < lines.length; i++) {
            b.append(lines[i]).append("\r\n");
        }
        return b.toString();
    }

    static String write(PIMItem item, String format) throws Exception {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        pim().toSerialFormat(item, out, "UTF-8", format);
        return new String(out.toByteArray(), "UTF-8");
    }

    static String join(String[] parts) {
        if (parts == null) {
            return "null";
        }
        StringBuffer b = new StringBuffer("[");
        for (int i = 0; i < parts.length; i++) {
            b.append(i > 0 ? "|" : "").append(parts[i]);
        }
        return b.append("]").toString();
    }
}
