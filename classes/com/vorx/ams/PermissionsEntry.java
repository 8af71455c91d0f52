package com.vorx.ams;

/** The manager's way to a suite's permission settings form. */
final class PermissionsEntry {
    private PermissionsEntry() {
    }

    /** The settings form of the suite; its OK and Cancel bring the suite list back. */
    static void open(Manager manager, SelectorEntry suite) {
        AmsScreen.open(manager.getDisplay(), manager.list, manager.cancelCommand(), suite);
    }
}
