package pim;

import com.vorx.io.NativeFile;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.InputStreamReader;
import java.util.Calendar;
import java.util.Date;
import java.util.Enumeration;
import java.util.TimeZone;
import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

/**
 * The runtime's side of the outside-reference tests (pim_reference.py):
 *   import PATH        reads every object of a device file and prints the items' values
 *   export DIR         writes sample items as vCard 2.1, 3.0 and vCalendar files into DIR
 *                      and prints their values, then those of awkward texts (exportTexts)
 *   dates PATH         prints the dates of each repeat rule of a table file
 * Values print as "item KIND", then "FIELD INDEX ATTRIBUTES VALUE" lines; dates as UTC
 * date-times, string arrays with '|' between elements ("-" for null), line breaks as "\n".
 */
public final class Tool {
    private Tool() {
    }

    public static void main(String[] args) throws Exception {
        if (args[0].equals("import")) {
            importFile(args[1]);
        } else if (args[0].equals("export")) {
            export(args[1]);
        } else {
            dates(args[1]);
        }
        System.out.println("done");
    }

    private static void importFile(String path) throws Exception {
        InputStream in = NativeFile.openInputStream(path, NativeFile.READ);
        while (in.available() > 2) {
            PIMItem[] items;
            try {
                items = PIM.getInstance().fromSerialFormat(in, "UTF-8");
            } catch (PIMException e) {
                System.out.println("refused " + e.getMessage());
                break;
            }
            for (int i = 0; i < items.length; i++) {
                print(items[i]);
            }
        }
        in.close();
    }

    static void print(PIMItem item) {
        PIMList list = null;
        int type = item instanceof Contact ? PIM.CONTACT_LIST
                : item instanceof Event ? PIM.EVENT_LIST : PIM.TODO_LIST;
        System.out.println("item " + (type == 1 ? "contact" : type == 2 ? "event" : "todo"));
        int[] fields = item.getFields();
        for (int f = 0; f < fields.length; f++) {
            for (int i = 0; i < item.countValues(fields[f]); i++) {
                System.out.println(fields[f] + " " + i + " " + item.getAttributes(fields[f], i)
                        + " " + valueText(type, item, fields[f], i));
            }
        }
        if (item instanceof Event && ((Event) item).getRepeat() != null) {
            RepeatRule rule = ((Event) item).getRepeat();
            int[] rf = rule.getFields();
            StringBuffer text = new StringBuffer("rule");
            for (int i = 0; i < rf.length; i++) {
                text.append(' ').append(rf[i]).append('=').append(rf[i] == RepeatRule.END
                        ? utc(rule.getDate(RepeatRule.END)) : String.valueOf(rule.getInt(rf[i])));
            }
            System.out.println(text);
        }
    }

    private static String valueText(int type, PIMItem item, int field, int i) {
        int dataType = dataType(type, field);
        switch (dataType) {
            case PIMItem.BINARY:
                return new String(item.getBinary(field, i));
            case PIMItem.BOOLEAN:
                return String.valueOf(item.getBoolean(field, i));
            case PIMItem.DATE:
                return utc(item.getDate(field, i));
            case PIMItem.INT:
                return String.valueOf(item.getInt(field, i));
            case PIMItem.STRING_ARRAY:
                String[] parts = item.getStringArray(field, i);
                StringBuffer b = new StringBuffer();
                for (int k = 0; k < parts.length; k++) {
                    b.append(k > 0 ? "|" : "").append(parts[k] == null ? "-" : escape(parts[k]));
                }
                return b.toString();
            default:
                return escape(item.getString(field, i));
        }
    }

    private static int dataType(int type, int field) {
        if (type == PIM.CONTACT_LIST) {
            switch (field) {
                case Contact.ADDR: case Contact.NAME: return PIMItem.STRING_ARRAY;
                case Contact.BIRTHDAY: case Contact.REVISION: return PIMItem.DATE;
                case Contact.CLASS: return PIMItem.INT;
                case Contact.PHOTO: case Contact.PUBLIC_KEY: return PIMItem.BINARY;
                default: return PIMItem.STRING;
            }
        }
        if (type == PIM.EVENT_LIST) {
            switch (field) {
                case Event.ALARM: case Event.CLASS: return PIMItem.INT;
                case Event.END: case Event.REVISION: case Event.START: return PIMItem.DATE;
                default: return PIMItem.STRING;
            }
        }
        switch (field) {
            case ToDo.CLASS: case ToDo.PRIORITY: return PIMItem.INT;
            case ToDo.COMPLETED: return PIMItem.BOOLEAN;
            case ToDo.COMPLETION_DATE: case ToDo.DUE: case ToDo.REVISION: return PIMItem.DATE;
            default: return PIMItem.STRING;
        }
    }

