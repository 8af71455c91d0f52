/** The key-flood MIDlet whose canvas calls repaint() from paint(), keeping the VM busy. */
public class KeysRepaintMidlet extends KeysMidlet {
    boolean repaints() {
        return true;
    }
}
