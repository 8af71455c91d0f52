package javax.microedition.lcdui;

/**
 * The elements of an EXCLUSIVE, IMPLICIT or POPUP choice: exactly one is selected while
 * there are any (the first one added is), and the selection follows its element as others
 * come and go.
 */
final class DelegatingChoiceModel extends ChoiceModel {
    int selectedIndex = -1;

    DelegatingChoiceModel(int type) {
        super(type);
    }

    public int append(String text, Image image) {
        int index = super.append(text, image);
        if (selectedIndex == -1) {
            selectedIndex = 0;
        }
        return index;
    }

    public void insert(int index, String text, Image image) {
        super.insert(index, text, image);
        if (selectedIndex == -1) {
            selectedIndex = 0;
        } else if (selectedIndex >= index) {
            selectedIndex++;
        }
    }

    public void delete(int index) {
        super.delete(index);
        if (selectedIndex > index) {
            selectedIndex--;
        } else if (size() == 0) {
            selectedIndex = -1;
        } else if (selectedIndex == size()) {
            selectedIndex--;
        }
    }

    public void deleteAll() {
        super.deleteAll();
        selectedIndex = -1;
    }

    public int getSelectedIndex() {
        return selectedIndex;
    }

    int fillSelectedFlags(boolean[] flags) {
        for (int i = 0; i < flags.length; i++) {
            flags[i] = false;
        }
        if (selectedIndex < 0) {
            return 0;
        }
        flags[selectedIndex] = true;
        return 1;
    }

    boolean isSelectedAt(int index) {
        return index == selectedIndex;
    }

    void applySelectedFlags(boolean[] flags, int start, int count) {
        for (int i = start; i < start + count; i++) {
            if (flags[i]) {
                selectedIndex = i;
                return;
            }
        }
        selectedIndex = size() == 0 ? -1 : 0;
    }

    void applySelectedIndex(int index, boolean selected) {
        if (selected) {
            selectedIndex = index;
        }
    }
}
