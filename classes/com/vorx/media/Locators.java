package com.vorx.media;

import java.io.IOException;
import java.io.InputStream;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;

/** Manager.createPlayer for a locator. */
public final class Locators {
    private Locators() {
    }

    public static Player createPlayer(String locator) throws IOException, MediaException {
        if (locator == null) {
            throw new IllegalArgumentException("locator: null");
        }
        String type = null;
        boolean capture = false;
        if (locator.equals("device://tone")) {
            type = "audio/x-tone-seq";
        } else if (locator.equals("device://midi")) {
            type = "audio/midi";
        } else if (locator.startsWith("capture://radio")) {
            capture = true;
        } else if (locator.startsWith("capture://audio")) {
            capture = true;
            if (locator.equals("capture://audio")) {
                type = "audio/x-wav";
            } else if (MediaTypes.isSupported(MediaTypes.codeOf("audio/qcelp") | MediaTypes.CAPTURE)) {
                type = "audio/qcelp";
            } else if (locator.indexOf("amr") >= 0
                    && MediaTypes.isSupported(MediaTypes.codeOf("audio/amr") | MediaTypes.CAPTURE)) {
                type = "audio/amr";
            } else {
                type = "audio/x-wav";
            }
        } else if (locator.startsWith("capture://video")) {
            type = "video/vnd.brevanic.capture";
        } else if (locator.startsWith("capture://barcode")) {
            type = "application/x-vscl-barcode";
        } else {
            int colon = locator.indexOf(':', 1);
            if (colon > 0) {
                String scheme = locator.substring(0, colon).toLowerCase();
                if (scheme.equals("http") || scheme.equals("https") || scheme.equals("file")) {
                    type = MediaTypes.typeForLocator(locator);
                }
            }
        }
        CoreBasicPlayer player = type == null ? null : ManagerSupport.newPlayer(type, locator, capture);
        if (player == null) {
            throw new MediaException("locator: Unsupported type '" + locator + "'");
        }
        if (locator.startsWith("device:") || locator.startsWith("capture:")) {
            return player;
        }
        LocatorSource source = LocatorSource.open(locator);
        InputStream stream = source.stream;
        try {
            ManagerSupport.attachStream(player, stream, source.length);
        } catch (PlayerException e) {
            stream.close();
            throw new MediaException("locator: Unsupported type '" + locator + "'");
        }
        return player;
    }
}
