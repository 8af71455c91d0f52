package com.vorx.midp.lcdui;

/** A queued repaint: a canvas (kind 0) or a custom item, whole or a region (kind 1). */
public final class PeerUpdateRequest {
    public static final int CANVAS = 0;
    public static final int CUSTOM_ITEM = 1;

    final Object target;
    final boolean hasRegion;
    final int kind;
    final int x;
    final int y;
    final int w;
    final int h;
    final int contentWidth;
    final int contentHeight;

    public PeerUpdateRequest(Object canvas) {
        this(canvas, CANVAS, false, 0, 0, 0, 0, 0, 0);
    }

    public PeerUpdateRequest(Object item, int contentWidth, int contentHeight) {
        this(item, CUSTOM_ITEM, false, 0, 0, 0, 0, contentWidth, contentHeight);
    }

    public PeerUpdateRequest(Object item, int x, int y, int w, int h, int contentWidth,
            int contentHeight) {
        this(item, CUSTOM_ITEM, true, x, y, w, h, contentWidth, contentHeight);
    }

    private PeerUpdateRequest(Object target, int kind, boolean hasRegion, int x, int y, int w,
            int h, int contentWidth, int contentHeight) {
        this.target = target;
        this.hasRegion = hasRegion;
        this.kind = kind;
        this.x = x;
        this.y = y;
        this.w = w;
        this.h = h;
        this.contentWidth = contentWidth;
        this.contentHeight = contentHeight;
    }
}
