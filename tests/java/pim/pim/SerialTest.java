package pim;

import harness.Check;
import harness.Test;
import java.io.ByteArrayInputStream;
import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

/** The vCard and vCalendar reader and writers: accepted and refused texts, written texts. */
public final class SerialTest implements Test {
    public void run() throws Throwable {
        reader();
        escapes();
        refused();
        contactsWritten();
        calendarsWritten();
    }

    private static final String[] CARD = {"BEGIN:VCARD", "VERSION:2.1", "N:Doe;John", "END:VCARD"};

    private static Contact contact(String[] lines) throws Exception {
        PIMItem[] items = Pims.read(Pims.lines(lines));
        Check.equal("one contact of " + lines[2], 1, items.length);
        return items.length == 1 ? (Contact) items[0] : null;
    }

    private void reader() throws Exception {
        Contact c = contact(CARD);
        Check.equal("N with two parts", "[Doe|John|null|null|null]",
                Pims.join(c.getStringArray(Contact.NAME, 0)));
        Check.that(c.getPIMList() == null, "imported contact is detached");
        c = contact(new String[] {"BEGIN: VCARD", "VERSION:2.1", "N:Doe;John;;;", "END:VCARD"});
        Check.equal("N with five parts", "[Doe|John|||]",
                Pims.join(c.getStringArray(Contact.NAME, 0)));
        c = contact(new String[] {"begin:vcard", "version:2.1", "X-FOO:a", " continued",
                "TEL;HOME;CELL:+1 (555) 123", "TEL;VOICE:2", "NOTE:abc", " def", "END:VCARD"});
        Check.equal("bare HOME and CELL", Contact.ATTR_HOME | Contact.ATTR_MOBILE,
                c.getAttributes(Contact.TEL, 0));
        Check.equal("VOICE only", 0, c.getAttributes(Contact.TEL, 1));
        Check.equal("folded note", "abcdef", c.getString(Contact.NOTE, 0));
        c = contact(new String[] {"BEGIN:VCARD", "VERSION:2.1",
                "NOTE;ENCODING=QUOTED-PRINTABLE:a=3Db=", "c =C3=A9", "TEL:555.123/4",
                "END:VCARD"});
        Check.equal("QP soft break and UTF-8 bytes", "a=bc \u00e9", c.getString(Contact.NOTE, 0));
        Check.equal("phone with dot and slash", "555.123/4", c.getString(Contact.TEL, 0));
        c = contact(new String[] {"BEGIN:VCARD", "VERSION:2.1", "TEL;TYPE=HOME:1",
                "X-VORX-CLASS:private", "PHOTO;ENCODING=BASE64:AAEC", "END:VCARD"});
        Check.equal("TYPE= discarded in 2.1", 0, c.getAttributes(Contact.TEL, 0));
        Check.equal("class kept out: the device list has none", 1, c.countValues(Contact.TEL));
        Check.equal("photo kept as Base64", "AAEC", new String(c.getBinary(Contact.PHOTO, 0)));
        Check.equal("class refused in 2.1", 0, Pims.read(Pims.lines(new String[] {
            "BEGIN:VCARD", "VERSION:2.1", "CLASS:PRIVATE", "END:VCARD"})).length);
        c = contact(new String[] {"BEGIN:VCARD", "VERSION:3.0", "TEL;TYPE=work,pref:1",
                "EMAIL;TYPE=INTERNET,HOME:a@b", "END:VCARD"});
        Check.equal("TYPE list in 3.0", Contact.ATTR_WORK | Contact.ATTR_PREFERRED,
                c.getAttributes(Contact.TEL, 0));
        Check.equal("e-mail words", Contact.ATTR_HOME, c.getAttributes(Contact.EMAIL, 0));

        String two = Pims.lines(CARD) + Pims.lines(new String[] {"BEGIN:VCARD", "VERSION:3.0",
            "FN:Second", "END:VCARD"});
        ByteArrayInputStream in = new ByteArrayInputStream(two.getBytes());
        PIMItem[] first = Pims.pim().fromSerialFormat(in, "UTF-8");
        PIMItem[] second = Pims.pim().fromSerialFormat(in, "UTF-8");
        Check.equal("two objects, one per call", "Second",
                ((Contact) second[0]).getString(Contact.FORMATTED_NAME, 0));
        Check.equal("first of two", 1, first.length);

        PIMItem[] cal = Pims.read(Pims.lines(new String[] {"BEGIN:VCALENDAR", "VERSION:1.0",
            "BEGIN:VEVENT", "SUMMARY:a", "DALARM:20240115T095000Z", "DTSTART:20240115T100000Z",
            "END:VEVENT", "BEGIN:VTODO", "SUMMARY:b", "STATUS:NEEDS ACTION", "PRIORITY:3",
            "END:VTODO", "BEGIN:VEVENT", "SUMMARY:c", "RRULE:W1 MO WE #5", "END:VEVENT",
            "END:VCALENDAR"}));
        Check.equal("three items in order", "a b c", summary(cal[0]) + " " + summary(cal[1])
                + " " + summary(cal[2]));
        Check.equal("alarm before its start line", 600, cal[0].getInt(Event.ALARM, 0));
        Check.equal("needs action", "false", String.valueOf(cal[1].getBoolean(ToDo.COMPLETED, 0)));
        RepeatRule rule = ((Event) cal[2]).getRepeat();
        Check.equal("weekly days", RepeatRule.MONDAY | RepeatRule.WEDNESDAY,
                rule.getInt(RepeatRule.DAY_IN_WEEK));
        Check.equal("count", 5, rule.getInt(RepeatRule.COUNT));
        Check.equal("calendar cut inside an event", 0, Pims.read(Pims.lines(new String[] {
            "BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "SUMMARY:x"})).length);
        String[] badRules = {"X1 #1", "D1 MO #1", ""};
        for (int i = 0; i < badRules.length; i++) {
            PIMItem[] kept = Pims.read(Pims.lines(new String[] {"BEGIN:VCALENDAR",
                "VERSION:1.0", "BEGIN:VEVENT", "SUMMARY:kept", "RRULE:" + badRules[i],
                "END:VEVENT", "END:VCALENDAR"}));
            Check.equal("rule \"" + badRules[i] + "\" left out, event kept", "kept",
                    kept.length == 1 ? summary(kept[0]) : kept.length + " items");
            Check.that(((Event) kept[0]).getRepeat() == null, "no rule from " + badRules[i]);
        }
        Check.equal("LF-only line ends", "[Doe|John|||]", Pims.join(((Contact) Pims.read(
            "BEGIN:VCARD\nVERSION:2.1\nN:Doe;John;;;\nNOTE:a\n b\nEND:VCARD\n")[0])
            .getStringArray(Contact.NAME, 0)));
        Check.equal("LF-only fold", "ab", ((Contact) Pims.read(
            "BEGIN:VCARD\nVERSION:2.1\nNOTE:a\n b\nEND:VCARD\n")[0]).getString(Contact.NOTE, 0));
        Check.equal("CATEGORIES skipped in 2.1, card kept", "Doe", ((Contact) Pims.read(
            Pims.lines(new String[] {"BEGIN:VCARD", "VERSION:2.1", "CATEGORIES:Friends",
                "FN:Doe", "END:VCARD"}))[0]).getString(Contact.FORMATTED_NAME, 0));
        Check.equal("CATEGORIES read in 3.0", "Doe", ((Contact) Pims.read(
            Pims.lines(new String[] {"BEGIN:VCARD", "VERSION:3.0", "CATEGORIES:Friends,Work",
                "FN:Doe", "END:VCARD"}))[0]).getString(Contact.FORMATTED_NAME, 0));
    }

    private static String summary(PIMItem item) {
        return item.getString(item instanceof Event ? Event.SUMMARY : ToDo.SUMMARY, 0);
    }

    /**
     * Another program's 3.0 card: each text value's escapes are taken back, an unknown one
     * stays; ORG's organisation and units are one text joined by ';'. A 2.1 card has none.
     */
    private void escapes() throws Exception {
        String[] card = {"BEGIN:VCARD", "VERSION:3.0", "N:Doe\\;x;J\\,r;;Jr\\, III",
            "FN:a\\,b\\nc\\;d\\\\e\\x", "NOTE:l1\\Nl2\\\\n\\,", "ORG:Org\\;x;Unit\\,y",
            "TITLE:VP\\, Sales", "ADR:;;1 Main\\, rear\\n2;Town;;;", "EMAIL:a\\\\b@x",
            "URL:http://x/a\\,b\\;c\\\\d", "TEL:+1 555 0100\\,\\,12\\;ext=4", "END:VCARD"};
        Contact c = contact(card);
        String[][] table = {
            {"name", "[Doe;x|J,r||Jr, III|null]", Pims.join(c.getStringArray(Contact.NAME, 0))},
            {"formatted name", "a,b\nc;d\\e\\x", c.getString(Contact.FORMATTED_NAME, 0)},
            {"note: \\N is a line break, \\\\n no", "l1\nl2\\n,", c.getString(Contact.NOTE, 0)},
            {"company", "Org;x;Unit,y", c.getString(Contact.ORG, 0)},
            {"title", "VP, Sales", c.getString(Contact.TITLE, 0)},
            {"address", "[null|null|1 Main, rear\n2|Town|||]",
                Pims.join(c.getStringArray(Contact.ADDR, 0))},
            {"e-mail", "a\\b@x", c.getString(Contact.EMAIL, 0)},
            {"URL escaped as by another program", "http://x/a,b;c\\d",
                c.getString(Contact.URL, 0)},
            {"telephone escaped as by another program", "+1 555 0100,,12;ext=4",
                c.getString(Contact.TEL, 0)},
        };
        for (int i = 0; i < table.length; i++) {
            Check.equal("3.0 " + table[i][0], table[i][1], table[i][2]);
        }
        c = contact(new String[] {"BEGIN:VCARD", "VERSION:2.1", "N:Doe\\;x;J\\,r",
            "NOTE:a\\,b\\nc\\\\", "ORG:Org\\;x;Unit", "TEL:1\\,2", "END:VCARD"});
        Check.equal("2.1 name: \\; and \\, only", "[Doe;x|J,r|null|null|null]",
                Pims.join(c.getStringArray(Contact.NAME, 0)));
        Check.equal("2.1 note as written", "a\\,b\\nc\\\\", c.getString(Contact.NOTE, 0));
        Check.equal("2.1 company as written", "Org\\;x;Unit", c.getString(Contact.ORG, 0));
        Check.equal("2.1 telephone as written", "1\\,2", c.getString(Contact.TEL, 0));
    }

    private void refused() {
        String[] texts = {
            "BEGIN:VCARD\rVERSION:2.1\rN:Doe\rEND:VCARD\r",
            Pims.lines(new String[] {" BEGIN:VCARD", "VERSION:2.1", "END:VCARD"}),
            Pims.lines(new String[] {"BEGIN:VCARD", "VERSION:2.1", "N :Doe", "END:VCARD"}),
            Pims.lines(new String[] {"BEGIN:VCARD", "VERSION:2.1", "N;Q=\"a\":Doe", "END:VCARD"}),
            Pims.lines(new String[] {"BEGIN:VCARD", "VERSION:4.0", "N:Doe", "END:VCARD"}),
            Pims.lines(new String[] {"BEGIN:VCARD", "VERSION:2.1", "N:Doe"}),
            Pims.lines(new String[] {"BEGIN:VCALENDAR", "VERSION:2.0", "BEGIN:VEVENT",
                "SUMMARY:x", "END:VEVENT", "END:VCALENDAR"}),
            "BEGIN:VCARD\r",
            "",
        };
        for (int i = 0; i < texts.length; i++) {
            final String text = texts[i];
            new Attempt() {
                void run() throws Exception {
                    Pims.read(text);
                }
            }.fails("refused text " + i, "PIMException", "Internal error",
                    PIMException.GENERAL_ERROR);
        }
        new Attempt() {
            void run() throws Exception {
                Pims.read(Pims.lines(new String[] {"BEGIN:VCARD", "VERSION:2.1",
                    "NOTE;ENCODING=BASE64:YW*j", "END:VCARD"}));
            }
        }.fails("bad Base64", "IllegalArgumentException", "Illegal character *");
        new Attempt() {
            void run() throws Exception {
                Pims.pim().fromSerialFormat(new ByteArrayInputStream(new byte[4]), "NOPE");
            }
        }.fails("unknown encoding", "UnsupportedEncodingException", Attempt.ANY);
        new Attempt() {
            void run() throws Exception {
                Pims.read(Pims.lines(new String[] {"BEGIN:VCARD", "VERSION:2.1",
                    "NOTE;CHARSET=NOPE:x", "END:VCARD"}));
            }
        }.fails("unknown charset", "UnsupportedEncodingException", Attempt.ANY);
        StringBuffer huge = new StringBuffer("BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE:");
        for (int i = 0; i < 20000; i++) {
            huge.append("0123456789");
        }
        huge.append("\r\nEND:VCARD\r\n");
        try {
            Contact c = (Contact) Pims.read(huge.toString())[0];
            Check.equal("a 200 000-character line", 200000, c.getString(Contact.NOTE, 0).length());
        } catch (Exception e) {
            Check.fail("huge line: " + e);
        }
    }

    private void contactsWritten() throws Exception {
        ContactList list = (ContactList) Pims.pim().openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
        final Contact c = list.createContact();
        c.addString(Contact.TEL, Contact.ATTR_HOME | Contact.ATTR_PREFERRED, "1");
        c.addBinary(Contact.PHOTO, 0, "AAEC".getBytes(), 0, 4);
        c.addString(Contact.NOTE, 0, "x\r\nEND: VCARD");
        Check.equal("3.0", Pims.lines(new String[] {"BEGIN: VCARD", "VERSION: 3.0",
            "TEL;TYPE=PREF,HOME: 1", "NOTE: x\\nEND: VCARD",
            "PHOTO;ENCODING=BASE64: AAEC", "END: VCARD"}), Pims.write(c, "VCARD/3.0"));
        String v21 = Pims.write(c, "VCARD/2.1");
        Check.that(v21.indexOf("\r\nTEL;PREF;HOME: 1\r\n") > 0, "2.1 words: " + v21);
        Contact back = (Contact) Pims.read(v21)[0];
        Check.equal("note with a line break read back", "x\r\nEND: VCARD",
                back.getString(Contact.NOTE, 0));
        Check.equal("photo read back", "AAEC", new String(back.getBinary(Contact.PHOTO, 0)));
        Contact d = list.createContact();
        d.addStringArray(Contact.NAME, 0, new String[] {"Doe, Jr", "J;o", null, null, "a\\b"});
        d.addString(Contact.ORG, 0, "Acme; Sales, East\\");
        d.addString(Contact.TITLE, 0, "VP,\r\nSales;");
        d.addString(Contact.TEL, 0, "+1,2;3");
        d.addString(Contact.URL, 0, "http://x/a,b;c\\d");
        String[][] lines = {
            {"N: Doe\\, Jr;J\\;o;;;a\\\\b", "N: Doe, Jr;J\\;o;;;a\\\\b"},
            {"ORG: Acme; Sales\\, East\\\\", "ORG: Acme; Sales, East\\"},
            {"TITLE: VP\\,\\nSales\\;", null},
            {"TEL: +1,2;3", "TEL: +1,2;3"},
            {"URL: http://x/a,b;c\\\\d", "URL: http://x/a,b;c\\d"},
        };
        String v30 = Pims.write(d, "VCARD/3.0");
        v21 = Pims.write(d, "VCARD/2.1");
        for (int i = 0; i < lines.length; i++) {
            Check.that(v30.indexOf("\r\n" + lines[i][0] + "\r\n") > 0, lines[i][0] + " in " + v30);
            Check.that(lines[i][1] == null || v21.indexOf("\r\n" + lines[i][1] + "\r\n") > 0,
                    lines[i][1] + " in " + v21);
        }
        new Attempt() {
            void run() throws Exception {
                Pims.write(c, "VCALENDAR/1.0");
            }
        }.fails("contact as a calendar", "PIMException", "Provided serial format is not supported",
                PIMException.UNSUPPORTED_VERSION);
        list.close();
    }

    private void calendarsWritten() throws Exception {
        EventList events = (EventList) Pims.pim().openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE);
        final Event e = events.createEvent();
        e.addDate(Event.START, 0, 1705312800000L);
        e.addInt(Event.ALARM, 0, 600);
        RepeatRule rule = new RepeatRule();
        rule.setInt(RepeatRule.FREQUENCY, RepeatRule.MONTHLY);
        rule.setInt(RepeatRule.DAY_IN_MONTH, 15);
        rule.setInt(RepeatRule.INTERVAL, 1);
        e.setRepeat(rule);
        Check.equal("event text", Pims.lines(new String[] {"BEGIN: VCALENDAR", "VERSION: 1.0",
            "BEGIN: VEVENT", "DTSTART: 20240115T100000Z", "DALARM: 20240115T095000Z",
            "RRULE: MD1 15 #0", "END: VEVENT", "END: VCALENDAR"}), Pims.write(e, "VCALENDAR/1.0"));
        Event back = (Event) Pims.read(Pims.write(e, "VCALENDAR/1.0"))[0];
        Check.equal("alarm read back", 600, back.getInt(Event.ALARM, 0));
        Check.that(rule.equals(back.getRepeat()), "monthly rule read back");
        new Attempt() {
            void run() throws Exception {
                Pims.write(e, "VCARD/2.1");
            }
        }.fails("event as a card", "PIMException", "VCALENDAR version incorrect",
                PIMException.UNSUPPORTED_VERSION);
        rule = new RepeatRule();
        rule.setInt(RepeatRule.FREQUENCY, RepeatRule.YEARLY);
        rule.setInt(RepeatRule.MONTH_IN_YEAR, RepeatRule.MARCH | RepeatRule.JUNE);
        rule.setInt(RepeatRule.COUNT, 5);
        rule.setInt(RepeatRule.INTERVAL, 1);
        rule.addExceptDate(0);
        e.setRepeat(rule);
        String text = Pims.write(e, "VCALENDAR/1.0");
        Check.that(text.indexOf("RRULE: YM1 3 6 #5\r\nEXDATE: 19700101T000000Z\r\n") > 0,
                "yearly rule: " + text);
        Check.that(rule.equals(((Event) Pims.read(text)[0]).getRepeat()),
                "yearly rule with its exception read back");
        String[] texts = {"a;b,c\\d", "x\\;y\\,z\\n", "l1\r\nl2", "l1\nl2\rl3", " lead",
            "trail ", "\t\u0001", ";", "\\", "caf\u00e9 \ud83d\ude00", "END:VEVENT"};
        for (int i = 0; i < texts.length; i++) {
            Event x = events.createEvent();
            x.addString(Event.SUMMARY, 0, texts[i]);
            x.addString(Event.LOCATION, 0, texts[i]);
            x.addString(Event.NOTE, 0, texts[i]);
            Event read = (Event) Pims.read(Pims.write(x, "VCALENDAR/1.0"))[0];
            int[] fields = {Event.SUMMARY, Event.LOCATION, Event.NOTE};
            for (int f = 0; f < fields.length; f++) {
                Check.equal("event text " + i + " field " + fields[f], texts[i],
                        read.countValues(fields[f]) == 1 ? read.getString(fields[f], 0) : null);
            }
        }
        events.close();
        ToDoList todos = (ToDoList) Pims.pim().openPIMList(PIM.TODO_LIST, PIM.READ_WRITE);
        for (int i = 0; i < texts.length; i++) {
            ToDo x = todos.createToDo();
            x.addString(ToDo.SUMMARY, 0, texts[i]);
            x.addString(ToDo.NOTE, 0, texts[i]);
            ToDo read = (ToDo) Pims.read(Pims.write(x, "VCALENDAR/1.0"))[0];
            Check.equal("to-do summary " + i, texts[i], read.getString(ToDo.SUMMARY, 0));
            Check.equal("to-do note " + i, texts[i], read.getString(ToDo.NOTE, 0));
        }
        ToDo t = todos.createToDo();
        t.addBoolean(ToDo.COMPLETED, 0, false);
        t.addInt(ToDo.PRIORITY, 0, 2);
        Check.equal("to-do text", Pims.lines(new String[] {"BEGIN: VCALENDAR", "VERSION: 1.0",
            "BEGIN: VTODO", "STATUS: NEEDS ACTION", "PRIORITY: 2", "END: VTODO",
            "END: VCALENDAR"}), Pims.write(t, "VCALENDAR/1.0"));
        todos.close();
    }
}
