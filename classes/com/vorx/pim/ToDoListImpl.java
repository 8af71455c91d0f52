package com.vorx.pim;

import java.util.Enumeration;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;
import javax.microedition.pim.PIMItem;
import javax.microedition.pim.ToDo;
import javax.microedition.pim.ToDoList;

public final class ToDoListImpl extends PIMListImpl implements ToDoList {
    ToDoListImpl(String name) {
        super(name, PIM.TODO_LIST);
    }

    public ToDo createToDo() {
        return new ToDoImpl(this);
    }

    public ToDo importToDo(ToDo item) {
        return (ToDo) copyOf(item);
    }

    public void removeToDo(ToDo item) throws PIMException {
        checkWritable();
        checkOpen();
        if (item == null) {
            throw new NullPointerException();
        }
        removeItem((ToDoImpl) item);
    }

    PIMItemImpl newItem() {
        return new ToDoImpl(this);
    }

    PIMItemImpl copyOf(PIMItem source) {
        if (source == null) {
            throw new NullPointerException("Item is null");
        }
        return PIMItemImpl.importCopy((ToDoImpl) source, new ToDoImpl(this), this);
    }

    public Enumeration items(int field, long startDate, long endDate) throws PIMException {
        checkReadable();
        checkOpen();
        checkSupported(field);
        if (getFieldDataType(field) != PIMItem.DATE) {
            throw new IllegalArgumentException("Invalid field data type");
        }
        if (startDate > endDate) {
            throw new IllegalArgumentException("End date is less than start date");
        }
        return new PIMItemEnumeration(this, field, startDate, endDate);
    }
}
