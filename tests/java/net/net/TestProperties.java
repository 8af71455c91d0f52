package net;

/** Sets system properties of the process for the tests (test natives). */
final class TestProperties {
    private TestProperties() {
    }

    static native void set(String key, String value);
}
