package pim;

import harness.Check;
import harness.Test;
import java.util.Enumeration;
import java.util.Vector;
import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

/**
 * Items committed to the device store and read back through the enumerations: the store's
 * mapping of fields, updates and removal, and the searches.
 */
public final class StoreTest implements Test {
    private static final long DAY = 86400000L;
    /** Blanks where a quoted-printable line reaches 64 characters, and an accent. */
    private static final String LONG = "Grand Caf\u00e9 des Arts et M\u00e9tiers, 1 avenue de"
            + " la R\u00e9publique, 75011 Paris, France - opened 1901 -            - tables";

    public void run() throws Throwable {
        contacts();
        awkwardTexts();
        events();
        todos();
    }

    private static Contact only(ContactList list) throws Exception {
        Vector all = Pims.items(list.items());
        Check.equal("one contact", 1, all.size());
        return all.isEmpty() ? list.createContact() : (Contact) all.elementAt(0);
    }

    private void contacts() throws Exception {
        ContactList list = (ContactList) Pims.empty(PIM.CONTACT_LIST);
        Check.that(!list.items().hasMoreElements(), "empty list");
        Contact c = list.createContact();
        c.addStringArray(Contact.NAME, 0, new String[] {"Doe", "John", null, "Dr", null});
        c.addString(Contact.FORMATTED_NAME, 0, "John Doe");
        c.addString(Contact.NOTE, 0, "caf\u00e9 line\r\nEND:VCARD\r\nnext");
        c.addString(Contact.ORG, 0, LONG);
        c.addString(Contact.TEL, Contact.ATTR_FAX, "3");
        c.addString(Contact.TEL, Contact.ATTR_HOME, "555.123.4567");
        c.addString(Contact.TEL, Contact.ATTR_WORK, "555.123.4567");
        c.addString(Contact.EMAIL, Contact.ATTR_HOME, "a@x");
        c.addString(Contact.EMAIL, Contact.ATTR_HOME | Contact.ATTR_WORK, "b@x");
        c.addStringArray(Contact.ADDR, Contact.ATTR_WORK,
                new String[] {null, null, "Main St 1", "Town", null, null, null});
        c.addBinary(Contact.PHOTO, 0, "AAEC/w==".getBytes(), 0, 8);
        c.addDate(Contact.BIRTHDAY, 0, 10 * DAY);
        c.commit();
        String uid = c.getString(Contact.UID, 0);
        Contact back = only(list);
        Check.that(!back.isModified() && back.getPIMList() == list, "read back unmodified");
        Check.equal("uid", uid, back.getString(Contact.UID, 0));
        Check.equal("name", "[Doe|John||Dr|]", Pims.join(back.getStringArray(Contact.NAME, 0)));
        Check.equal("note with a line break and an accent", "caf\u00e9 line\r\nEND:VCARD\r\nnext",
                back.getString(Contact.NOTE, 0));
        Check.equal("a long value across soft line breaks", LONG, back.getString(Contact.ORG, 0));
        Check.equal("birthday", 10 * DAY, back.getDate(Contact.BIRTHDAY, 0));
        Check.equal("photo", "AAEC/w==", new String(back.getBinary(Contact.PHOTO, 0)));
        Check.equal("address without a country", "[null|null|Main St 1|Town|||]",
                Pims.join(back.getStringArray(Contact.ADDR, 0)));
        Check.equal("address attributes", Contact.ATTR_WORK, back.getAttributes(Contact.ADDR, 0));
        String tels = "";
        for (int i = 0; i < back.countValues(Contact.TEL); i++) {
            tels += back.getString(Contact.TEL, i) + "/" + back.getAttributes(Contact.TEL, i) + " ";
        }
        Check.equal("equal numbers one value, fax in both slots", "555.123.4567/520 3/4 ", tels);
        Check.equal("overlapping e-mail dropped", 1, back.countValues(Contact.EMAIL));
        Check.equal("e-mail", "a@x", back.getString(Contact.EMAIL, 0));

        back.setString(Contact.FORMATTED_NAME, 0, 0, "Jack");
        back.removeValue(Contact.PHOTO, 0);
        back.commit();
        Contact again = only(list);
        Check.equal("updated in place", uid, again.getString(Contact.UID, 0));
        Check.equal("new name", "Jack", again.getString(Contact.FORMATTED_NAME, 0));
        Check.equal("photo removed", 0, again.countValues(Contact.PHOTO));

        Contact other = list.createContact();
        other.addString(Contact.FORMATTED_NAME, 0, "Mary Major");
        other.addString(Contact.TEL, Contact.ATTR_MOBILE, "0301234");
        other.commit();
        Check.equal("search lower case", 1, Pims.items(list.items("mary")).size());
        Check.equal("search empty", 2, Pims.items(list.items("")).size());
        Contact match = list.createContact();
        match.addString(Contact.TEL, Contact.ATTR_MOBILE, "1234");
        Vector found = Pims.items(list.items(match));
        Check.equal("match by part of a mobile number", 1, found.size());
        match.setString(Contact.TEL, 0, Contact.ATTR_HOME, "1234");
        Check.equal("attributes must be covered", 0, Pims.items(list.items(match)).size());
        Check.equal("uncategorized", 2, Pims.items(list.itemsByCategory(null)).size());
        Check.equal("a category", 0, Pims.items(list.itemsByCategory("x")).size());
        Enumeration e = list.items();
        Contact first = (Contact) e.nextElement();
        list.removeContact(first);
        Check.that(first.getPIMList() == null && !first.isModified(), "removed is detached");
        Check.equal("one left", 1, Pims.items(list.items()).size());
        list.close();
    }

