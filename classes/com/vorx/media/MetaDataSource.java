package com.vorx.media;

import java.io.IOException;

/** A parser that hands its metadata to a player, entry by entry. */
public interface MetaDataSource {
    void setPlayer(CoreBasicPlayer player);

    void beginMetaData() throws IOException;

    boolean nextMetaData() throws IOException;

    void endMetaData() throws IOException;
}
