package com.vorx.media;

/** One metadata entry: author, date, copyright, title, or another key. */
public final class MetaDataEntry {
    public static final int AUTHOR = 0;
    public static final int DATE = 1;
    public static final int COPYRIGHT = 2;
    public static final int TITLE = 3;
    public static final int OTHER = 4;
    static final String[] KIND_NAMES = {"author", "date", "copyright", "title"};

    final int kind;
    final String key;
    final String value;

    public MetaDataEntry(int kind, String key, String value) {
        this.kind = kind;
        this.key = key;
        this.value = value;
    }

    /** The key the entry is stored under, or null for an unknown kind. */
    String tableKey() {
        if (kind >= 0 && kind < KIND_NAMES.length) {
            return KIND_NAMES[kind];
        }
        return kind == OTHER ? key : null;
    }

    public String toString() {
        return tableKey() + ": '" + value + "'";
    }
}
