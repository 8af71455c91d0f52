package javax.microedition.lcdui;

import com.vorx.ams.session.AppErrorListeners;
import com.vorx.midp.lcdui.DisplayablePeer;
import com.vorx.midp.lcdui.ListFocusListener;
import com.vorx.midp.lcdui.ListPeer;
import com.vorx.midp.lcdui.NativeUIPeer;

/**
 * A screen of choices. An IMPLICIT list has a select command, SELECT_COMMAND unless the
 * application sets another, which is also one of its commands: choosing an element
 * delivers it (never for an empty list). Every change goes to the native list at once
 * while the list is shown; the user's selections come back through the internal setters.
 */
public class List extends Screen implements Choice {
    public static final Command SELECT_COMMAND = new Command("", Command.SCREEN, 0);

    final ChoiceModel model;
    private Command selectCommand;
    private ListPeer listListener;
    private ListFocusListener listFocusListener;

    public List(String title, int listType) {
        this(title, listType, new String[0], null);
    }

    public List(String title, int listType, String[] stringElements, Image[] imageElements) {
        super(title);
        if (listType != EXCLUSIVE && listType != MULTIPLE && listType != IMPLICIT) {
            throw new IllegalArgumentException();
        }
        if (stringElements == null) {
            throw new NullPointerException();
        }
        model = ChoiceModel.forType(listType);
        model.appendAll(stringElements, imageElements);
        synchronized (Display.LCDUILock) {
            setSelectCommandImpl(SELECT_COMMAND);
        }
    }

    public void setSelectCommand(Command command) {
        synchronized (Display.LCDUILock) {
            setSelectCommandImpl(command);
        }
    }

    private void setSelectCommandImpl(Command command) {
        if (model.type != IMPLICIT || command == selectCommand) {
            return;
        }
        if (selectCommand != null) {
            removeCommandImpl(selectCommand);
        }
        selectCommand = command;
        if (command != null) {
            addCommand(command);
        }
        ListPeer peer = listListener;
        if (peer != null) {
            peer.setListSelectCommand(this, command);
        }
    }

    /** Removing the select command leaves the list without one. */
    public void removeCommand(Command cmd) {
        synchronized (Display.LCDUILock) {
            if (cmd != null && cmd == selectCommand) {
                setSelectCommandImpl(null);
            }
            removeCommandImpl(cmd);
        }
    }

    public int append(String stringPart, Image imagePart) {
        synchronized (Display.LCDUILock) {
            int index = model.append(stringPart, imagePart);
            ListPeer peer = listListener;
            if (peer != null) {
                peer.updateListElements(this, stringPart, model.getDisplayImage(index), index, 0);
            }
            return index;
        }
    }

    public void insert(int elementNum, String stringPart, Image imagePart) {
        synchronized (Display.LCDUILock) {
            model.insert(elementNum, stringPart, imagePart);
            ListPeer peer = listListener;
            if (peer != null) {
                peer.updateListElements(this, stringPart, model.getDisplayImage(elementNum),
                        elementNum, 0);
            }
        }
    }

    public void set(int elementNum, String stringPart, Image imagePart) {
        synchronized (Display.LCDUILock) {
            model.set(elementNum, stringPart, imagePart);
            ListPeer peer = listListener;
            if (peer != null) {
                peer.updateListElements(this, stringPart, model.getDisplayImage(elementNum),
                        elementNum, 1);
            }
        }
    }

    public void delete(int elementNum) {
        synchronized (Display.LCDUILock) {
            model.delete(elementNum);
            ListPeer peer = listListener;
            if (peer != null) {
                peer.updateListElements(this, null, null, elementNum, 1);
            }
        }
    }

    /** The native list hears of it even when the list was empty. */
    public void deleteAll() {
        synchronized (Display.LCDUILock) {
            int count = model.size();
            model.deleteAll();
            ListPeer peer = listListener;
            if (peer != null) {
                peer.updateListElements(this, null, null, 0, count);
            }
        }
    }

    public void setFitPolicy(int fitPolicy) {
        synchronized (Display.LCDUILock) {
            model.setFitPolicy(fitPolicy);
            ListPeer peer = listListener;
            if (peer != null) {
                peer.setListFitPolicy(this, fitPolicy);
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
            ListPeer peer = listListener;
            if (peer != null) {
                peer.setListFont(this, elementNum, font);
            }
        }
    }

    /** The element's font, or the default font of lists. */
    public Font getFont(int elementNum) {
        synchronized (Display.LCDUILock) {
            Font font = model.getFont(elementNum);
            if (font != null) {
                return font;
            }
            NativeUIPeer peer = Item.displayPeer();
            return peer == null ? Font.getDefaultFont() : peer.getListFont(this);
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

    public String getString(int elementNum) {
        synchronized (Display.LCDUILock) {
            return model.getString(elementNum);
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
            ListPeer peer = listListener;
            if (peer != null) {
                peer.setListSelectedFlags(this, selectedArray);
            }
        }
    }

    public void setSelectedIndex(int elementNum, boolean selected) {
        synchronized (Display.LCDUILock) {
            model.setSelectedIndex(elementNum, selected);
            ListPeer peer = listListener;
            if (peer != null) {
                peer.setListSelectedIndex(this, elementNum, selected);
            }
        }
    }

    public int size() {
        synchronized (Display.LCDUILock) {
            return model.size();
        }
    }

    /** The user changed the selection: the model only. */
    void setSelectedFlagsInternal(boolean[] flags, int start, int count) {
        synchronized (Display.LCDUILock) {
            model.applySelectedFlags(flags, start, count);
        }
    }

    void setSelectedIndexInternal(int index, boolean selected) {
        synchronized (Display.LCDUILock) {
            model.applySelectedIndex(index, selected);
        }
    }

    void setListListener(ListPeer listener) {
        synchronized (Display.LCDUILock) {
            listListener = listener;
        }
    }

    void setListFocusListener(ListFocusListener listener) {
        synchronized (Display.LCDUILock) {
            listFocusListener = listener;
        }
    }

    /** The native list's cursor moved to index; its listener's exceptions go no further. */
    void fireFocusChanged(int index) {
        ListFocusListener l = listFocusListener;
        if (l != null) {
            try {
                l.focusChanged(index, this);
            } catch (Throwable t) {
                AppErrorListeners.notifyCallbackError(t, l, this);
            }
        }
    }

    /** The select command of an empty implicit list reaches nobody. */
    void fireCommandAction(Command c) {
        if (model.type == IMPLICIT && c != null && c == selectCommand && model.size() == 0) {
            return;
        }
        super.fireCommandAction(c);
    }

    DisplayablePeer getDisplayableListener() {
        return listListener;
    }

    int getListType() {
        return model.type;
    }

    /** The immutable copy of the element's image, or null. */
    Image getDisplayImage(int index) {
        return model.getDisplayImage(index);
    }

    Command getSelectCommand() {
        return selectCommand;
    }
}
