package com.vorx.ams;

import com.vorx.ams.registry.AmsStorage;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.lcdui.Image;

/** Pictures read from files of the base directory. */
public final class FileImageProvider extends ImageProvider {
    public Image getImage(String name) {
        String path = AmsStorage.path(name);
        if (!AmsStorage.exists(path)) {
            return null;
        }
        InputStream in = null;
        try {
            in = AmsStorage.openInput(path);
            return Image.createImage(in);
        } catch (IOException e) {
            return null;
        } finally {
            AmsStorage.closeInput(in);
        }
    }
}
