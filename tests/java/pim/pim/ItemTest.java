package pim;

import harness.Check;
import harness.Test;
import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.FieldFullException;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

/** Field values of items: the checks of each type, limits, attributes, UID, commit, import. */
public final class ItemTest implements Test {
    public void run() throws Throwable {
        refusals();
        values();
        commitAndUid();
        importing();
    }

    private void refusals() throws Exception {
        ContactList contacts = (ContactList) Pims.empty(PIM.CONTACT_LIST);
        final Contact c = contacts.createContact();
        Check.equal("new contact fields", 0, c.getFields().length);
        Check.that(c.isModified() && c.getPIMList() == contacts, "new contact state");
        ToDoList todos = (ToDoList) Pims.pim().openPIMList(PIM.TODO_LIST, PIM.READ_WRITE);
        final ToDo t = todos.createToDo();
        Object[][] cases = {
            {"null string", new Attempt() {
                void run() {
                    c.addString(Contact.TEL, 0, null);
                } }, "NullPointerException", "value is null"},
            {"invalid field", new Attempt() {
                void run() {
                    c.addString(99, 0, "x");
                } }, "IllegalArgumentException", "Field <99> is not valid"},
            {"unsupported string field", new Attempt() {
                void run() {
                    c.addString(Contact.NICKNAME, 0, "x");
                } }, "UnsupportedFieldException", "STR Field is not supported"},
            {"unsupported field", new Attempt() {
                void run() {
                    c.countValues(Contact.NICKNAME);
                } }, "UnsupportedFieldException", "Field is not supported"},
            {"wrong type", new Attempt() {
                void run() {
                    c.addInt(Contact.TEL, 0, 1);
                } }, "IllegalArgumentException", "Incorrect data type"},
            {"empty photo", new Attempt() {
                void run() {
                    c.addBinary(Contact.PHOTO, 0, new byte[0], 0, 1);
                } }, "IllegalArgumentException", "Offset out of range"},
            {"photo past the end", new Attempt() {
                void run() {
                    c.addBinary(Contact.PHOTO, 0, new byte[4], 2, 3);
                } }, "IllegalArgumentException", "offset + length must be <= array length"},
            {"null photo", new Attempt() {
                void run() {
                    c.addBinary(Contact.PHOTO, 0, null, 0, 1);
                } }, "NullPointerException", "Binary field value should not be null"},
            {"name size", new Attempt() {
                void run() {
                    c.addStringArray(Contact.NAME, 0, new String[] {"a", "b"});
                } }, "IllegalArgumentException", "Invalid string array size"},
            {"all null", new Attempt() {
                void run() {
                    c.addStringArray(Contact.NAME, 0, new String[5]);
                } }, "IllegalArgumentException", "All strings at string array are null"},
            {"only an unsupported element", new Attempt() {
                void run() {
                    c.addStringArray(Contact.ADDR, 0, new String[] {"box", null, null, null,
                            null, null, null});
                } }, "IllegalArgumentException", "All strings at string array are null"},
            {"class 5", new Attempt() {
                void run() {
                    t.addInt(ToDo.CLASS, 0, 5);
                } }, "IllegalArgumentException", "Invalid CLASS value"},
            {"priority 10", new Attempt() {
                void run() {
                    t.addInt(ToDo.PRIORITY, 0, 10);
                } }, "IllegalArgumentException", "Invalid Priority value"},
            {"index 0 of none", new Attempt() {
                void run() {
                    c.getString(Contact.TEL, 0);
                } }, "IndexOutOfBoundsException", null},
        };
        for (int i = 0; i < cases.length; i++) {
            ((Attempt) cases[i][1]).fails((String) cases[i][0], (String) cases[i][2],
                    (String) cases[i][3]);
        }
        t.addInt(ToDo.PRIORITY, 0, 9);
        t.removeValue(ToDo.PRIORITY, 0);
        t.addInt(ToDo.PRIORITY, 0, 0);
        Check.equal("priority 0 kept", 0, t.getInt(ToDo.PRIORITY, 0));
        try {
            t.addInt(ToDo.PRIORITY, 0, 1);
            Check.fail("second value of a one-value field");
        } catch (FieldFullException expected) {
            Check.equal("full field", 0, expected.getField());
        }
        todos.close();
        contacts.close();
    }

