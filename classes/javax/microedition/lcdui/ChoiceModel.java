package javax.microedition.lcdui;

import com.vorx.util.ObjectList;

/**
 * The elements of a List or ChoiceGroup: texts, the application's images with an immutable
 * copy of each for the native side, per-element fonts and the fit policy. The selection is
 * kept by the subclass for the choice type. Models take no lock: their owner calls them
 * under the LCDUI lock, and every argument check comes before any change.
 */
abstract class ChoiceModel implements Choice {
    final int type;
    int fitPolicy;
    final ObjectList strings = new ObjectList(10, 0);
    final ObjectList images = new ObjectList(10, 0);
    final ObjectList displayImages = new ObjectList(10, 0);
    /** Per-element fonts, null until the first font; may be shorter than the elements. */
    Font[] fonts;

    ChoiceModel(int type) {
        this.type = type;
    }

    /** The model for a choice type: flags for MULTIPLE, one selected index otherwise. */
    static ChoiceModel forType(int type) {
        return type == MULTIPLE ? (ChoiceModel) new ChoiceElementStore(type)
                : new DelegatingChoiceModel(type);
    }

    /** Appends the pairs in order; an image array of another length refuses them all. */
    void appendAll(String[] texts, Image[] imageParts) {
        if (texts == null) {
            return;
        }
        if (imageParts != null && imageParts.length != texts.length) {
            throw new IllegalArgumentException();
        }
        for (int i = 0; i < texts.length; i++) {
            if (texts[i] == null) {
                throw new NullPointerException();
            }
        }
        for (int i = 0; i < texts.length; i++) {
            append(texts[i], imageParts == null ? null : imageParts[i]);
        }
    }

    static Image copyOf(Image image) {
        return image == null ? null : Image.createImage(image);
    }

    public int append(String text, Image image) {
        if (text == null) {
            throw new NullPointerException();
        }
        strings.addElement(text);
        images.addElement(image);
        displayImages.addElement(copyOf(image));
        return strings.size() - 1;
    }

    public void insert(int index, String text, Image image) {
        if (text == null) {
            throw new NullPointerException();
        }
        if (index < 0 || index > strings.size()) {
            throw new ArrayIndexOutOfBoundsException();
        }
        strings.insertElementAt(text, index);
        images.insertElementAt(image, index);
        displayImages.insertElementAt(copyOf(image), index);
        if (fonts != null && index < fonts.length) {
            Font[] moved = new Font[fonts.length + 1];
            System.arraycopy(fonts, 0, moved, 0, index);
            System.arraycopy(fonts, index, moved, index + 1, fonts.length - index);
            fonts = moved;
        }
    }

    public void set(int index, String text, Image image) {
        if (text == null) {
            throw new NullPointerException();
        }
        if (index < 0 || index >= strings.size()) {
            throw new ArrayIndexOutOfBoundsException();
        }
        strings.setElementAt(text, index);
        images.setElementAt(image, index);
        displayImages.setElementAt(copyOf(image), index);
    }

    public void delete(int index) {
        strings.removeElementAt(index);
        images.removeElementAt(index);
        displayImages.removeElementAt(index);
        if (fonts != null && index < fonts.length) {
            System.arraycopy(fonts, index + 1, fonts, index, fonts.length - index - 1);
            fonts[fonts.length - 1] = null;
        }
    }

    public void deleteAll() {
        strings.removeAllElements();
        images.removeAllElements();
        displayImages.removeAllElements();
        fonts = null;
    }

    public int size() {
        return strings.size();
    }

    public String getString(int index) {
        return (String) strings.elementAt(index);
    }

    public Image getImage(int index) {
        return (Image) images.elementAt(index);
    }

    /** The immutable copy of the element's image, or null. */
    Image getDisplayImage(int index) {
        return (Image) displayImages.elementAt(index);
    }

    public void setFitPolicy(int policy) {
        if (policy < TEXT_WRAP_DEFAULT || policy > TEXT_WRAP_OFF) {
            throw new IllegalArgumentException();
        }
        fitPolicy = policy;
    }

    public int getFitPolicy() {
        return fitPolicy;
    }

    private void checkIndex(int index) {
        if (index < 0 || index >= strings.size()) {
            throw new IndexOutOfBoundsException();
        }
    }

    public void setFont(int index, Font font) {
        checkIndex(index);
        if (font == null && (fonts == null || fonts.length <= index)) {
            return;
        }
        int count = strings.size();
        if (fonts == null) {
            fonts = new Font[count];
        } else if (index >= fonts.length) {
            Font[] larger = new Font[count];
            System.arraycopy(fonts, 0, larger, 0, fonts.length);
            fonts = larger;
        }
        fonts[index] = font;
    }

    /** The element's own font, or null. */
    public Font getFont(int index) {
        checkIndex(index);
        return fonts == null || fonts.length <= index ? null : fonts[index];
    }

    public boolean isSelected(int index) {
        checkIndex(index);
        return isSelectedAt(index);
    }

    public int getSelectedFlags(boolean[] flags) {
        if (flags == null) {
            throw new NullPointerException();
        }
        if (flags.length < strings.size()) {
            throw new IllegalArgumentException();
        }
        return fillSelectedFlags(flags);
    }

    public void setSelectedFlags(boolean[] flags) {
        if (flags == null) {
            throw new NullPointerException();
        }
        if (flags.length < strings.size()) {
            throw new IllegalArgumentException();
        }
        applySelectedFlags(flags, 0, strings.size());
    }

    public void setSelectedIndex(int index, boolean selected) {
        checkIndex(index);
        applySelectedIndex(index, selected);
    }

    /** Writes every position of flags; answers how many elements are selected. */
    abstract int fillSelectedFlags(boolean[] flags);

    abstract boolean isSelectedAt(int index);

    /** Takes the selection from flags[start .. start + count). */
    abstract void applySelectedFlags(boolean[] flags, int start, int count);

    abstract void applySelectedIndex(int index, boolean selected);
}
