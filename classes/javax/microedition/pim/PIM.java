package javax.microedition.pim;

import com.vorx.pim.PIMImpl;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.UnsupportedEncodingException;

/** The entry to the device's contact, event and to-do lists. */
public abstract class PIM {
    public static final int CONTACT_LIST = 1;
    public static final int EVENT_LIST = 2;
    public static final int TODO_LIST = 3;
    public static final int READ_ONLY = 1;
    public static final int WRITE_ONLY = 2;
    public static final int READ_WRITE = 3;

    private static final PIM instance = new PIMImpl();

    protected PIM() {
    }

    public static PIM getInstance() {
        return instance;
    }

    public abstract PIMList openPIMList(int pimListType, int mode) throws PIMException;

    public abstract PIMList openPIMList(int pimListType, int mode, String name)
            throws PIMException;

    public abstract String[] listPIMLists(int pimListType);

    public abstract PIMItem[] fromSerialFormat(InputStream is, String enc)
            throws PIMException, UnsupportedEncodingException;

    public abstract void toSerialFormat(PIMItem item, OutputStream os, String enc,
            String dataFormat) throws PIMException, UnsupportedEncodingException;

    public abstract String[] supportedSerialFormats(int pimListType);
}
