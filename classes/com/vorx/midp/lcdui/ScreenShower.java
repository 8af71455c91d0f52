package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.Ticker;
import javax.microedition.lcdui.game.GameCanvas;

/**
 * Shows a displayable in the emptied form window by its class (list with its elements, text
 * box with its text, game canvas, canvas, alert with its indicator, form with its items),
 * with the window's title, its ticker and commands
 * (registered already), and answers the screen's id. A displayable of any other class is
 * refused.
 */
final class ScreenShower {
    static final int LIST = 1;
    static final int ALERT = 3;
    static final int FORM = 4;
    static final int CANVAS = 5;
    static final int GAME_CANVAS = 6;

    private ScreenShower() {
    }

    static int show(PeerIds ids, Displayable d, Ticker ticker, String title) {
        String tickerText = ticker == null ? null : LcduiAccess.lcdui().tickerText(ticker);
        Command[] commands = CommandTexts.of(d);
        if (d instanceof List) {
            List list = (List) d;
            Choices elements = Choices.of(list);
            Command select = LcduiAccess.lcdui().listGetSelectCommand(list);
            return FormNatives.showList(title, tickerText, CommandTexts.texts(commands),
                    CommandTexts.words(commands), LcduiAccess.lcdui().listGetType(list), elements.texts,
                    elements.images, elements.selected, PeerIds.ofOrZero(select));
        }
        if (d instanceof TextBox) {
            TextBox box = (TextBox) d;
            return FormNatives.showTextBox(title, tickerText, CommandTexts.texts(commands),
                    CommandTexts.words(commands), LcduiAccess.lcdui().textBoxString(box),
                    LcduiAccess.lcdui().textBoxConstraints(box), LcduiAccess.lcdui().textBoxMaxSize(box),
                    LcduiAccess.lcdui().textBoxChange(box));
        }
        int kind;
        if (d instanceof GameCanvas) {
            kind = GAME_CANVAS;
        } else if (d instanceof Canvas) {
            kind = CANVAS;
        } else if (d instanceof Alert) {
            kind = ALERT;
        } else if (d instanceof Form) {
            kind = FORM;
        } else {
            throw new IllegalArgumentException();
        }
        Alert alert = d instanceof Alert ? (Alert) d : null;
        int id = FormNatives.showScreen(kind, title, tickerText,
                CommandTexts.texts(commands), CommandTexts.words(commands),
                d instanceof Canvas && LcduiAccess.lcdui().canvasIsFullScreenMode((Canvas) d),
                alert == null ? null : LcduiAccess.lcdui().alertText(alert),
                alert == null ? null : LcduiAccess.lcdui().alertGetDisplayImage(alert));
        Gauge indicator = alert == null ? null : LcduiAccess.lcdui().alertIndicator(alert);
        if (d instanceof Form) {
            Item[] items = LcduiAccess.lcdui().formItems((Form) d);
            for (int i = 0; i < items.length; i++) {
                ItemCreator.create(ids, items[i]);
            }
        } else if (indicator != null) {
            ItemCreator.create(ids, indicator);
            FormNatives.alertIndicator(PeerIds.of(indicator));
        }
        return id;
    }
}
