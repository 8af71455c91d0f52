package com.vorx.net.sms;

/**
 * The segments of one received message until all of them came: number, source port and
 * reference name the message, each segment has its slot by its sequence number.
 */
class SmsSegmentAssembly extends SmsMessageBase {
    int total;
    byte[][] parts;
    int received;
    int type;
    int reference;
    byte bad;
    /** When the first of its segments came (System.currentTimeMillis). */
    long firstCame;
    /** Its place among the incomplete messages of its connection, in the order they came. */
    long arrival;

    void init(int reference, int total, int type) {
        this.reference = reference;
        this.total = total < 1 ? 1 : total;
        this.type = type;
        parts = new byte[this.total][];
    }

    /** Stores a segment; a repeated one is ignored, one outside 1..total spoils the message. */
    void addSegment(int sequence, byte[] data) {
        if (sequence < 1 || sequence > total) {
            bad = 1;
            return;
        }
        if (parts[sequence - 1] == null) {
            parts[sequence - 1] = data;
            received++;
        }
    }

    /** Takes the segments of another assembly of the same message that this one lacks. */
    void merge(SmsSegmentAssembly other) {
        if (other.bad != 0 || other.total != total || other.type != type) {
            bad = 1;
            return;
        }
        for (int i = 0; i < total; i++) {
            if (parts[i] == null && other.parts[i] != null) {
                parts[i] = other.parts[i];
                received++;
            }
        }
    }

    boolean isComplete() {
        return received == total;
    }

    /** The segments' bytes in order. */
    byte[] data() {
        int length = 0;
        for (int i = 0; i < total; i++) {
            length += parts[i].length;
        }
        byte[] all = new byte[length];
        int at = 0;
        for (int i = 0; i < total; i++) {
            System.arraycopy(parts[i], 0, all, at, parts[i].length);
            at += parts[i].length;
        }
        return all;
    }

    boolean sameKey(SmsSegmentAssembly other) {
        return (other.number == null || other.number.equals(number)) && other.port == port
                && other.reference == reference;
    }

    int keyHash() {
        return number == null ? reference : number.hashCode() ^ reference;
    }

    public boolean equals(Object other) {
        return other instanceof SmsSegmentAssembly && sameKey((SmsSegmentAssembly) other);
    }

    public int hashCode() {
        return keyHash();
    }
}
