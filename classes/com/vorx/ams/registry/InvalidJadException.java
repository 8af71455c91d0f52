package com.vorx.ams.registry;

import com.vorx.ams.Localizer;
import java.io.IOException;

/**
 * Why an install failed or stopped: a reason code with up to two details (an attribute name,
 * a media type, a version, a size). Install questions, which stop a job until the user
 * agrees, are carried by the same class.
 */
public class InvalidJadException extends IOException {
    /** The failure's status was already reported to the server (one report a failure). */
    public boolean statusReported;

    public static final int JAD_SERVER_NOT_FOUND = 1;
    public static final int JAD_NOT_FOUND = 2;
    public static final int MISSING_PROVIDER_CERT = 4;
    public static final int CORRUPT_PROVIDER_CERT = 5;
    public static final int CORRUPT_SIGNATURE = 8;
    public static final int INVALID_SIGNATURE = 9;
    public static final int MISSING_SUITE_NAME = 13;
    public static final int MISSING_VENDOR = 14;
    public static final int MISSING_VERSION = 15;
    public static final int INVALID_VERSION = 16;
    public static final int OLD_VERSION = 17;
    public static final int MISSING_JAR_URL = 18;
    public static final int JAR_SERVER_NOT_FOUND = 19;
    public static final int JAR_NOT_FOUND = 20;
    public static final int MISSING_JAR_SIZE = 21;
    public static final int SUITE_NAME_MISMATCH = 25;
    public static final int VERSION_MISMATCH = 26;
    public static final int VENDOR_MISMATCH = 27;
    public static final int INVALID_KEY = 28;
    public static final int INVALID_VALUE = 29;
    public static final int INSUFFICIENT_STORAGE = 30;
    public static final int JAR_SIZE_MISMATCH = 31;
    public static final int NEW_VERSION = 32;
    public static final int UNAUTHORIZED = 33;
    public static final int JAD_MOVED = 34;
    public static final int CANNOT_AUTH = 35;
    public static final int CORRUPT_JAR = 36;
    public static final int INVALID_JAD_TYPE = 37;
    public static final int INVALID_JAR_TYPE = 38;
    public static final int ALREADY_INSTALLED = 39;
    public static final int DEVICE_INCOMPATIBLE = 40;
    public static final int MISSING_CONFIGURATION = 41;
    public static final int MISSING_PROFILE = 42;
    public static final int INVALID_JAD_URL = 43;
    public static final int CONFIRM_INSTALL = 44;
    public static final int INVALID_CONTENT_ENCODING = 45;
    public static final int PUSH_FORMAT_FAILURE = 48;
    public static final int PUSH_INVALID_CONNECTION = 49;
    public static final int PUSH_DUPLICATE = 50;
    public static final int PUSH_CLASS_FAILURE = 51;
    public static final int PUSH_PERMISSION_DENIED = 52;
    public static final int ATTRIBUTE_MISMATCH = 53;
    public static final int UNTRUSTED_CHAIN = 56;
    public static final int PERMISSION_DENIED = 58;
    public static final int UNSIGNED_REPLACES_SIGNED = 59;
    public static final int CONFIRM_PERMISSIONS = 60;
    public static final int COMPILE_FAILED = 61;
    public static final int COMPILE_OUT_OF_MEMORY = 66;
    public static final int CANCELLED = 74;
    public static final int LOCAL_JAD_NOT_FOUND = 76;
    public static final int LOCAL_JAR_NOT_FOUND = 77;
    public static final int INSTALL_NOTIFY_TOO_LONG = 78;
    public static final int DELETE_NOTIFY_TOO_LONG = 79;
    public static final int MISSING_MIDLET_1 = 80;
    public static final int HTTP_ERROR = 89;
    public static final int HTTP_FORBIDDEN = 90;
    public static final int LOSS_OF_SERVICE = 92;
    public static final int UNSUPPORTED_ENVIRONMENT = 98;
    public static final int DOWNLOAD_FULL = 100;
    public static final int READ_FAILED = 101;

    private final int reason;
    private final String detail1;
    private final String detail2;

    public InvalidJadException(int reason) {
        this(reason, null, null);
    }

    public InvalidJadException(int reason, String detail1) {
        this(reason, detail1, null);
    }

    public InvalidJadException(int reason, String detail1, String detail2) {
        super("Reason = " + reason);
        this.reason = reason;
        this.detail1 = detail1;
        this.detail2 = detail2;
    }

    public int getReason() {
        return reason;
    }

