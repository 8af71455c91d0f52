package pim;

import harness.Check;
import harness.Test;
import javax.microedition.pim.Contact;
import javax.microedition.pim.ContactList;
import javax.microedition.pim.Event;
import javax.microedition.pim.EventList;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMList;
import javax.microedition.pim.RepeatRule;
import javax.microedition.pim.ToDo;

/** Opening, sharing and closing lists; what the device's lists support; list-level refusals. */
public final class ListTest implements Test {
    public void run() throws Throwable {
        openAndClose();
        arguments();
        capabilities();
        refusals();
        droppedLists();
    }

    /**
     * Lists dropped without a close give their store lists back once collected: a hundred of
     * them keep nothing (each kept its store list for good, about 37 bytes).
     */
    private void droppedLists() throws InterruptedException {
        dropLists(10);
        long before = usedMemory();
        Check.equal("new lists", 100, dropLists(100));
        long kept = usedMemory() - before;
        Check.that(kept < 1500, "100 dropped lists keep " + kept + " bytes");
    }

    /**
     * Opens a list n times, each on a thread of its own that ends with it (so no stack slot
     * of this thread keeps one), and collects after each; answers how many differed from the
     * one before.
     */
    private static int dropLists(int n) throws InterruptedException {
        final int[] identity = new int[1];
        int made = 0;
        for (int i = 0; i < n; i++) {
            Thread opener = new Thread() {
                public void run() {
                    try {
                        identity[0] = System.identityHashCode(
                                PIM.getInstance().openPIMList(PIM.TODO_LIST, PIM.WRITE_ONLY));
                    } catch (PIMException e) {
                        identity[0] = 0;
                    }
                }
            };
            int previous = identity[0];
            opener.start();
            opener.join();
            if (identity[0] != previous && identity[0] != 0) {
                made++;
            }
            System.gc();
        }
        return made;
    }

    private static long usedMemory() {
        Runtime runtime = Runtime.getRuntime();
        System.gc();
        return runtime.totalMemory() - runtime.freeMemory();
    }

