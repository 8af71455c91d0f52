package com.vorx.pim;

/** The Base64 alphabet of the vCard and vCalendar values ('=' at index 64) and its inverse. */
final class PIMBase64Tables {
    static final byte[] alphabet;
    /** The alphabet index of each character code up to 'z'; -1 for others and '='. */
    static final byte[] decode;

    static {
        alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=".getBytes();
        decode = new byte[123];
        for (int i = 0; i < decode.length; i++) {
            decode[i] = -1;
        }
        for (int i = 0; i < 64; i++) {
            decode[alphabet[i]] = (byte) i;
        }
    }

    private PIMBase64Tables() {
    }
}
