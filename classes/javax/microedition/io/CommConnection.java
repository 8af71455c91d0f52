package javax.microedition.io;

/** A stream connection over a serial port. */
public interface CommConnection extends StreamConnection {
    int getBaudRate();

    int setBaudRate(int baudrate);
}
