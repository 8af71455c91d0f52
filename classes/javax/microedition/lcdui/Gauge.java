package javax.microedition.lcdui;

import com.vorx.midp.lcdui.GaugePeer;
import com.vorx.midp.lcdui.ItemPeer;

/**
 * A value from 0 to a maximum, set by the user when interactive. A non-interactive gauge
 * may be indefinite: its value is then one of four states, and each INCREMENTAL_UPDATING
 * is one step of progress. A gauge an alert adopts as its indicator belongs to no form and
 * refuses label, layout, size and command changes while it is one.
 */
public class Gauge extends Item {
    public static final int INDEFINITE = -1;
    public static final int CONTINUOUS_IDLE = 0;
    public static final int INCREMENTAL_IDLE = 1;
    public static final int CONTINUOUS_RUNNING = 2;
    public static final int INCREMENTAL_UPDATING = 3;

    final boolean interactive;
    int maxValue;
    int value;
    private Alert alert;

    public Gauge(String label, boolean interactive, int maxValue, int initialValue) {
        super(label);
        checkMax(interactive, maxValue);
        if (maxValue == INDEFINITE
                && (initialValue < CONTINUOUS_IDLE || initialValue > INCREMENTAL_UPDATING)) {
            throw new IllegalArgumentException();
        }
        this.interactive = interactive;
        this.maxValue = maxValue;
        value = Integer.MIN_VALUE;
        setValueImpl(initialValue, false);
    }

    private static void checkMax(boolean interactive, int max) {
        if (max <= 0 && (interactive || max != INDEFINITE)) {
            throw new IllegalArgumentException();
        }
    }

    public void setValue(int value) {
        synchronized (Display.LCDUILock) {
            setValueImpl(value, true);
        }
    }

    /** Stores the value, clamped (an indefinite gauge takes only its four states). */
    void setValueImpl(int newValue, boolean tellPeer) {
        int v = newValue;
        if (maxValue == INDEFINITE) {
            if (v < CONTINUOUS_IDLE || v > INCREMENTAL_UPDATING) {
                throw new IllegalArgumentException();
            }
        } else {
            v = Math.max(0, Math.min(v, maxValue));
        }
        if (v == value && !(maxValue == INDEFINITE && v == INCREMENTAL_UPDATING)) {
            return;
        }
        value = v;
        if (tellPeer) {
            GaugePeer peer = getGaugeListener();
            if (peer != null) {
                peer.setGaugeValue(this, v);
            }
        }
    }

    public int getValue() {
        return value;
    }

    public void setMaxValue(int maxValue) {
        checkMax(interactive, maxValue);
        synchronized (Display.LCDUILock) {
            if (maxValue == this.maxValue) {
                return;
            }
            if (maxValue == INDEFINITE || this.maxValue == INDEFINITE) {
                value = 0;
            } else if (value > maxValue) {
                value = maxValue;
            }
            this.maxValue = maxValue;
            GaugePeer peer = getGaugeListener();
            if (peer != null) {
                peer.setGaugeMaxValue(this, maxValue, value);
            }
        }
    }

    public int getMaxValue() {
        return maxValue;
    }

    public boolean isInteractive() {
        return interactive;
    }

    /** The alert whose indicator this gauge is from now on (null: none). */
    void setAlert(Alert alert) {
        this.alert = alert;
    }

    boolean isInsideAlert() {
        return alert != null;
    }

    /**
     * The user set the value: no peer call, and the form's listener hears of it when it
     * changed (the form window also reports an unchanged value when it commits the item).
     */
    void setValueInternal(int newValue) {
        boolean changed;
        synchronized (Display.LCDUILock) {
            int before = value;
            setValueImpl(newValue, false);
            changed = value != before;
        }
        if (changed) {
            fireItemStateChanged();
        }
    }

    GaugePeer getGaugeListener() {
        if (alert != null) {
            return alert.getGaugeListener();
        }
        return owner == null ? null : owner.getGaugeListener();
    }

    ItemPeer getItemListener() {
        return getGaugeListener();
    }

    private void refuseInsideAlert() {
        if (alert != null) {
            throw new IllegalStateException();
        }
    }

    public void setLabel(String label) {
        refuseInsideAlert();
        super.setLabel(label);
    }

    public void setLayout(int layout) {
        refuseInsideAlert();
        super.setLayout(layout);
    }

    public void addCommand(Command cmd) {
        refuseInsideAlert();
        super.addCommand(cmd);
    }

    public void setDefaultCommand(Command cmd) {
        refuseInsideAlert();
        super.setDefaultCommand(cmd);
    }

    public void setItemCommandListener(ItemCommandListener l) {
        refuseInsideAlert();
        super.setItemCommandListener(l);
    }
}
