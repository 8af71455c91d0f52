package com.nokia.mid.ui;

import com.vorx.nokia.NokiaGraphicsImpl;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** The way into DirectGraphics, and mutable images made from bytes or a colour. */
public class DirectUtils {
    public DirectUtils() {
    }

    public static DirectGraphics getDirectGraphics(Graphics g) {
        return g == null ? null : new NokiaGraphicsImpl(g);
    }

    /** The decoded image drawn into a new mutable image (transparent pixels come out white). */
    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) {
        Image decoded = Image.createImage(imageData, imageOffset, imageLength);
        Image image = Image.createImage(decoded.getWidth(), decoded.getHeight());
        image.getGraphics().drawImage(decoded, 0, 0, Graphics.TOP | Graphics.LEFT);
        return image;
    }

    /** A mutable image filled with the colour; its alpha is not kept. */
    public static Image createImage(int width, int height, int argb) {
        if (width < 1 || height < 1) {
            throw new IllegalArgumentException();
        }
        Image image = Image.createImage(width, height);
        Graphics g = image.getGraphics();
        g.setColor(argb);
        g.fillRect(0, 0, width, height);
        return image;
    }
}