    /**
     * Texts a suite may put into any field come back from the store exactly: separators of
     * the item text inside a name or address part, backslashes, line ends, lone surrogates
     * and characters a reader trims at either end. They come back the same through both vCard
     * exports too (but for lone surrogates, which UTF-8 cannot carry, and a 3.0 card's line
     * breaks in a text value, which are LF).
     */
    private void awkwardTexts() throws Exception {
        String[] texts = {"Smith; Jr", "a\\;b", "end\\", "x:y=z,w", "l1\r\nN:evil;x",
            "\ud800", "p\udc00q", "\ud83d\ude00", ";;", "\\", " lead", "trail\t",
            "                                                                     x  y  ",
            "caf\u00e9                                                            end ",
            "nul\u0000x", "c\u001bx\u000by\u000cz\u007f\u0085\u2028",
            "l1\r\n                                                            y",
            "\u0000x", "x\u0001", "\u000bv\u000c", "\u001b", " \u001f ", "a\\", "\\;\\",
            "Jr, III", "a\\nb", "\\,x\\N", "cr\rlf\n", ", "};
        ContactList list = (ContactList) Pims.empty(PIM.CONTACT_LIST);
        for (int i = 0; i < texts.length; i++) {
            String t = texts[i];
            Contact c = list.createContact();
            c.addStringArray(Contact.NAME, 0, new String[] {t, "first", null, t, "s"});
            c.addStringArray(Contact.ADDR, 0,
                    new String[] {null, null, t, "Town", t, null, "C"});
            c.addString(Contact.NOTE, 0, t);
            c.addString(Contact.ORG, 0, t);
            c.addString(Contact.TEL, Contact.ATTR_HOME, t);
            c.addString(Contact.EMAIL, Contact.ATTR_WORK, t);
            c.commit();
            Contact back = only(list);
            String shown = "text " + i;
            Check.equal(shown + " name", Pims.join(new String[] {t, "first", "", t, "s"}),
                    Pims.join(back.getStringArray(Contact.NAME, 0)));
            Check.equal(shown + " address",
                    Pims.join(new String[] {null, null, t, "Town", t, "", "C"}),
                    Pims.join(back.getStringArray(Contact.ADDR, 0)));
            Check.equal(shown + " note", t, back.getString(Contact.NOTE, 0));
            Check.equal(shown + " company", t, back.getString(Contact.ORG, 0));
            Check.equal(shown + " telephone", t, back.getString(Contact.TEL, 0));
            Check.equal(shown + " e-mail", t, back.getString(Contact.EMAIL, 0));
            if (!hasLoneSurrogate(t)) {
                String[] formats = {"VCARD/2.1", "VCARD/3.0"};
                for (int f = 0; f < formats.length; f++) {
                    String text = Pims.write(back, formats[f]);
                    Contact read = (Contact) Pims.read(text)[0];
                    // A 3.0 card has one line break, LF.
                    boolean lf = f == 1;
                    Check.equal(shown + " name through " + formats[f],
                            lineFeeds(Pims.join(back.getStringArray(Contact.NAME, 0)), lf),
                            Pims.join(read.getStringArray(Contact.NAME, 0)));
                    Check.equal(shown + " address through " + formats[f],
                            lineFeeds(Pims.join(back.getStringArray(Contact.ADDR, 0)), lf),
                            Pims.join(read.getStringArray(Contact.ADDR, 0)));
                    Check.equal(shown + " note through " + formats[f], lineFeeds(t, lf),
                            read.getString(Contact.NOTE, 0));
                    Check.equal(shown + " company through " + formats[f], lineFeeds(t, lf),
                            read.getString(Contact.ORG, 0));
                    Check.equal(shown + " e-mail through " + formats[f], lineFeeds(t, lf),
                            read.getString(Contact.EMAIL, 0));
                    Check.equal(shown + " telephone through " + formats[f], t,
                            read.getString(Contact.TEL, 0));
                }
            }
            list.removeContact(back);
        }
        list.close();
    }

