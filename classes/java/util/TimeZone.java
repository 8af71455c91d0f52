package java.util;

/**
 * A time zone. The zones are fixed offsets from GMT: "GMT" itself and the custom forms
 * "GMT+h", "GMT+hh", "GMT+hmm", "GMT+hhmm", "GMT+h:mm" and "GMT+hh:mm" (or with '-').
 */
public abstract class TimeZone {
    private static final String DEFAULT_PROPERTY = "com.vorx.system.timezone";

    /** Guards the zone statics; a private lock, as a suite can hold TimeZone's own. */
    private static final Object ZONES_LOCK = new Object();
    private static TimeZone[] zones;
    private static TimeZone gmt;
    private static TimeZone defaultZone;

    public TimeZone() {
    }

    public abstract int getOffset(int era, int year, int month, int day, int dayOfWeek, int millis);

    public abstract int getRawOffset();

    public abstract boolean useDaylightTime();

    public String getID() {
        return null;
    }

    /** The zone the property "com.vorx.system.timezone" names, or GMT; the same zone always. */
    public static TimeZone getDefault() {
        synchronized (ZONES_LOCK) {
            if (defaultZone == null) {
                String id = System.getProperty(DEFAULT_PROPERTY);
                defaultZone = getTimeZone(id == null ? "GMT" : id);
            }
            return defaultZone;
        }
    }

    /** The zone of the ID; an ID that is neither known nor a custom form gives GMT. */
    public static TimeZone getTimeZone(String ID) {
        synchronized (ZONES_LOCK) {
            TimeZone[] known = knownZones();
            for (int i = 0; i < known.length; i++) {
                if (known[i].getID().equals(ID)) {
                    return known[i];
                }
            }
            try {
                TimeZone custom = parseCustom(ID);
                if (custom != null) {
                    return custom;
                }
            } catch (NumberFormatException e) {
                // not a custom form: GMT
            }
            if (gmt == null) {
                gmt = getTimeZone("GMT");
            }
            return gmt;
        }
    }

    public static String[] getAvailableIDs() {
        TimeZone[] known = knownZones();
        String[] ids = new String[known.length];
        for (int i = 0; i < known.length; i++) {
            ids[i] = known[i].getID();
        }
        return ids;
    }

    private static TimeZone[] knownZones() {
        synchronized (ZONES_LOCK) {
            if (zones == null) {
                zones = new TimeZone[] {new FixedTimeZone("GMT", 0)};
            }
            return zones;
        }
    }

    /** A zone of a custom ID, or null when the text is no valid custom form. */
    private static TimeZone parseCustom(String id) {
        int length = id.length();
        if (length < 5 || !id.startsWith("GMT")) {
            return null;
        }
        char sign = id.charAt(3);
        int colon = id.indexOf(':', 4);
        String hours;
        String minutes = null;
        if (colon < 0) {
            if (length >= 9) {
                return null;
            }
            if (length <= 6) {
                hours = id.substring(4);
            } else {
                hours = id.substring(4, length - 2);
                minutes = id.substring(length - 2);
            }
        } else {
            if ((colon != 5 && colon != 6) || length != colon + 3) {
                return null;
            }
            hours = id.substring(4, colon);
            minutes = id.substring(colon + 1);
        }
        int h = Integer.parseInt(hours);
        int m = minutes == null ? 0 : Integer.parseInt(minutes);
        if (h < 0 || h > 23 || m < 0 || m > 59 || (sign != '+' && sign != '-')) {
            return null;
        }
        int offset = h * 60 + m;
        return new FixedTimeZone(null, sign == '-' ? -offset : offset);
    }
}
