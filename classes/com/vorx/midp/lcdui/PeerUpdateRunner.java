package com.vorx.midp.lcdui;

import com.vorx.util.ObjectList;

/**
 * Performs the peer's queued repaints as serial calls on the display's event thread, one
 * request per run, under the peer's painting lock; the serial calls kept back behind the
 * repaint run after it, outside that lock.
 */
public final class PeerUpdateRunner implements Runnable {
    private final NativeUIPeer bridge;
    private final ObjectList requests;
    private final Object requestsLock;
    private final Object paintLock;

    PeerUpdateRunner(NativeUIPeer peer) {
        bridge = peer;
        requests = peer.requests;
        requestsLock = peer.requestsLock;
        paintLock = peer.paintLock;
    }

    public void run() {
        boolean done;
        synchronized (paintLock) {
            done = perform(take(false));
        }
        if (done) {
            bridge.runDeferred();
        }
    }

    /** Performs the first queued canvas repaint, leaving custom-item requests queued. */
    public void runNow() {
        boolean done;
        synchronized (paintLock) {
            done = perform(take(true));
        }
        if (done) {
            bridge.runDeferred();
        }
    }

    public boolean isQueued(Object target) {
        synchronized (requestsLock) {
            for (int i = 0; i < requests.size(); i++) {
                if (((PeerUpdateRequest) requests.elementAt(i)).target == target) {
                    return true;
                }
            }
            return false;
        }
    }

    private PeerUpdateRequest take(boolean canvasOnly) {
        synchronized (requestsLock) {
            for (int i = 0; i < requests.size(); i++) {
                PeerUpdateRequest request = (PeerUpdateRequest) requests.elementAt(i);
                if (!canvasOnly || request.kind == PeerUpdateRequest.CANVAS) {
                    requests.removeElementAt(i);
                    return request;
                }
            }
            return null;
        }
    }

    private boolean perform(PeerUpdateRequest r) {
        if (r == null) {
            return false;
        }
        if (r.kind == PeerUpdateRequest.CANVAS) {
            bridge.paintDisplayable(r.target);
        } else if (r.hasRegion) {
            bridge.paintCustomItemAgain(r.target, r.x, r.y, r.w, r.h, r.contentWidth,
                    r.contentHeight);
        } else {
            bridge.paintCustomItem(r.target, r.contentWidth, r.contentHeight);
        }
        return true;
    }
}
