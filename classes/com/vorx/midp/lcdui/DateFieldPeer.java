package com.vorx.midp.lcdui;

import java.util.Date;
import javax.microedition.lcdui.DateField;

/** What a date field of a shown form tells its native counterpart. */
public interface DateFieldPeer extends ItemPeer {
    /** The field's new input mode with its date (null: the field has none). */
    void setDateInputMode(DateField field, int mode, Date date);

    void setDate(DateField field, Date date);
}
