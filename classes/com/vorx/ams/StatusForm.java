package com.vorx.ams;

import com.vorx.util.ProgressListener;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.Spacer;

/**
 * The status form of a long step (a suite compiled, its archive written, an install
 * committed): titled with AMS text 217, a step's text under the compiling picture and a gauge
 * of its progress. The install task screen shows it for the install's steps, the task
 * manager while a suite is compiled at its launch.
 */
public final class StatusForm implements ProgressListener {
    public final Form form = new Form(Localizer.amsTextNoArgs(217));
    public final Gauge gauge = new Gauge(null, false, 100, 0);
    private final Image picture = AmsUtil.loadImage("_compiling.png");

    public StatusForm() {
        gauge.setLayout(Item.LAYOUT_LEFT);
    }

    /** The form holds the step's text and the gauge at 0; without a text, neither. */
    public void setStep(String text) {
        form.deleteAll();
        gauge.setValue(0);
        if (text != null) {
            form.append(text);
            form.append(gauge);
            if (picture != null) {
                form.insert(0, new ImageItem(null, picture, Item.LAYOUT_CENTER
                        | Item.LAYOUT_NEWLINE_BEFORE | Item.LAYOUT_NEWLINE_AFTER, null));
            }
        }
        form.insert(0, new Spacer(0, 5));
    }

    public boolean progress(int percent) {
        show(gauge, percent);
        return true;
    }

    /** Shows a percentage on a gauge of 0 to 100; -1 makes it run without end. */
    public static void show(Gauge gauge, int percent) {
        if (percent == -1) {
            gauge.setMaxValue(Gauge.INDEFINITE);
            gauge.setValue(Gauge.CONTINUOUS_RUNNING);
        } else {
            if (gauge.getMaxValue() == Gauge.INDEFINITE) {
                gauge.setMaxValue(100);
            }
            gauge.setValue(percent);
        }
    }
}
