package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Gauge;

/** What a gauge of a shown form (or a shown alert's indicator) tells its native counterpart. */
public interface GaugePeer extends ItemPeer {
    void setGaugeMaxValue(Gauge gauge, int maxValue, int value);

    void setGaugeValue(Gauge gauge, int value);
}
