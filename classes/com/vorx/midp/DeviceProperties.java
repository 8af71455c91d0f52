package com.vorx.midp;

/**
 * The system properties the device answers: System.getProperty asks here for the keys no
 * other source knows, once the application manager has installed its hook object (only its
 * presence counts).
 */
public final class DeviceProperties {
    private static final String IMEI_SUFFIX = ".imei";

    private static Object hook;

    private DeviceProperties() {
    }

    /** Installs the hook object (null: none) and answers the one installed before. */
    public static Object swapHook(Object object) {
        Object previous = hook;
        hook = object;
        return previous;
    }

    /**
     * The device identity for "imei", or for a key of more than five characters that ends in
     * ".imei" (either in any case), when the hook is installed and the device offers its
     * identity; null otherwise.
     */
    public static String getImei(String key) {
        if (hook == null || !DeviceKeys.isFeatureSupported(DeviceFeatures.DEVICE_IDENTITY)) {
            return null;
        }
        int n = key.length();
        boolean named = key.equalsIgnoreCase("imei")
                || n > IMEI_SUFFIX.length()
                        && key.regionMatches(true, n - IMEI_SUFFIX.length(), IMEI_SUFFIX, 0,
                                IMEI_SUFFIX.length());
        return named ? DeviceControlNatives.deviceIdentity(DeviceFeatures.DEVICE_IDENTITY) : null;
    }
}
