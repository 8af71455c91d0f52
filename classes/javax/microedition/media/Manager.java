package javax.microedition.media;

import com.vorx.media.CoreBasicPlayer;
import com.vorx.media.Locators;
import com.vorx.media.ManagerSupport;
import com.vorx.media.MediaTypes;
import com.vorx.media.PlayerException;
import com.vorx.media.SystemTimeBase;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.media.protocol.DataSource;

/** The entry point of the media API: players for locators, streams and data sources, and tones. */
public final class Manager {
    public static final String TONE_DEVICE_LOCATOR = "device://tone";
    public static final String MIDI_DEVICE_LOCATOR = "device://midi";

    private static final TimeBase systemTimeBase = new SystemTimeBase();

    private Manager() {
    }

    public static String[] getSupportedContentTypes(String protocol) {
        String[] types = MediaTypes.supportedTypes();
        if (protocol == null) {
            return types;
        }
        int count = 0;
        String[] kept = new String[types.length];
        for (int i = 0; i < types.length; i++) {
            String[] protocols = getSupportedProtocols(types[i]);
            for (int j = 0; j < protocols.length; j++) {
                if (protocols[j].equals(protocol)) {
                    kept[count++] = types[i];
                    break;
                }
            }
        }
        String[] result = new String[count];
        System.arraycopy(kept, 0, result, 0, count);
        return result;
    }

    public static String[] getSupportedProtocols(String contentType) {
        boolean device = contentType == null;
        boolean capture;
        if (contentType != null) {
            int code = MediaTypes.codeOf(contentType);
            if (code == -1) {
                code = MediaTypes.specialCodeOf(contentType);
            }
            if (code == -1 || !MediaTypes.isSupported(code)) {
                return new String[0];
            }
            device = contentType.equals("audio/x-tone-seq") || contentType.equals("audio/midi");
            capture = MediaTypes.isSupported(code | MediaTypes.CAPTURE);
        } else {
            capture = false;
            for (int code = 0; code < MediaTypes.CAPTURE; code++) {
                if (MediaTypes.isSupported(code | MediaTypes.CAPTURE)) {
                    capture = true;
                }
            }
        }
        int n = 3 + (device ? 1 : 0) + (capture ? 1 : 0);
        String[] protocols = new String[n];
        protocols[0] = "http";
        protocols[1] = "https";
        protocols[2] = "file";
        int i = 3;
        if (device) {
            protocols[i++] = "device";
        }
        if (capture) {
            protocols[i] = "capture";
        }
        return protocols;
    }

    public static Player createPlayer(String locator) throws IOException, MediaException {
        return Locators.createPlayer(locator);
    }

    public static Player createPlayer(InputStream stream, String type)
            throws IOException, MediaException {
        if (stream == null) {
            throw new IllegalArgumentException("stream: null");
        }
        if (type == null) {
            throw new MediaException("type: null");
        }
        if (MediaTypes.specialCodeOf(type) != -1) {
            throw new MediaException("type: unsupported");
        }
        try {
            CoreBasicPlayer player = ManagerSupport.newPlayer(type, null, false);
            ManagerSupport.attachStream(player, stream, -1);
            return player;
        } catch (NullPointerException e) {
            throw new MediaException("type: unsupported");
        } catch (PlayerException e) {
            throw new MediaException("type: unsupported");
        }
    }

    public static Player createPlayer(DataSource source) throws IOException, MediaException {
        if (source == null) {
            throw new IllegalArgumentException("source: null");
        }
        CoreBasicPlayer player = ManagerSupport.newPlayer(source.getContentType(), null, false);
        if (player == null) {
            throw new MediaException("type: unsupported");
        }
        try {
            ManagerSupport.attachDataSource(player, source);
        } catch (PlayerException e) {
            throw new MediaException("type: unsupported");
        }
        return player;
    }

    public static void playTone(int note, int duration, int volume) throws MediaException {
        if (note < 0 || note > 127) {
            throw new IllegalArgumentException("invalid note (" + note + ")");
        }
        if (duration < 1) {
            throw new IllegalArgumentException("invalid duration (" + duration + ")");
        }
        volume = Math.max(0, Math.min(100, volume));
        try {
            ManagerSupport.playToneSequence(note, duration, volume);
        } catch (PlayerException e) {
            throw new MediaException(e.getMessage());
        }
    }

    public static TimeBase getSystemTimeBase() {
        return systemTimeBase;
    }
}
