package com.vorx.pim;

/**
 * The valid fields of each list type with their data types and label text ids, and the
 * types' REVISION, UID and CLASS fields.
 */
final class FieldTables {
    /** Per list type 1..3: rows of {field, data type, label id}, fields from 100 up. */
    private static final int[][][] FIELDS = {
        null,
        {{100, 5, 3}, {101, 2, 13}, {102, 3, 18}, {103, 4, 4}, {104, 4, 6}, {105, 4, 5},
         {106, 5, 2}, {107, 4, 7}, {108, 4, 8}, {109, 4, 9}, {110, 0, 14}, {111, 4, 16},
         {112, 0, 15}, {113, 4, 17}, {114, 2, 1}, {115, 4, 10}, {116, 4, 11}, {117, 4, 0},
         {118, 4, 12}},
        {{100, 3, 48}, {101, 3, 49}, {102, 2, 46}, {103, 4, 43}, {104, 4, 44}, {105, 2, 1},
         {106, 2, 47}, {107, 4, 45}, {108, 4, 0}},
        {{100, 3, 52}, {101, 1, 56}, {102, 2, 55}, {103, 2, 54}, {104, 4, 50}, {105, 3, 1},
         {106, 2, 53}, {107, 4, 51}, {108, 4, 0}},
    };
    static final int[] REVISION = {0, 114, 105, 106};
    static final int[] UID = {0, 117, 108, 108};
    static final int[] CLASS = {0, 102, 101, 100};
    static final int EXTENDED = 0x1000000;

    private FieldTables() {
    }

    private static int[] row(int type, int field) {
        int[][] rows = FIELDS[type];
        int i = field - 100;
        return i >= 0 && i < rows.length ? rows[i] : null;
    }

    static boolean isValid(int type, int field) {
        return field >= EXTENDED || row(type, field) != null;
    }

    /** The data type, or -1 for an extended or unknown field. */
    static int dataType(int type, int field) {
        int[] row = row(type, field);
        return row == null ? -1 : row[1];
    }

    static int labelId(int type, int field) {
        return row(type, field)[2];
    }

    static int[] validFields(int type) {
        int[][] rows = FIELDS[type];
        int[] fields = new int[rows.length];
        for (int i = 0; i < rows.length; i++) {
            fields[i] = rows[i][0];
        }
        return fields;
    }

    static void checkValid(int type, int field) {
        if (!isValid(type, field)) {
            throw new IllegalArgumentException("Field <" + field + "> is not valid");
        }
    }
}