    private void openAndClose() throws Exception {
        final PIM pim = PIM.getInstance();
        Check.that(pim == PIM.getInstance(), "one PIM instance");
        String[][] names = {pim.listPIMLists(PIM.CONTACT_LIST), pim.listPIMLists(PIM.EVENT_LIST),
                pim.listPIMLists(PIM.TODO_LIST)};
        Check.equal("list names", "[Contacts][Events][Tasks]",
                Pims.join(names[0]) + Pims.join(names[1]) + Pims.join(names[2]));
        final PIMList a = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
        Check.equal("default name", "Contacts", a.getName());
        Check.that(pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY) == a, "same object twice");
        Check.that(pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY, "Contacts") == a,
                "same object by the store's name");
        PIMList rw = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
        Check.that(rw != a, "another mode, another object");
        rw.close();
        a.close();
        a.close();
        Check.equal("open after two closes of three", "Contacts", a.getName());
        a.items();
        a.close();
        new Attempt() {
            void run() throws Exception {
                a.close();
            }
        }.fails("close of a closed list", "PIMException", "List is closed.",
                PIMException.LIST_CLOSED);
        new Attempt() {
            void run() throws Exception {
                a.items();
            }
        }.fails("items of a closed list", "PIMException", "List is closed.",
                PIMException.LIST_CLOSED);
        PIMList again = pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
        Check.that(again != a, "a new object after the last close");
        again.close();
        new Attempt() {
            void run() throws Exception {
                pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY, "contacts");
            }
        }.fails("a name in the wrong case", "PIMException", null);
    }

    private void arguments() {
        final PIM pim = PIM.getInstance();
        new Attempt() {
            void run() throws Exception {
                pim.openPIMList(4, PIM.READ_ONLY);
            }
        }.fails("type 4", "IllegalArgumentException", "Incorrect list type");
        new Attempt() {
            void run() throws Exception {
                pim.openPIMList(4, 0);
            }
        }.fails("mode before type", "IllegalArgumentException", null);
        new Attempt() {
            void run() throws Exception {
                pim.openPIMList(PIM.EVENT_LIST, PIM.READ_ONLY, null);
            }
        }.fails("null name", "NullPointerException", "The name is null");
        new Attempt() {
            void run() {
                pim.supportedSerialFormats(0);
            }
        }.fails("formats of type 0", "IllegalArgumentException", "Incorrect list type");
        Check.equal("contact formats", "[VCARD/2.1|VCARD/3.0]",
                Pims.join(pim.supportedSerialFormats(PIM.CONTACT_LIST)));
        Check.equal("to-do formats", "[VCALENDAR/1.0]",
                Pims.join(pim.supportedSerialFormats(PIM.TODO_LIST)));
    }

    private void capabilities() throws Exception {
        PIM pim = PIM.getInstance();
        final ContactList contacts = (ContactList) pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_ONLY);
        Check.equal("TEL max", 9, contacts.maxValues(Contact.TEL));
        Check.equal("ADDR max", 3, contacts.maxValues(Contact.ADDR));
        Check.equal("NICKNAME unsupported", 0, contacts.maxValues(Contact.NICKNAME));
        Check.equal("NAME size", 5, contacts.stringArraySize(Contact.NAME));
        Check.equal("ADDR size", 7, contacts.stringArraySize(Contact.ADDR));
        Check.that(contacts.isSupportedArrayElement(Contact.ADDR, Contact.ADDR_STREET)
                && !contacts.isSupportedArrayElement(Contact.ADDR, Contact.ADDR_POBOX),
                "ADDR keeps the street, not the box");
        Check.that(contacts.isSupportedAttribute(Contact.TEL, Contact.ATTR_FAX)
                && !contacts.isSupportedAttribute(Contact.TEL, Contact.ATTR_SMS),
                "TEL attributes");
        Check.equal("TEL type", 4, contacts.getFieldDataType(Contact.TEL));
        Check.that(contacts.getFieldLabel(Contact.TEL) != null, "TEL label");
        Check.that(contacts.getAttributeLabel(Contact.ATTR_HOME) != null, "home label");
        new Attempt() {
            void run() {
                contacts.maxValues(99);
            }
        }.fails("field 99", "IllegalArgumentException", "Field <99> is not valid");
        new Attempt() {
            void run() {
                contacts.getFieldDataType(0x1000000);
            }
        }.fails("extended field", "UnsupportedFieldException", "Field <16777216>is not supported");
        new Attempt() {
            void run() {
                contacts.getFieldLabel(Contact.NICKNAME);
            }
        }.fails("label of unsupported", "UnsupportedFieldException",
                "Field <107>is not supported");
        new Attempt() {
            void run() {
                contacts.getAttributeLabel(Contact.ATTR_SMS);
            }
        }.fails("SMS label", "UnsupportedFieldException", "Attribute is not supported");
        new Attempt() {
            void run() {
                contacts.getAttributeLabel(3);
            }
        }.fails("attribute 3", "IllegalArgumentException", "Attribute is not valid");
        new Attempt() {
            void run() {
                contacts.getArrayElementLabel(Contact.ADDR, Contact.ADDR_POBOX);
            }
        }.fails("box label", "UnsupportedFieldException", "Unsupported Array element");
        new Attempt() {
            void run() {
                contacts.getArrayElementLabel(Contact.NAME, 5);
            }
        }.fails("name element 5", "IllegalArgumentException", "arrayElement is not valid");
        contacts.close();
        final EventList events = (EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_ONLY);
        new Attempt() {
            void run() {
                events.stringArraySize(Event.START);
            }
        }.fails("event array size", "IllegalArgumentException", "stringArrayField is not valid");
        Check.equal("weekly rule fields", "4", String.valueOf(
                events.getSupportedRepeatRuleFields(RepeatRule.WEEKLY).length));
        new Attempt() {
            void run() {
                events.getSupportedRepeatRuleFields(20);
            }
        }.fails("frequency 20", "IllegalArgumentException", "Unsupported frequency: 20");
        events.close();
        PIMList todos = pim.openPIMList(PIM.TODO_LIST, PIM.READ_ONLY);
        Check.equal("PRIORITY type", 3, todos.getFieldDataType(ToDo.PRIORITY));
        Check.equal("to-do fields", 8, todos.getSupportedFields().length);
        todos.close();
    }

    private void refusals() throws Exception {
        PIM pim = PIM.getInstance();
        final PIMList writeOnly = pim.openPIMList(PIM.EVENT_LIST, PIM.WRITE_ONLY);
        new Attempt() {
            void run() throws Exception {
                writeOnly.items();
            }
        }.fails("items of write-only", "SecurityException", "List cannot be read");
        writeOnly.close();
        final EventList readOnly = (EventList) pim.openPIMList(PIM.EVENT_LIST, PIM.READ_ONLY);
        final Event event = readOnly.createEvent();
        new Attempt() {
            void run() throws Exception {
                readOnly.removeEvent(event);
            }
        }.fails("remove from read-only", "SecurityException", "List cannot be written");
        new Attempt() {
            void run() throws Exception {
                event.addString(Event.SUMMARY, 0, "x");
                event.commit();
            }
        }.fails("commit to read-only", "SecurityException", "List cannot be written");
        new Attempt() {
            void run() throws Exception {
                readOnly.items((String) null);
            }
        }.fails("null matching value", "NullPointerException", "Matching value is null");
        readOnly.close();
        final ContactList rw = (ContactList) pim.openPIMList(PIM.CONTACT_LIST, PIM.READ_WRITE);
        Check.equal("no categories", 0, rw.getCategories().length);
        new Attempt() {
            void run() throws Exception {
                rw.addCategory("x");
            }
        }.fails("add a category", "PIMException", "Categories are not supported",
                PIMException.FEATURE_NOT_SUPPORTED);
        new Attempt() {
            void run() throws Exception {
                rw.removeContact(null);
            }
        }.fails("remove null", "NullPointerException", "Item is null");
        new Attempt() {
            void run() throws Exception {
                rw.removeContact(rw.createContact());
            }
        }.fails("remove a new contact", "PIMException", "Item does not belong to the list ", 0);
        rw.close();
    }
}
