package com.vorx.ams;

/** The localiser the application manager starts with. */
public class DefaultLocalizer extends Localizer {
    static {
        new DefaultLocalizer();
    }
}