    /** The text, with each CR LF and each lone CR made a LF when asked. */
    private static String lineFeeds(String t, boolean asked) {
        if (!asked) {
            return t;
        }
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < t.length(); i++) {
            char c = t.charAt(i);
            if (c == '\r' && i + 1 < t.length() && t.charAt(i + 1) == '\n') {
                continue;
            }
            b.append(c == '\r' ? '\n' : c);
        }
        return b.toString();
    }

    /** Whether a text holds a surrogate without its partner, which exports write as '?'. */
    private static boolean hasLoneSurrogate(String t) {
        for (int i = 0; i < t.length(); i++) {
            char c = t.charAt(i);
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.length() && t.charAt(i + 1) >= 0xDC00
                    && t.charAt(i + 1) <= 0xDFFF) {
                i++;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                return true;
            }
        }
        return false;
    }

    private void events() throws Exception {
        EventList list = (EventList) Pims.empty(PIM.EVENT_LIST);
        long day = 20000 * DAY;
        Event evening = list.createEvent();
        evening.addString(Event.SUMMARY, 0, "evening");
        evening.addDate(Event.START, 0, day - 3600000L);
        evening.addDate(Event.END, 0, day + 1800000L);
        evening.addInt(Event.ALARM, 0, 90);
        evening.commit();
        Event daily = list.createEvent();
        daily.addString(Event.SUMMARY, 0, "daily");
        daily.addDate(Event.START, 0, day - 5 * DAY + 9 * 3600000L);
        daily.addDate(Event.END, 0, day - 5 * DAY + 10 * 3600000L);
        daily.addInt(Event.CLASS, 0, Event.CLASS_PRIVATE);
        RepeatRule rule = new RepeatRule();
        rule.setInt(RepeatRule.FREQUENCY, RepeatRule.DAILY);
        rule.setInt(RepeatRule.COUNT, 10);
        rule.setInt(RepeatRule.INTERVAL, 1);
        rule.addExceptDate(day - 4 * DAY + 9 * 3600000L);
        daily.setRepeat(rule);
        daily.commit();
        Event plain = list.createEvent();
        plain.addString(Event.SUMMARY, 0, "plain");
        plain.commit();

        Vector all = Pims.items(list.items());
        Check.equal("three events", 3, all.size());
        Event e0 = (Event) all.elementAt(0);
        Check.equal("alarm of 90 s kept as a minute", 60, e0.getInt(Event.ALARM, 0));
        Event e1 = (Event) all.elementAt(1);
        Check.equal("class", Event.CLASS_PRIVATE, e1.getInt(Event.CLASS, 0));
        Check.that(rule.equals(e1.getRepeat()), "repeat rule kept with its exception");
        Check.equal("plain class", Event.CLASS_PUBLIC, ((Event) all.elementAt(2)).getInt(Event.CLASS, 0));

        Vector occurring = Pims.items(list.items(EventList.OCCURRING, day, day + DAY - 1, false));
        Check.equal("occurring over the day", "evening daily ", summaries(occurring));
        Vector starting = Pims.items(list.items(EventList.STARTING, day, day + DAY - 1, false));
        Check.equal("starting within the day", "daily ", summaries(starting));
        Vector initial = Pims.items(list.items(EventList.OCCURRING, day, day + DAY - 1, true));
        Check.equal("initial events only", "evening ", summaries(initial));
        Vector zero = Pims.items(list.items(EventList.OCCURRING, day + 30 * DAY, day + 31 * DAY,
                false));
        Check.equal("after the count", "", summaries(zero));
        openRuleSearches(list, day);
        list.close();
    }

    /**
     * A daily event without an end is found by searches over windows up to the last times a
     * long holds; an event of one hour puts the search's window edges past them.
     */
    private void openRuleSearches(EventList list, long day) throws Exception {
        Event open = list.createEvent();
        open.addString(Event.SUMMARY, 0, "open");
        open.addDate(Event.START, 0, day + 40 * DAY);
        open.addDate(Event.END, 0, day + 40 * DAY + 3600000L);
        RepeatRule rule = new RepeatRule();
        rule.setInt(RepeatRule.FREQUENCY, RepeatRule.DAILY);
        open.setRepeat(rule);
        open.commit();
        long[][] windows = {{0, Long.MAX_VALUE / 2}, {0, Long.MAX_VALUE - 1},
            {day + 1000 * DAY, Long.MAX_VALUE}, {Long.MIN_VALUE, Long.MAX_VALUE}};
        for (int i = 0; i < windows.length; i++) {
            Vector found = Pims.items(list.items(EventList.OCCURRING, windows[i][0],
                    windows[i][1], false));
            Check.that(summaries(found).indexOf("open ") >= 0,
                "open rule in window " + i + ": " + summaries(found));
        }
        list.removeEvent(open);
    }

    private static String summaries(Vector events) {
        String text = "";
        for (int i = 0; i < events.size(); i++) {
            text += ((Event) events.elementAt(i)).getString(Event.SUMMARY, 0) + " ";
        }
        return text;
    }

    private void todos() throws Exception {
        ToDoList list = (ToDoList) Pims.empty(PIM.TODO_LIST);
        ToDo t = list.createToDo();
        t.addString(ToDo.SUMMARY, 0, "t");
        t.addInt(ToDo.PRIORITY, 0, 5);
        t.addDate(ToDo.DUE, 0, 5 * DAY);
        t.addBoolean(ToDo.COMPLETED, 0, true);
        t.addDate(ToDo.COMPLETION_DATE, 0, 3 * DAY);
        t.commit();
        ToDo u = list.createToDo();
        u.addString(ToDo.SUMMARY, 0, "u");
        u.addBoolean(ToDo.COMPLETED, 0, false);
        u.commit();
        Vector all = Pims.items(list.items());
        ToDo a = (ToDo) all.elementAt(0);
        Check.equal("priority 5 reads as normal", 4, a.getInt(ToDo.PRIORITY, 0));
        Check.that(a.getBoolean(ToDo.COMPLETED, 0), "completed");
        Check.equal("completion date", 3 * DAY, a.getDate(ToDo.COMPLETION_DATE, 0));
        ToDo b = (ToDo) all.elementAt(1);
        Check.equal("not completed: no status", 0, b.countValues(ToDo.COMPLETED));
        Check.equal("due range", 1, Pims.items(list.items(ToDo.DUE, 5 * DAY, 6 * DAY)).size());
        Check.equal("due range missed", 0, Pims.items(list.items(ToDo.DUE, 0, DAY)).size());
        final ToDoList l = list;
        new Attempt() {
            void run() throws Exception {
                l.items(ToDo.SUMMARY, 0, 1);
            }
        }.fails("range of a string", "IllegalArgumentException", "Invalid field data type");
        new Attempt() {
            void run() throws Exception {
                l.items(ToDo.DUE, 2, 1);
            }
        }.fails("reversed range", "IllegalArgumentException", "End date is less than start date");
        list.close();
    }
}
