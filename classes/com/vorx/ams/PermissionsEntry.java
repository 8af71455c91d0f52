package com.vorx.ams;

/** The manager's way to a suite's permission settings form. */
final class PermissionsEntry {
    private PermissionsEntry() {
    }

    static void open(Manager manager, SelectorEntry suite) {
        manager.showMessage(Localizer.amsTextNoArgs(24), true, null);
    }
}
