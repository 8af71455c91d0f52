package com.vorx.media;

import java.io.IOException;
import java.io.InputStream;
import javax.microedition.media.protocol.DataSource;

/** What the Manager builds players from: handlers, parsers and attached sources. */
public final class ManagerSupport {
    private ManagerSupport() {
    }

    /** A new player for the type, or null when the device cannot play it. */
    public static CoreBasicPlayer newPlayer(String type, String locator, boolean capture) {
        int code = MediaTypes.codeOf(type);
        if (code == -1) {
            code = MediaTypes.specialCodeOf(type);
        }
        if (code == -1) {
            return null;
        }
        if (capture) {
            code |= MediaTypes.CAPTURE;
        }
        if (!MediaTypes.isSupported(code)) {
            return null;
        }
        return new CoreBasicPlayer(type, code, MediaTypes.flagsFor(code, locator));
    }

    public static MediaHandler handlerFor(String type) {
        MediaHandler handler;
        int code = MediaTypes.codeOf(type);
        switch (code) {
            case MediaTypes.TONE:
                handler = new ToneSequenceHandler();
                break;
            case MediaTypes.MIDI:
                handler = new StreamingPlayerProxy();
                break;
            case MediaTypes.WAV:
                handler = new WavPlayerProxy();
                break;
            default:
                handler = new NativePlayerProxy(code);
                break;
        }
        handler.setContentType(type);
        return handler;
    }

    public static MediaParser parserFor(String type) {
        if (type == null) {
            return null;
        }
        MediaParser parser;
        switch (MediaTypes.codeOf(type)) {
            case MediaTypes.TONE:
                parser = new ToneSequenceSource();
                break;
            case MediaTypes.MIDI:
                parser = new MidiFileParser();
                break;
            case MediaTypes.WAV:
                parser = new WavFileParser(false);
                break;
            case -1:
                return null;
            default:
                parser = new MediaParser();
                break;
        }
        parser.setContentType(type);
        return parser;
    }

    public static void attachStream(CoreBasicPlayer player, InputStream stream, int length)
            throws PlayerException {
        if (stream == null) {
            throw new PlayerException("stream: null");
        }
        String type = player.contentTypeOf();
        MediaParser parser = parserFor(type);
        parser.open(stream, type, length);
        player.getHandler().setSource(parser);
    }

    public static void attachDataSource(CoreBasicPlayer player, DataSource source)
            throws PlayerException, IOException {
        if (source == null) {
            throw new PlayerException("source: null");
        }
        String type = source.getContentType();
        MediaParser parser = parserFor(type);
        if (parser == null) {
            throw new PlayerException("type: unsupported");
        }
        parser.open(new SourceStreamReader(source), type);
        player.getHandler().setSource(parser);
    }

    /** Manager.playTone: one note through a tone handler, without a Player. */
    public static void playToneSequence(int note, int duration, int volume) throws PlayerException {
        ToneSequenceSource tone = (ToneSequenceSource) parserFor("audio/x-tone-seq");
        tone.setTone(note, duration);
        MediaHandler handler = handlerFor(tone.getContentType());
        handler.setSource(tone);
        handler.setListener(new PlayerStateHelper());
        handler.setVolume(volume);
        handler.start();
    }
}