    public String getDetail1() {
        return detail1;
    }

    public String getDetail2() {
        return detail2;
    }

    /**
     * The reason's text in the device's language, filled with s1 (the word for what is
     * installed), s2 (its name or path) and the two details; with withReason, " - " and the
     * reason follow. A line with a hint what to do comes after it for most reasons. A reason
     * without a text of its own answers the exception's message.
     */
    public String getLocalizedText(String s1, String s2, boolean withReason) {
        int id = localizedTextId();
        if (id == 0) {
            return getMessage();
        }
        StringBuffer text = new StringBuffer(Localizer.amsText(id,
            new String[] {s1, s2, detail1, detail2}));
        if (withReason) {
            text.append(" - ").append(reason);
        }
        int hint = hintTextId();
        if (hint != 0) {
            text.append('\n').append(Localizer.amsTextNoArgs(hint));
        }
        return text.toString();
    }

    /** The application-manager text of the reason, 0 for none. */
    private int localizedTextId() {
        switch (reason) {
        case JAD_SERVER_NOT_FOUND: case JAD_NOT_FOUND:
            return 72;
        case MISSING_PROVIDER_CERT: case MISSING_SUITE_NAME: case MISSING_VENDOR:
        case MISSING_VERSION: case MISSING_JAR_URL: case MISSING_JAR_SIZE:
        case MISSING_CONFIGURATION: case MISSING_PROFILE: case MISSING_MIDLET_1:
            return 64;
        case CORRUPT_PROVIDER_CERT:
            return 87;
        case CORRUPT_SIGNATURE: case INVALID_SIGNATURE:
            return 90;
        case INVALID_VERSION: case INVALID_KEY: case INVALID_VALUE: case PUSH_INVALID_CONNECTION:
        case PUSH_CLASS_FAILURE: case INSTALL_NOTIFY_TOO_LONG: case DELETE_NOTIFY_TOO_LONG:
            return 74;
        case OLD_VERSION:
            return 68;
        case JAR_SERVER_NOT_FOUND: case JAR_NOT_FOUND:
            return 73;
        case SUITE_NAME_MISMATCH: case VERSION_MISMATCH: case VENDOR_MISMATCH:
        case JAR_SIZE_MISMATCH: case ATTRIBUTE_MISMATCH:
            return 67;
        case INSUFFICIENT_STORAGE:
            return 75;
        case NEW_VERSION:
            return 69;
        case JAD_MOVED:
            return 79;
        case CANNOT_AUTH:
            return 80;
        case CORRUPT_JAR:
            return 78;
        case INVALID_JAD_TYPE:
            return 77;
        case INVALID_JAR_TYPE:
            return 76;
        case ALREADY_INSTALLED:
            return 70;
        case DEVICE_INCOMPATIBLE: case UNSUPPORTED_ENVIRONMENT:
            return 81;
        case CONFIRM_INSTALL: case CONFIRM_PERMISSIONS:
            return 91;
        case INVALID_CONTENT_ENCODING:
            return 125;
        case PUSH_FORMAT_FAILURE:
            return 83;
        case PUSH_DUPLICATE:
            return 84;
        case PUSH_PERMISSION_DENIED:
            return 143;
        case UNTRUSTED_CHAIN:
            return 89;
        case PERMISSION_DENIED:
            return 86;
        case UNSIGNED_REPLACES_SIGNED:
            return 71;
        case COMPILE_FAILED:
            return 265;
        case COMPILE_OUT_OF_MEMORY:
            return 308;
        case CANCELLED:
            return 58;
        case LOCAL_JAD_NOT_FOUND:
            return 404;
        case LOCAL_JAR_NOT_FOUND:
            return 405;
        case HTTP_ERROR:
            return 616;
        case HTTP_FORBIDDEN:
            return 615;
        case DOWNLOAD_FULL:
            return detail1 != null ? 639 : 640;
        case READ_FAILED:
            return 126;
        default:
            return 0;
        }
    }

