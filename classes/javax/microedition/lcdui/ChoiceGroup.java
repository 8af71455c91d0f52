package javax.microedition.lcdui;

import com.vorx.midp.lcdui.ChoiceGroupPeer;
import com.vorx.midp.lcdui.ItemPeer;
import com.vorx.midp.lcdui.NativeUIPeer;

/**
 * A form item of choices: EXCLUSIVE, MULTIPLE or POPUP (one selected element shown, the
 * others chosen from a pop-up list). Every change goes to the native group while its form
 * is shown; the user's selections come back through the internal setters and reach the
 * form's item state listener.
 */
public class ChoiceGroup extends Item implements Choice {
    final ChoiceModel model;

    public ChoiceGroup(String label, int choiceType) {
        this(label, choiceType, new String[0], null);
    }

    public ChoiceGroup(String label, int choiceType, String[] stringElements,
            Image[] imageElements) {
        super(label);
        if (choiceType != EXCLUSIVE && choiceType != MULTIPLE && choiceType != POPUP) {
            throw new IllegalArgumentException();
        }
        if (stringElements == null) {
            throw new NullPointerException();
        }
        model = ChoiceModel.forType(choiceType);
        model.appendAll(stringElements, imageElements);
    }

    public int append(String stringPart, Image imagePart) {
        synchronized (Display.LCDUILock) {
            int index = model.append(stringPart, imagePart);
            ChoiceGroupPeer peer = getChoiceGroupListener();
            if (peer != null) {
                peer.updateChoiceElements(this, stringPart, model.getDisplayImage(index), index, 0);
            }
            return index;
        }
    }

    public void insert(int elementNum, String stringPart, Image imagePart) {
        synchronized (Display.LCDUILock) {
            model.insert(elementNum, stringPart, imagePart);
            ChoiceGroupPeer peer = getChoiceGroupListener();
            if (peer != null) {
                peer.updateChoiceElements(this, stringPart, model.getDisplayImage(elementNum),
                        elementNum, 0);
            }
        }
    }

    public void set(int elementNum, String stringPart, Image imagePart) {
        synchronized (Display.LCDUILock) {
            model.set(elementNum, stringPart, imagePart);
            ChoiceGroupPeer peer = getChoiceGroupListener();
            if (peer != null) {
                peer.updateChoiceElements(this, stringPart, model.getDisplayImage(elementNum),
                        elementNum, 1);
            }
        }
    }

    public void delete(int elementNum) {
        synchronized (Display.LCDUILock) {
            model.delete(elementNum);
            ChoiceGroupPeer peer = getChoiceGroupListener();
            if (peer != null) {
                peer.updateChoiceElements(this, null, null, elementNum, 1);
            }
        }
    }

    public void deleteAll() {
        synchronized (Display.LCDUILock) {
            int count = model.size();
            model.deleteAll();
            ChoiceGroupPeer peer = getChoiceGroupListener();
            if (peer != null) {
                peer.updateChoiceElements(this, null, null, 0, count);
            }
        }
    }

    public void setFitPolicy(int fitPolicy) {
        synchronized (Display.LCDUILock) {
            model.setFitPolicy(fitPolicy);
            ChoiceGroupPeer peer = getChoiceGroupListener();
            if (peer != null) {
                peer.setChoiceFitPolicy(this, fitPolicy);
            }
        }
    }

    public int getFitPolicy() {
        synchronized (Display.LCDUILock) {
            return model.getFitPolicy();
        }
    }

    public void setFont(int elementNum, Font font) {
        synchronized (Display.LCDUILock) {
            model.setFont(elementNum, font);
            ChoiceGroupPeer peer = getChoiceGroupListener();
            if (peer != null) {
                peer.setChoiceFont(this, elementNum, font);
            }
        }
    }

    /** The element's font, or the default font of choice groups. */
    public Font getFont(int elementNum) {
        synchronized (Display.LCDUILock) {
            Font font = model.getFont(elementNum);
            if (font != null) {
                return font;
            }
            NativeUIPeer peer = displayPeer();
            return peer == null ? Font.getDefaultFont() : peer.getChoiceGroupFont(this);
        }
    }

    public String getString(int elementNum) {
        synchronized (Display.LCDUILock) {
            return model.getString(elementNum);
        }
    }

    public Image getImage(int elementNum) {
        synchronized (Display.LCDUILock) {
            return model.getImage(elementNum);
        }
    }

    public int getSelectedFlags(boolean[] selectedArray_return) {
        synchronized (Display.LCDUILock) {
            return model.getSelectedFlags(selectedArray_return);
        }
    }

    public int getSelectedIndex() {
        synchronized (Display.LCDUILock) {
            return model.getSelectedIndex();
        }
    }

    public boolean isSelected(int elementNum) {
        synchronized (Display.LCDUILock) {
            return model.isSelected(elementNum);
        }
    }

    public void setSelectedFlags(boolean[] selectedArray) {
        synchronized (Display.LCDUILock) {
            model.setSelectedFlags(selectedArray);
            ChoiceGroupPeer peer = getChoiceGroupListener();
            if (peer != null) {
                peer.setChoiceSelectedFlags(this, selectedArray);
            }
        }
    }

    public void setSelectedIndex(int elementNum, boolean selected) {
        synchronized (Display.LCDUILock) {
            model.setSelectedIndex(elementNum, selected);
            ChoiceGroupPeer peer = getChoiceGroupListener();
            if (peer != null) {
                peer.setChoiceSelectedIndex(this, elementNum, selected);
            }
        }
    }

    public int size() {
        synchronized (Display.LCDUILock) {
            return model.size();
        }
    }

    /**
     * The user changed the selection: the model, then the form's listener hears of it when
     * it changed (choosing the selected element of an exclusive group again changes nothing).
     */
    void setSelectedFlagsInternal(boolean[] flags, int start, int count) {
        boolean changed;
        synchronized (Display.LCDUILock) {
            String before = selection();
            model.applySelectedFlags(flags, start, count);
            changed = !selection().equals(before);
        }
        if (changed) {
            fireItemStateChanged();
        }
    }

    void setSelectedIndexInternal(int index, boolean selected) {
        boolean changed;
        synchronized (Display.LCDUILock) {
            String before = selection();
            model.applySelectedIndex(index, selected);
            changed = !selection().equals(before);
        }
        if (changed) {
            fireItemStateChanged();
        }
    }

    /** The selection as one character per element. */
    private String selection() {
        boolean[] flags = new boolean[model.size()];
        model.fillSelectedFlags(flags);
        StringBuffer out = new StringBuffer(flags.length);
        for (int i = 0; i < flags.length; i++) {
            out.append(flags[i] ? 'X' : '_');
        }
        return out.toString();
    }

    ChoiceGroupPeer getChoiceGroupListener() {
        return owner == null ? null : owner.getChoiceGroupListener();
    }

    ItemPeer getItemListener() {
        return getChoiceGroupListener();
    }

    int getChoiceType() {
        return model.type;
    }

    Image getDisplayImage(int index) {
        return model.getDisplayImage(index);
    }
}
