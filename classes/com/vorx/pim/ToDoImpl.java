package com.vorx.pim;

import javax.microedition.pim.ToDo;

public final class ToDoImpl extends PIMItemImpl implements ToDo {
    ToDoImpl(PIMListImpl list) {
        super(list);
    }

    int listType() {
        return 3;
    }
}