    /** The hint that follows the text: 387 where the source may be at fault, 0 for none. */
    private int hintTextId() {
        switch (reason) {
        case JAD_SERVER_NOT_FOUND: case JAD_NOT_FOUND: case JAR_SERVER_NOT_FOUND:
        case JAR_NOT_FOUND: case UNAUTHORIZED: case CANNOT_AUTH: case CORRUPT_JAR:
        case INVALID_JAD_TYPE: case INVALID_JAR_TYPE: case INVALID_CONTENT_ENCODING:
        case PUSH_PERMISSION_DENIED: case PERMISSION_DENIED: case HTTP_ERROR:
        case HTTP_FORBIDDEN: case LOSS_OF_SERVICE:
            return 387;
        case INSUFFICIENT_STORAGE: case NEW_VERSION: case JAD_MOVED: case ALREADY_INSTALLED:
        case DEVICE_INCOMPATIBLE: case CONFIRM_INSTALL: case PUSH_FORMAT_FAILURE:
        case CONFIRM_PERMISSIONS: case COMPILE_FAILED: case COMPILE_OUT_OF_MEMORY:
        case CANCELLED: case LOCAL_JAD_NOT_FOUND: case LOCAL_JAR_NOT_FOUND:
            return 0;
        default:
            return 388;
        }
    }

    /** The English text of the reason, or the message for a reason without one. */
    public String getDetail() {
        switch (reason) {
        case JAD_SERVER_NOT_FOUND:
            return "JAD server not found";
        case JAD_NOT_FOUND:
            return "JAD not found";
        case MISSING_PROVIDER_CERT:
        case MISSING_SUITE_NAME:
        case MISSING_VENDOR:
        case MISSING_VERSION:
        case MISSING_JAR_URL:
        case MISSING_JAR_SIZE:
        case MISSING_CONFIGURATION:
        case MISSING_PROFILE:
        case MISSING_MIDLET_1:
            return "A required attribute is missing";
        case CORRUPT_PROVIDER_CERT:
        case CORRUPT_SIGNATURE:
        case INVALID_SIGNATURE:
        case INVALID_VERSION:
            return "Error authenticating the application suite";
        case OLD_VERSION:
            return "The application is an older version of one that is already installed";
        case JAR_SERVER_NOT_FOUND:
            return "JAR server not found";
        case JAR_NOT_FOUND:
            return "JAR not found";
        case SUITE_NAME_MISMATCH:
        case VERSION_MISMATCH:
        case VENDOR_MISMATCH:
        case ATTRIBUTE_MISMATCH:
            return "An attribute in the JAR manifest does not match the one in the JAD";
        case INVALID_KEY:
        case INVALID_VALUE:
            return "A key or value is not in the proper format";
        case INSUFFICIENT_STORAGE:
            return "There is insuffient storage to install this suite";
        case JAR_SIZE_MISMATCH:
            return "The Jar downloaded was not the size in the JAD";
        case NEW_VERSION:
            return "The application is a newer version of one that is already installed";
        case UNAUTHORIZED:
            return "Authentication required or failed";
        case JAD_MOVED:
            return "The JAD to be installed is for an existing suite, but not from the same"
                + " domain as the existing one.";
        case CANNOT_AUTH:
            return "Cannot authenticate with the server, unsupported scheme";
        case CORRUPT_JAR:
            return "JAR is corrupt";
        case INVALID_JAD_TYPE:
            return "JAD did not have the correct media type, it had " + detail1;
        case INVALID_JAR_TYPE:
            return "JAR did not have the correct media type, it had " + detail1;
        case ALREADY_INSTALLED:
            return "This version of the application is already installed";
        case DEVICE_INCOMPATIBLE:
            return "Either the configuration or profile is not supported.";
        case INVALID_JAD_URL:
            return "Missing JAD file URL.";
        case CONFIRM_INSTALL:
        case CONFIRM_PERMISSIONS:
            return "Install requires user confirmation. (use -force)";
        case INVALID_CONTENT_ENCODING:
            return "Unsupported content encoding.";
        case UNSIGNED_REPLACES_SIGNED:
            return "The application is not signed, so cannot replace the currently installed"
                + " suite";
        case LOCAL_JAD_NOT_FOUND:
            return "Local JAD file is not found";
        case LOCAL_JAR_NOT_FOUND:
            return "Local JAR file is not found";
        case INSTALL_NOTIFY_TOO_LONG:
            return "MIDlet-Install-Notify too long";
        case DELETE_NOTIFY_TOO_LONG:
            return "MIDlet-Delete-Notify too long";
        case HTTP_ERROR:
            return "HTTP error";
        case HTTP_FORBIDDEN:
            return "HTTP 403 Forbidden";
        case LOSS_OF_SERVICE:
            return "Loss of service";
        case DOWNLOAD_FULL:
            return "There is insuffient storage to download this suite";
        case COMPILE_OUT_OF_MEMORY:
            return detail1 != null ? "Out of memory: " + detail1 : getMessage();
        default:
            return getMessage();
        }
    }
}
