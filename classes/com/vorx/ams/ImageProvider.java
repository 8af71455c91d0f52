package com.vorx.ams;

import javax.microedition.lcdui.Image;

/** A source of the application manager's pictures, asked by file name. */
public abstract class ImageProvider {
    /** The picture of that name, or null when this provider has none. */
    public abstract Image getImage(String name);
}
