package javax.microedition.lcdui;

/**
 * The elements of a MULTIPLE choice: a flag each, which may be missing at the end (missing
 * flags read as not selected). A flag moves with its element; a new element starts
 * unselected.
 */
final class ChoiceElementStore extends ChoiceModel {
    boolean[] selectedFlags;

    ChoiceElementStore(int type) {
        super(type);
    }

    /** The flags grow by one at an insertion inside them, so none falls off the end. */
    public void insert(int index, String text, Image image) {
        super.insert(index, text, image);
        if (selectedFlags != null && index < selectedFlags.length) {
            boolean[] moved = new boolean[selectedFlags.length + 1];
            System.arraycopy(selectedFlags, 0, moved, 0, index);
            System.arraycopy(selectedFlags, index, moved, index + 1, selectedFlags.length - index);
            selectedFlags = moved;
        }
    }

    public void delete(int index) {
        super.delete(index);
        if (selectedFlags != null && index < selectedFlags.length) {
            System.arraycopy(selectedFlags, index + 1, selectedFlags, index,
                    selectedFlags.length - index - 1);
            selectedFlags[selectedFlags.length - 1] = false;
        }
    }

    public void deleteAll() {
        super.deleteAll();
        selectedFlags = null;
    }

    public int getSelectedIndex() {
        return -1;
    }

    int fillSelectedFlags(boolean[] flags) {
        int n = selectedFlags == null ? 0 : Math.min(selectedFlags.length, size());
        int selected = 0;
        for (int i = 0; i < n; i++) {
            flags[i] = selectedFlags[i];
            if (flags[i]) {
                selected++;
            }
        }
        for (int i = n; i < flags.length; i++) {
            flags[i] = false;
        }
        return selected;
    }

    boolean isSelectedAt(int index) {
        return selectedFlags != null && index < selectedFlags.length && selectedFlags[index];
    }

    void applySelectedFlags(boolean[] flags, int start, int count) {
        boolean[] taken = new boolean[start + count];
        System.arraycopy(flags, start, taken, start, count);
        selectedFlags = taken;
    }

    void applySelectedIndex(int index, boolean selected) {
        if (selectedFlags == null) {
            selectedFlags = new boolean[size()];
        } else if (index >= selectedFlags.length) {
            boolean[] larger = new boolean[size()];
            System.arraycopy(selectedFlags, 0, larger, 0, selectedFlags.length);
            selectedFlags = larger;
        }
        selectedFlags[index] = selected;
    }
}
