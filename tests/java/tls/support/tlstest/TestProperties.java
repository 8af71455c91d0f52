package tlstest;

/** Sets a system property of the process for the tests (the HTTP proxy), as the registry would. */
public final class TestProperties {
    private TestProperties() {
    }

    public static native void set(String key, String value);
}
