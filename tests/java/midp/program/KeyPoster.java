/** Posts key words into the global event queue from native code, as the UI thread does. */
final class KeyPoster {
    private KeyPoster() {
    }

    /** Posts the key's press; false when the queue dropped it. */
    static native boolean press(int code);

    static native boolean release(int code);
}
