package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;

/**
 * The diagnostic printouts of the native-form events: the peer's tables, a screen, an item,
 * each as the lines printed on the standard output.
 */
final class NativeUIPrinter {
    private NativeUIPrinter() {
    }

    /** The item table and the command table, each in ascending order of ids. */
    static String tables(FormWindowPeer peer) {
        StringBuffer out = new StringBuffer();
        out.append("Displayable/Item Map:").append('\n');
        table(out, peer.itemTable());
        out.append("Command Map:").append('\n');
        table(out, peer.commandTable());
        return out.toString();
    }

    private static void table(StringBuffer out, NativeUIIdMap map) {
        int[] keys = map.keys();
        for (int i = 1; i < keys.length; i++) {
            int key = keys[i];
            int j = i - 1;
            while (j >= 0 && keys[j] > key) {
                keys[j + 1] = keys[j];
                j--;
            }
            keys[j + 1] = key;
        }
        for (int i = 0; i < keys.length; i++) {
            out.append("  " + keys[i] + " -> " + describe(map.get(keys[i]))).append('\n');
        }
    }

    private static String describe(Object o) {
        if (o instanceof Command) {
            return o + ":\"" + ((Command) o).getLabel() + "\"";
        }
        if (o instanceof Displayable) {
            return o + ":\"" + ((Displayable) o).getTitle() + "\"";
        }
        if (o instanceof Item) {
            return o + ":\"" + ((Item) o).getLabel() + "\"";
        }
        return String.valueOf(o);
    }

    static String displayable(Displayable d) {
        StringBuffer out = new StringBuffer();
        if (d == null) {
            return "Displayable null\n";
        }
        out.append(d.getClass().getName()).append('\n');
        out.append("  title = " + d.getTitle()).append('\n');
        if (d.getTicker() != null) {
            out.append("  ticker = " + d.getTicker().getString()).append('\n');
        }
        if (d instanceof Canvas) {
            out.append("  fullscreen = "
                    + LcduiAccess.lcdui().canvasIsFullScreenMode((Canvas) d)).append('\n');
        } else if (d instanceof Form) {
            out.append("  size = " + ((Form) d).size()).append('\n');
        } else if (d instanceof List) {
            elements(out, (List) d);
        } else if (d instanceof TextBox) {
            out.append("  string = " + ((TextBox) d).getString()).append('\n');
        } else if (d instanceof Alert) {
            out.append("  string = " + ((Alert) d).getString()).append('\n');
            out.append("  timeout = " + ((Alert) d).getTimeout()).append('\n');
        } else {
            out.append("Unknown Displayable " + d).append('\n');
        }
        return out.toString();
    }

    static String item(Item item) {
        StringBuffer out = new StringBuffer();
        if (item == null) {
            return "Item null\n";
        }
        out.append(item.getClass().getName()).append('\n');
        out.append("  label = " + item.getLabel()).append('\n');
        if (item instanceof ChoiceGroup) {
            elements(out, (ChoiceGroup) item);
        } else if (item instanceof DateField) {
            out.append("  date = " + ((DateField) item).getDate()).append('\n');
        } else if (item instanceof Gauge) {
            out.append("  value = " + ((Gauge) item).getValue()).append('\n');
            out.append("  maxValue = " + ((Gauge) item).getMaxValue()).append('\n');
        } else if (item instanceof ImageItem) {
            out.append("  appearance = " + ((ImageItem) item).getAppearanceMode()).append('\n');
        } else if (item instanceof StringItem) {
            out.append("  appearance = " + ((StringItem) item).getAppearanceMode()).append('\n');
            out.append("  string = " + ((StringItem) item).getText()).append('\n');
        } else if (item instanceof TextField) {
            out.append("  string = " + ((TextField) item).getString()).append('\n');
        } else if (!(item instanceof CustomItem) && !(item instanceof Spacer)) {
            out.append("Unknown Item " + item).append('\n');
        }
        return out.toString();
    }

    /** One line per element: its index, "X" when selected or "_", and its text. */
    private static void elements(StringBuffer out, Choice choice) {
        for (int i = 0; i < choice.size(); i++) {
            out.append("  item[" + i + "] = [" + (choice.isSelected(i) ? "X" : "_") + "] "
                    + choice.getString(i)).append('\n');
        }
    }
}
