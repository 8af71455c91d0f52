package com.vorx.ams;

/**
 * The status lines an install reports. Reports are posted to the suite's notification URL once
 * the device has HTTP; until then the installer only keeps the last status of a job, which
 * the command line prints for a failed install.
 */
public final class InstallStatusReport {
    public static final int SUCCESS = 0;
    public static final int INSUFFICIENT_MEMORY = 1;
    public static final int USER_CANCELLED = 2;
    public static final int LOSS_OF_SERVICE = 3;
    public static final int JAR_SIZE_MISMATCH = 4;
    public static final int ATTRIBUTE_MISMATCH = 5;
    public static final int INVALID_DESCRIPTOR = 6;
    public static final int INVALID_JAR = 7;
    public static final int INCOMPATIBLE = 8;
    public static final int AUTHENTICATION_FAILURE = 9;
    public static final int AUTHORIZATION_FAILURE = 10;
    public static final int PUSH_FAILURE = 11;
    public static final int DELETION = 12;
    public static final int SERVER_ERROR = 13;
    public static final int FORBIDDEN = 14;
    public static final int MISSING_REQUIRED = 26;
    public static final int CORRUPT_JAR = 30;

    private InstallStatusReport() {
    }

    /** The status line of a status index; "" where no report is meaningful. */
    public static String statusLine(int index) {
        switch (index) {
        case 0:
            return "900 Success";
        case 1: case 17: case 18:
            return "901 Insufficient Memory";
        case 2: case 19: case 20: case 21:
            return "902 User Cancelled";
        case 3:
            return "903 Loss of Service";
        case 4:
            return "904 JAR size mismatch";
        case 5:
            return "905 Attribute Mismatch";
        case 6: case 22: case 23: case 24: case 26:
            return "906 Invalid Descriptor";
        case 7: case 27: case 28: case 29: case 30:
            return "907 Invalid JAR";
        case 8:
            return "908 Incompatible Configuration or Profile";
        case 9:
            return "909 Application authentication failure";
        case 10:
            return "910 Application authorization failure";
        case 11:
            return "911 Push registration failure";
        case 12:
            return "912 Deletion Notification";
        case 13:
            return "950 Server Error";
        case 14:
            return "951 Forbidden";
        case 31:
            return "953 Non-Acceptable Content";
        case 35:
            return "901 Insufficient Memory - Heap";
        default:
            return "";
        }
    }
}
