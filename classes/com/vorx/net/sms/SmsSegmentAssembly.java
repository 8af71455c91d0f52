package com.vorx.net.sms;

/**
 * The segments of one received message until all of them came: number, source port and
 * reference name the message, each segment has its slot by its sequence number, and the
 * claim under which the inbox still keeps it.
 */
class SmsSegmentAssembly extends SmsMessageBase {
    /**
     * Segments whose centre time stamps lie further apart than this belong to two messages
     * (as long as an incomplete one waits here).
     */
    static final long SAME_MESSAGE_MS = 10 * 60 * 1000L;

    int total;
    byte[][] parts;
    int[] claims;
    /** The centre time stamp of each segment that came (ms), -1 where it had none. */
    long[] stamps;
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
        claims = new int[this.total];
        stamps = new long[this.total];
    }

    /** Stores the first segment; one outside 1..total spoils the message. */
    void addSegment(int sequence, byte[] data, int claim) {
        if (sequence < 1 || sequence > total) {
            bad = 1;
            claims = new int[] {claim};
            return;
        }
        parts[sequence - 1] = data;
        claims[sequence - 1] = claim;
        stamps[sequence - 1] = timestamp == null ? -1 : timestamp.getTime();
        received++;
    }

    /**
     * Whether a segment that came alone (not spoilt, same sender, port and reference) is one of
     * this message: the same total and type, its slot empty or holding the same bytes (a copy),
     * time stamps that are not too far apart, and in the order of the segments: a sender
     * hands a message's segments to the centre one after the other, so an earlier segment
     * never bears a later stamp than a later one (a first segment stamped after the second
     * and third that wait is a later message's). Anything else is a later message that
     * reuses the reference: the two are never put together.
     */
    boolean takes(SmsSegmentAssembly segment) {
        if (segment.total != total || segment.type != type) {
            return false;
        }
        if (timestamp != null && segment.timestamp != null) {
            long apart = segment.timestamp.getTime() - timestamp.getTime();
            if (apart > SAME_MESSAGE_MS || apart < -SAME_MESSAGE_MS) {
                return false;
            }
        }
        for (int i = 0; i < total; i++) {
            byte[] data = segment.parts[i];
            if (data == null) {
                continue;
            }
            if (parts[i] != null && !sameBytes(data, parts[i])) {
                return false;
            }
            long stamp = segment.stamps[i];
            for (int j = 0; stamp >= 0 && j < total; j++) {
                if (parts[j] != null && stamps[j] >= 0
                        && (j < i ? stamps[j] > stamp : j > i && stamps[j] < stamp)) {
                    return false;
                }
            }
        }
        return true;
    }

    /**
     * Takes a segment that came alone and that this message takes; answers its claim when it
     * is a copy of one it has (the copy is not needed), else 0.
     */
    int merge(SmsSegmentAssembly segment) {
        for (int i = 0; i < total; i++) {
            if (segment.parts[i] != null) {
                if (parts[i] != null) {
                    return segment.claims[i];
                }
                parts[i] = segment.parts[i];
                claims[i] = segment.claims[i];
                stamps[i] = segment.stamps[i];
                received++;
            }
        }
        return 0;
    }

    private static boolean sameBytes(byte[] a, byte[] b) {
        if (a.length != b.length) {
            return false;
        }
        for (int i = 0; i < a.length; i++) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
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
