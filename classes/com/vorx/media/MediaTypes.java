package com.vorx.media;

/**
 * The content types the system knows, their content codes (shared with the native media
 * layer), which codes the device plays (DeviceMediaTypes), the controls a new player offers
 * and the type a locator's ending names. Also holds the one receiver of native media events.
 */
public class MediaTypes {
    /** The bit that marks the capture variant of a content code. */
    public static final int CAPTURE = 0x80;
    public static final int TONE = 1;
    public static final int MIDI = MediaCodes.CONTENT_MIDI;
    public static final int WAV = MediaCodes.CONTENT_WAV;
    public static final int AMR = MediaCodes.CONTENT_AMR;
    public static final int MPEG_AUDIO = MediaCodes.CONTENT_MPEG_AUDIO;
    public static final int VIDEO_CAPTURE = 144;

    static final String[] TYPES = {
        "audio/x-tone-seq",
        "audio/midi", "audio/x-midi", "audio/sp-midi",
        "application/vnd.smaf", "application/x-smaf",
        "audio/x-wav", "audio/amr", "video/mpeg", "audio/amr-wb",
        "audio/mpeg", "audio/mp3", "audio/mpeg3",
        "image/gif", "audio/qcp", "application/x-pmd", "video/pmd", "video/amc",
        "audio/evrc", "audio/phr", "image/jpeg", "image/png",
        "image/x-bmp", "image/bmp", "image/bitmap", "image/wbmp", "image/bci",
        "audio/x-m4a", "audio/aac", "audio/aac+",
        "audio/3gp", "video/3gp", "audio/3gpp", "video/3gpp", "audio/3gpp2", "video/3gpp2",
        "audio/mp4", "video/mp4", "video/h263", "video/x-h263",
        "audio/imelody", "audio/imy", "text/x-imelody",
        "audio/x-ms-wma", "video/x-ms-wmv", "video/x-ms-asf",
        "audio/qcelp", "audio/vnd.qcelp", "audio/evrc-qcp", "audio/smv-qcp",
        "audio/x-realaudio", "audio/x-pn-realaudio", "audio/x-rn-realaudio",
        "video/vnd.rn-realvideo",
    };
    static final int[] CODES = {
        1,
        2, 2, 2,
        7, 7,
        3, 4, 10, 13,
        5, 5, 5,
        14, 30, 35, 44, 45,
        43, 36, 38, 39,
        40, 40, 40, 41, 42,
        8, 8, 8,
        20, 21, 20, 21, 28, 29,
        33, 22, 11, 11,
        6, 6, 6,
        25, 26, 27,
        30, 30, 30, 30,
        31, 31, 31,
        32,
    };

    static final String[] SPECIAL_TYPES = {
        "application/x-vscl-barcode", "video/vnd.brevanic.capture",
        "audio/radio.brevanic.capture", "applicaction/x-url-undecide",
    };
    static final int[] SPECIAL_CODES = {15, 144, 145, 88};

    /** Locator endings and their types, tested in this order. */
    private static final String[] ENDINGS = {
        ".jts", "audio/x-tone-seq", ".mid", "audio/midi", ".midi", "audio/midi",
        ".wav", "audio/x-wav", ".amr", "audio/amr", ".awb", "audio/amr-wb",
        ".mmf", "application/vnd.smaf", ".smaf", "application/vnd.smaf",
        ".aac", "audio/x-m4a", ".m4a", "audio/x-m4a", ".mp3", "audio/mpeg",
        ".3gp", "audio/3gpp", ".3gpp", "audio/3gpp", ".3g2", "audio/3gpp2",
        ".3gp2", "audio/3gpp2", ".mpg", "video/mpeg", ".mpeg", "video/mpeg",
        ".gif", "image/gif", ".agif", "image/gif", ".png", "image/png", ".jpg", "image/jpeg",
        ".bmp", "image/x-bmp", ".wbmp", "image/wbmp", ".bci", "image/bci",
        ".evrc", "audio/evrc", ".pmd", "video/pmd", ".amc", "video/amc", ".m4v", "video/mp4",
        ".mp4", "audio/mp4", ".mld", "audio/imelody", ".imy", "text/x-imelody",
        ".h263", "video/h263", ".wma", "audio/x-ms-wma", ".wmv", "video/x-ms-wmv",
        ".asf", "video/x-ms-asf", ".qcp", "audio/qcelp", ".ra", "audio/x-realaudio",
        ".ram", "audio/x-realaudio", ".rpm", "audio/x-realaudio", ".rv", "video/vnd.rn-realvideo",
        ".rm", "audio/x-realaudio", ".rmvb", "audio/x-realaudio",
    };

    /** The table of live proxies; nothing fills it, so packed media events find no handler. */
    static final MediaHandler[] proxies = new MediaHandler[16];
    static final MediaEventReceiver receiver;
    static boolean mediaStarted;

    static {
        mediaStarted = true;
        receiver = new MediaEventReceiver();
        NativePlayerProxy.startNativeMedia();
    }

    /** The supported content codes (DeviceMediaTypes sets them). */
    static int[] supported = {};

    public static int codeOf(String type) {
        if (type == null) {
            return -1;
        }
        String lower = type.toLowerCase();
        for (int i = 0; i < TYPES.length; i++) {
            if (TYPES[i].equals(lower)) {
                return CODES[i];
            }
        }
        return lower.equals("video/vnd.brevanic.capture") ? VIDEO_CAPTURE : -1;
    }

    public static int specialCodeOf(String type) {
        if (type == null) {
            return -1;
        }
        String lower = type.toLowerCase();
        for (int i = 0; i < SPECIAL_TYPES.length; i++) {
            if (SPECIAL_TYPES[i].equals(lower)) {
                return SPECIAL_CODES[i];
            }
        }
        return -1;
    }

    public static boolean isSupported(int code) {
        DeviceMediaTypes.load();
        for (int i = 0; i < supported.length; i++) {
            if (supported[i] == code) {
                return true;
            }
        }
        return false;
    }

    public static String typeForLocator(String locator) {
        String lower = locator.toLowerCase();
        for (int i = 0; i < ENDINGS.length; i += 2) {
            if (lower.endsWith(ENDINGS[i])) {
                return ENDINGS[i + 1];
            }
        }
        return "";
    }

    public static int flagsFor(int code, String locator) {
        switch (code) {
            case TONE:
                return 0x460;
            case MIDI:
                return locator != null && locator.startsWith("device") ? 0x402 : 0x43f;
            case WAV:
                return 0x421;
            case 138:
                return 0x700;
            default:
                return 0x420;
        }
    }

    /** The supported types in table order, then the video capture type when supported. */
    public static String[] supportedTypes() {
        int count = 0;
        String[] all = new String[TYPES.length + 1];
        for (int i = 0; i < TYPES.length; i++) {
            if (isSupported(CODES[i])) {
                all[count++] = TYPES[i];
            }
        }
        if (isSupported(VIDEO_CAPTURE)) {
            all[count++] = "video/vnd.brevanic.capture";
        }
        String[] types = new String[count];
        System.arraycopy(all, 0, types, 0, count);
        return types;
    }
}
