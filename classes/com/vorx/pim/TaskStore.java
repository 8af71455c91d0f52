package com.vorx.pim;

import java.util.Hashtable;
import javax.microedition.pim.ToDo;

/** The tasks folder: subject, note, sensitivity, due date, importance and completion. */
final class TaskStore extends StoreList {
    private static final int[] FIELDS = {ToDo.SUMMARY, ToDo.UID, ToDo.COMPLETED, ToDo.NOTE,
            ToDo.CLASS, ToDo.DUE, ToDo.PRIORITY, ToDo.COMPLETION_DATE};

    TaskStore(PimStore store) {
        super(store, "Tasks", "tasks");
    }

    int[] supportedFields() {
        return copy(FIELDS);
    }

    void apply(PIMItemImpl item, Hashtable p) {
        copyString(item, ToDo.SUMMARY, p, "subject");
        copyString(item, ToDo.NOTE, p, "body");
        applyClass(item, ToDo.CLASS, p);
        PIMDateValues due = (PIMDateValues) item.container(ToDo.DUE);
        if (due == null || due.count == 0 || due.values[0] == 0) {
            p.remove("due");
        } else {
            p.put("due", new Long(due.values[0]));
        }
        PIMIntValues priority = (PIMIntValues) item.container(ToDo.PRIORITY);
        if (priority != null && priority.count > 0 && priority.values[0] >= 1) {
            int v = priority.values[0];
            putInt(p, "importance", v <= 3 ? 2 : v <= 6 ? 1 : 0);
        }
        PIMBooleanValues completed = (PIMBooleanValues) item.container(ToDo.COMPLETED);
        if (completed != null) {
            boolean complete = completed.count > 0 && completed.values[0];
            putInt(p, "complete", complete ? 1 : 0);
            PIMDateValues when = (PIMDateValues) item.container(ToDo.COMPLETION_DATE);
            if (!complete) {
                p.remove("dateCompleted");
            } else if (when != null && when.count > 0 && when.values[0] != 0) {
                p.put("dateCompleted", new Long(when.values[0]));
            } else if (!p.containsKey("dateCompleted")) {
                p.put("dateCompleted", new Long(System.currentTimeMillis()));
            }
        }
    }

    String text(int id, Hashtable p) {
        NativeText t = new NativeText("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\n");
        t.line("SUMMARY", null, string(p, "subject"));
        t.line("UID", null, Integer.toHexString(id));
        boolean complete = integer(p, "complete", 0) != 0;
        t.line("STATUS", null, complete ? "COMPLETED" : null);
        t.encodedLine("DESCRIPTION", string(p, "body"));
        t.line("CLASS", null, classWord(p));
        long due = date(p, "due");
        if (due != Long.MIN_VALUE) {
            t.line("DUE", null, NativeText.dateText(due));
        }
        int importance = integer(p, "importance", 1);
        t.line("PRIORITY", null, importance == 0 ? "7" : importance == 1 ? "4"
                : importance == 2 ? "1" : String.valueOf(importance));
        long done = date(p, "dateCompleted");
        if (complete && done != Long.MIN_VALUE) {
            t.line("COMPLETED", null, NativeText.dateText(done));
        }
        return t.finish("END:VTODO\r\nEND:VCALENDAR\r\n");
    }
}