    private static String escape(String s) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '\n') {
                b.append("\\n");
            } else if (c == '\r') {
                b.append("\\r");
            } else if (c == '\\') {
                b.append("\\\\");
            } else {
                b.append(c);
            }
        }
        return b.toString();
    }

    static String utc(long time) {
        Calendar c = Calendar.getInstance(TimeZone.getTimeZone("UTC"));
        c.setTime(new Date(time));
        return c.get(Calendar.YEAR) + two(c.get(Calendar.MONTH) + 1) + two(c.get(Calendar.DAY_OF_MONTH))
                + "T" + two(c.get(Calendar.HOUR_OF_DAY)) + two(c.get(Calendar.MINUTE))
                + two(c.get(Calendar.SECOND)) + "Z";
    }

    private static String two(int n) {
        return n < 10 ? "0" + n : String.valueOf(n);
    }

    private static void export(String dir) throws Exception {
        PIM pim = PIM.getInstance();
        ContactList contacts = (ContactList) pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
        Contact c = contacts.createContact();
        c.addStringArray(Contact.NAME, 0, new String[] {"Doe", "John", "Q", "Dr", "Jr; III"});
        c.addString(Contact.FORMATTED_NAME, 0, "Dr John Q Doe Jr");
        c.addString(Contact.ORG, 0, "Acme");
        c.addString(Contact.TITLE, 0, " Engineer\t");
        c.addString(Contact.TEL, Contact.ATTR_HOME, "+1 555 0100");
        c.addString(Contact.TEL, Contact.ATTR_WORK | Contact.ATTR_PREFERRED, "+1 555 0199");
        c.addString(Contact.TEL, Contact.ATTR_MOBILE, "+1 555 0142");
        c.addString(Contact.EMAIL, Contact.ATTR_HOME, "john@example.org");
        c.addStringArray(Contact.ADDR, Contact.ATTR_WORK, new String[] {null, null,
                "1 Main St; rear", "Springfield", "IL", "62701", "USA"});
        c.addString(Contact.URL, 0, "http://example.org/john");
        c.addString(Contact.NOTE, 0, "Caf\u00e9 regular");
        c.addDate(Contact.BIRTHDAY, 0, 315532800000L);
        c.addBinary(Contact.PHOTO, 0, "R0lGODlhAQABAAAAACw=".getBytes(), 0, 20);
        write(c, "VCARD/2.1", dir + "card21.vcf");
        write(c, "VCARD/3.0", dir + "card30.vcf");
        print(c);
        contacts.close();
        EventList events = (EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE);
        Event e = events.createEvent();
        e.addString(Event.SUMMARY, 0, "Team meeting");
        e.addString(Event.LOCATION, 0, "Room 4");
        e.addString(Event.NOTE, 0, "Agenda: plans");
        e.addDate(Event.START, 0, 1705312800000L);
        e.addDate(Event.END, 0, 1705316400000L);
        e.addInt(Event.ALARM, 0, 900);
        e.addInt(Event.CLASS, 0, Event.CLASS_PRIVATE);
        RepeatRule rule = new RepeatRule();
        rule.setInt(RepeatRule.FREQUENCY, RepeatRule.WEEKLY);
        rule.setInt(RepeatRule.INTERVAL, 1);
        rule.setInt(RepeatRule.DAY_IN_WEEK, RepeatRule.MONDAY | RepeatRule.WEDNESDAY);
        rule.setInt(RepeatRule.COUNT, 6);
        e.setRepeat(rule);
        write(e, "VCALENDAR/1.0", dir + "event.vcs");
        print(e);
        events.close();
        ToDoList todos = (ToDoList) pim.openPIMList(PIM.TODO_LIST, PIM.READ_WRITE);
        ToDo t = todos.createToDo();
        t.addString(ToDo.SUMMARY, 0, "File taxes");
        t.addDate(ToDo.DUE, 0, 1713139200000L);
        t.addInt(ToDo.PRIORITY, 0, 1);
        t.addBoolean(ToDo.COMPLETED, 0, true);
        t.addDate(ToDo.COMPLETION_DATE, 0, 1712966400000L);
        write(t, "VCALENDAR/1.0", dir + "todo.vcs");
        print(t);
        todos.close();
        exportTexts(pim, dir);
    }

    /**
     * A contact with ',', ';', '\' and line breaks as vCard 3.0 (texts30.vcf) and an event
     * with ';', line breaks and blanks at the ends as vCalendar 1.0 (texts.vcs), printed in
     * that order.
     */
    private static void exportTexts(PIM pim, String dir) throws Exception {
        ContactList contacts = (ContactList) pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
        Contact c = contacts.createContact();
        c.addStringArray(Contact.NAME, 0, new String[] {"Doe, Jr", "J;o", "a\\b", "Dr",
                "III\nx"});
        c.addString(Contact.FORMATTED_NAME, 0, "Doe, J\\o; x");
        c.addString(Contact.EMAIL, Contact.ATTR_HOME, "a,b;c@example.org");
        c.addStringArray(Contact.ADDR, Contact.ATTR_WORK, new String[] {null, null,
                "1 Main, rear\n2\\b", "Town; east", "", "", ""});
        c.addString(Contact.ORG, 0, "Acme; Sales, East\\");
        c.addString(Contact.TITLE, 0, "VP,\nSales;");
        c.addString(Contact.NOTE, 0, "a, b; c\\d\nline 2, \\n");
        write(c, "VCARD/3.0", dir + "texts30.vcf");
        print(c);
        contacts.close();
        EventList events = (EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE);
        Event e = events.createEvent();
        e.addString(Event.SUMMARY, 0, "Plan; review \ud83d\ude00 ");
        e.addString(Event.LOCATION, 0, " Room 4; east");
        e.addString(Event.NOTE, 0, "l1\r\nl2;x\nl3");
        write(e, "VCALENDAR/1.0", dir + "texts.vcs");
        print(e);
        events.close();
    }

    private static void write(PIMItem item, String format, String path) throws Exception {
        if (NativeFile.typeOf(path) != -1) {
            NativeFile.delete(path);
        }
        OutputStream out = NativeFile.openOutputStream(path, NativeFile.WRITE);
        PIM.getInstance().toSerialFormat(item, out, "UTF-8", format);
        out.close();
    }

    /**
     * Each line: frequency interval count dayInWeek dayInMonth monthInYear dayInYear start
     * begin end (times in ms, 0 for an unset field); prints "rule N" and one UTC date a line.
     */
    private static void dates(String path) throws Exception {
        InputStream in = NativeFile.openInputStream(path, NativeFile.READ);
        InputStreamReader reader = new InputStreamReader(in, "UTF-8");
        StringBuffer line = new StringBuffer();
        int n = 0;
        for (int c = reader.read(); c != -1; c = reader.read()) {
            if (c != '\n') {
                line.append((char) c);
                continue;
            }
            String[] words = split(line.toString());
            line.setLength(0);
            RepeatRule rule = new RepeatRule();
            int[] fields = {RepeatRule.FREQUENCY, RepeatRule.INTERVAL, RepeatRule.COUNT,
                    RepeatRule.DAY_IN_WEEK, RepeatRule.DAY_IN_MONTH, RepeatRule.MONTH_IN_YEAR};
            for (int i = 0; i < fields.length; i++) {
                int v = Integer.parseInt(words[i]);
                if (v != 0) {
                    rule.setInt(fields[i], v);
                }
            }
            System.out.println("rule " + n++);
            Enumeration e = rule.dates(Long.parseLong(words[6]), Long.parseLong(words[7]),
                    Long.parseLong(words[8]));
            while (e.hasMoreElements()) {
                System.out.println(utc(((Date) e.nextElement()).getTime()));
            }
        }
        in.close();
    }

    private static String[] split(String text) {
        java.util.Vector parts = new java.util.Vector();
        int at = 0;
        while (at < text.length()) {
            int space = text.indexOf(' ', at);
            if (space < 0) {
                space = text.length();
            }
            parts.addElement(text.substring(at, space));
            at = space + 1;
        }
        String[] result = new String[parts.size()];
        parts.copyInto(result);
        return result;
    }
}
