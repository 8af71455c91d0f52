package javax.microedition.lcdui;

import com.vorx.midp.lcdui.ImageItemPeer;
import com.vorx.midp.lcdui.ItemPeer;

/**
 * An image with a label and an alternative text, plain, as a hyperlink or as a button (the
 * effective mode follows the commands as for string items). The native item shows an
 * immutable copy of the application's image, taken when the image is set.
 */
public class ImageItem extends Item {
    private Image image;
    private Image displayImage;
    private String altText;
    private final int appearanceMode;
    private int effectiveMode;

    public ImageItem(String label, Image img, int layout, String altText) {
        this(label, img, layout, altText, PLAIN);
    }

    public ImageItem(String label, Image image, int layout, String altText, int appearanceMode) {
        super(label);
        if ((layout & ~LAYOUT_BITS) != 0) {
            throw new IllegalArgumentException();
        }
        if (appearanceMode < PLAIN || appearanceMode > BUTTON) {
            throw new IllegalArgumentException();
        }
        this.layout = layout;
        this.image = image;
        displayImage = image == null ? null : Image.createImage(image);
        this.altText = altText;
        this.appearanceMode = appearanceMode;
        effectiveMode = effectiveAppearanceMode(appearanceMode);
    }

    public Image getImage() {
        return image;
    }

    public void setImage(Image img) {
        synchronized (Display.LCDUILock) {
            setImageImpl(img);
        }
    }

    void setImageImpl(Image img) {
        Image copy = img == null ? null : Image.createImage(img);
        if (copy == displayImage) {
            return;
        }
        image = img;
        displayImage = copy;
        ImageItemPeer peer = getImageItemListener();
        if (peer != null) {
            peer.setImageItemImage(this, copy);
        }
    }

    /** The immutable copy the native item shows, or null. */
    Image getDisplayImage() {
        return displayImage;
    }

    public String getAltText() {
        return altText;
    }

    public void setAltText(String text) {
        synchronized (Display.LCDUILock) {
            altText = text;
            ImageItemPeer peer = getImageItemListener();
            if (peer != null) {
                peer.setImageItemAltText(this, text);
            }
        }
    }

    /** The mode given at construction, whatever the commands make of it. */
    public int getAppearanceMode() {
        return appearanceMode;
    }

    int getEffectiveMode() {
        return effectiveMode;
    }

    public void addCommand(Command cmd) {
        synchronized (Display.LCDUILock) {
            super.addCommand(cmd);
            commandsChanged();
        }
    }

    public void removeCommand(Command cmd) {
        synchronized (Display.LCDUILock) {
            super.removeCommand(cmd);
            commandsChanged();
        }
    }

    private void commandsChanged() {
        int mode = effectiveAppearanceMode(appearanceMode);
        if (mode != effectiveMode) {
            effectiveMode = mode;
            ImageItemPeer peer = getImageItemListener();
            if (peer != null) {
                peer.imageItemCommandsChanged(this, mode);
            }
        }
    }

    ImageItemPeer getImageItemListener() {
        return owner == null ? null : owner.getImageItemListener();
    }

    ItemPeer getItemListener() {
        return getImageItemListener();
    }
}
