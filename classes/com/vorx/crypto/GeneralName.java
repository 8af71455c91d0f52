package com.vorx.crypto;

/** One e-mail, DNS or URI name of an alternative-name extension, linked to the next. */
public final class GeneralName {
    public static final byte RFC822_NAME = 1;
    public static final byte DNS_NAME = 2;
    public static final byte URI = 6;

    public final byte kind;
    public final String text;
    public final GeneralName next;

    GeneralName(byte kind, String text, GeneralName next) {
        this.kind = kind;
        this.text = text;
        this.next = next;
    }
}
