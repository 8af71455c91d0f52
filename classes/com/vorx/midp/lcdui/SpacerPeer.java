package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Spacer;

/** What a spacer of a shown form tells its native counterpart. */
public interface SpacerPeer extends ItemPeer {
    void setSpacerMinimumSize(Spacer spacer, int width, int height);
}