    private void values() throws Exception {
        ContactList contacts = (ContactList) Pims.pim().openPIMList(PIM.CONTACT_LIST,
                PIM.READ_WRITE);
        Contact c = contacts.createContact();
        c.addString(Contact.TEL, Contact.ATTR_PREFERRED | Contact.ATTR_HOME, "1");
        c.addString(Contact.TEL, Contact.ATTR_PREFERRED | Contact.ATTR_SMS, "2");
        Check.equal("second preferred loses the bit; SMS filtered", 0,
                c.getAttributes(Contact.TEL, 1));
        Check.equal("preferred index", 0, c.getPreferredIndex(Contact.TEL));
        c.setString(Contact.TEL, 0, Contact.ATTR_PREFERRED, "1");
        Check.equal("replacing the preferred one keeps no bit", 0,
                c.getAttributes(Contact.TEL, 0));
        for (int i = 2; i < 9; i++) {
            c.addString(Contact.TEL, Contact.ATTR_WORK, String.valueOf(i + 1));
        }
        try {
            c.addString(Contact.TEL, 0, "10");
            Check.fail("a tenth phone number");
        } catch (FieldFullException expected) {
            // Nine at most.
        }
        c.removeValue(Contact.TEL, 0);
        Check.equal("value 1 moved down", "2", c.getString(Contact.TEL, 0));
        Check.equal("count after remove", 8, c.countValues(Contact.TEL));
        String[] addr = {"box", "extra", "street", "town", "region", "code", "country"};
        c.addStringArray(Contact.ADDR, Contact.ATTR_HOME, addr);
        Check.equal("unsupported elements nulled in the caller's array",
                "[null|null|street|town|region|code|country]", Pims.join(addr));
        byte[] photo = {1, 2, 3, 4};
        c.addBinary(Contact.PHOTO, 0, photo, 1, 2);
        photo[1] = 9;
        Check.equal("photo copied", 2, c.getBinary(Contact.PHOTO, 0)[0]);
        contacts.close();
    }

    private void commitAndUid() throws Exception {
        ContactList contacts = (ContactList) Pims.pim().openPIMList(PIM.CONTACT_LIST,
                PIM.READ_WRITE);
        final Contact c = contacts.createContact();
        c.addString(Contact.FORMATTED_NAME, 0, "Ann");
        c.commit();
        Check.that(!c.isModified(), "committed");
        String uid = c.getString(Contact.UID, 0);
        Check.that(uid.length() > 0 && Integer.parseInt(uid, 16) > 0, "hexadecimal id " + uid);
        new Attempt() {
            void run() {
                c.setString(Contact.UID, 0, 0, "x");
            }
        }.fails("set UID", "IllegalArgumentException", "Cannot set UID");
        new Attempt() {
            void run() {
                c.removeValue(Contact.UID, 0);
            }
        }.fails("remove UID", "IllegalArgumentException", "Cannot remove UID");
        new Attempt() {
            void run() {
                c.addString(Contact.UID, 0, "x");
            }
        }.fails("add UID", "FieldFullException", null);
        new Attempt() {
            void run() throws Exception {
                c.addToCategory("friends");
            }
        }.fails("a category", "PIMException", "Maximun categories is exceeded",
                PIMException.MAX_CATEGORIES_EXCEEDED);
        contacts.close();
        c.commit();
        c.addString(Contact.NOTE, 0, "n");
        new Attempt() {
            void run() throws Exception {
                c.commit();
            }
        }.fails("commit on a closed list", "PIMException", "List is closed.",
                PIMException.LIST_CLOSED);
    }

    private void importing() throws Exception {
        EventList events = (EventList) Pims.pim().openPIMList(PIM.EVENT_LIST, PIM.READ_WRITE);
        Event source = events.createEvent();
        source.addString(Event.SUMMARY, 0, "s");
        source.addDate(Event.START, 0, 1000000L);
        RepeatRule rule = new RepeatRule();
        rule.setInt(RepeatRule.FREQUENCY, RepeatRule.DAILY);
        source.setRepeat(rule);
        final Event copy = events.importEvent(source);
        Check.that(copy.getRepeat() == null, "no rule copied");
        Check.equal("summary copied", "s", copy.getString(Event.SUMMARY, 0));
        Check.equal("start copied", 1000000L, copy.getDate(Event.START, 0));
        Check.that(source.getPIMList() == null, "source detached");
        final Event detached = source;
        new Attempt() {
            void run() throws Exception {
                detached.commit();
            }
        }.fails("commit detached", "PIMException", "Item does not belong to any list");
        Check.that(copy.getRepeat() == null && events.importEvent(copy) != copy, "new item");
        events.close();
    }
}
