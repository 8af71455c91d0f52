package com.vorx.media;

import com.vorx.io.NativeFile;
import java.io.IOException;
import java.io.InputStream;

/**
 * Opens the data behind a media locator. "file:" locators name files of the device's file
 * system ("file:///" followed by the path); the network schemes need the connection
 * framework, which this runtime does not offer yet, and fail with an IOException.
 */
final class LocatorSource {
    final InputStream stream;
    final int length;

    private LocatorSource(InputStream stream, int length) {
        this.stream = stream;
        this.length = length;
    }

    static LocatorSource open(String locator) throws IOException {
        String lower = locator.toLowerCase();
        if (!lower.startsWith("file://")) {
            throw new IOException("Bad media locator '" + locator + "'");
        }
        String path = locator.substring(7);
        InputStream stream = NativeFile.openInputStream(path, NativeFile.READ);
        if (stream == null) {
            throw new IOException("Bad media locator '" + locator + "'");
        }
        return new LocatorSource(stream, NativeFile.sizeOf(path));
    }
}
