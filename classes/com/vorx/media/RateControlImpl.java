package com.vorx.media;

import javax.microedition.media.control.RateControl;

/** The playback rate, passed to a handler that offers one. */
class RateControlImpl implements RateControl {
    final CoreBasicPlayer player;
    final RateAccess rates;

    RateControlImpl(CoreBasicPlayer player) {
        this.player = player;
        rates = player.handler instanceof RateAccess ? (RateAccess) player.handler : null;
    }

    public int setRate(int millirate) {
        return rates == null ? 100000 : rates.setRate(millirate);
    }

    public int getRate() {
        return rates == null ? 100000 : rates.getRate();
    }

    public int getMaxRate() {
        return rates == null ? 100000 : rates.getMaxRate();
    }

    public int getMinRate() {
        return rates == null ? 100000 : rates.getMinRate();
    }
}
