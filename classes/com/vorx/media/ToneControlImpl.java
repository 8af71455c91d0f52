package com.vorx.media;

import java.io.IOException;
import javax.microedition.media.Player;
import javax.microedition.media.control.ToneControl;

/** Sets the tone sequence of a tone player. */
final class ToneControlImpl implements ToneControl {
    private final CoreBasicPlayer player;

    ToneControlImpl(CoreBasicPlayer player) {
        this.player = player;
    }

    public void setSequence(byte[] sequence) {
        if (sequence == null) {
            throw new IllegalArgumentException("null sequence");
        }
        int state = player.getState();
        if (state == Player.PREFETCHED) {
            throw new IllegalStateException("PREFETCHED");
        }
        if (state == Player.STARTED) {
            throw new IllegalStateException("STARTED");
        }
        ToneSequenceSource parser = (ToneSequenceSource) ManagerSupport.parserFor("audio/x-tone-seq");
        parser.open(sequence, "audio/x-tone-seq");
        parser.check();
        try {
            player.handler.setSource(parser);
            if (player.getState() >= Player.REALIZED) {
                player.handler.realize();
            }
        } catch (PlayerException e) {
            // the sequence is set; playing it reports what fails
        }
    }
}
