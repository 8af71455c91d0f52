package com.vorx.net.http;

import com.vorx.ams.session.Scheduler;
import com.vorx.crypto.Base64;
import com.vorx.net.Connections;
import com.vorx.net.IdleWatch;
import com.vorx.net.ParsedUrl;
import com.vorx.net.ProtocolHandler;
import com.vorx.net.RequestText;
import com.vorx.net.SocketConnectionImpl;
import com.vorx.util.PropertyTable;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.SocketConnection;
import javax.microedition.io.StreamConnection;

/**
 * An HTTP/1.1 connection as the MIDlet sees it (set-up, streams, response, close) and the
 * request engine that talks to the server: request line and header block, a body with a
 * Content-Length or in chunks, the response head, and a body delimited by its length, by
 * chunks or by the end of the stream. Every connection has a transport of its own (a
 * socket, or a TLS connection for https), opened when the request is first sent and closed
 * when the connection and its streams are closed.
 *
 * What a MIDlet writes into the head cannot frame lines of its own: a URL with a blank or a
 * control character is refused when it is opened (after its permission check), a field
 * name that is not a token or a value with a control character (a tab aside) when it is
 * set, each with IllegalArgumentException. Field names compare without case, so the fields
 * the engine writes itself (Host, Content-Length, the User-Agent's mark) stand whatever
 * case the MIDlet spelled them in.
 *
 * The https handler builds on this class: it sets protocol, default port and tunnelled in its
 * constructor and replaces connect (a TLS connection, tunnelled through the proxy with
 * openTunnel), closeTransport, and the request properties whose names start with "proxy-"
 * (they go into the CONNECT request only).
 */
public abstract class HttpConnectionBase implements HttpConnection, ProtocolHandler {
    private static final int DATA_OFFSET = 24;
    /** The longest response line (status, header, chunk size, tunnel reply) read. */
    private static final int LONGEST_LINE = 16384;
    /** The most bytes of a response head, interim (1xx) heads included. */
    private static final int LONGEST_HEAD = 65536;
    /** The most header lines of a response, continuation and interim lines included. */
    private static final int MOST_HEADER_LINES = 256;

    // The proxy settings and the User-Agent lines as the properties gave them, kept while
    // no property is set (propertyRecords stands): reading a property walks every record
    // of the store. Guarded by SETTINGS_LOCK, a lock of its own: a class literal would make
    // the class visible by name, and a suite holding its lock would stop every connection.
    private static final Object SETTINGS_LOCK = new Object();
    /** propertyRecords() when the settings below were read; -1 before the first read. */
    private static int settingsRecords = -1;
    private static String proxySetting;
    private static String loginSetting;
    private static String passwordSetting;
    /**
     * The User-Agent line of a request whose MIDlet set none, prefix and postfix around the
     * default agent: [0] for unsigned suites, [1] for signed ones; null until one is needed.
     */
    private static final byte[][] agentLines = new byte[2][];

    protected String proxy;
    protected String proxyLogin;
    protected String proxyPassword;
    /** Through a proxy's CONNECT tunnel: the request line names only the path. */
    protected byte tunnelled;
    private byte opened;
    private HttpInputStream inputStream;
    private HttpOutputStream outputStream;
    private byte inputOpened;
    private byte outputOpened;
    protected String protocol = "http";
    private String urlText;
    protected int defaultPort = 80;
    protected ParsedUrl url;
    /** What checkUrl parsed, for the openPrim of the same text and mode that follows it. */
    private ParsedUrl checked;
    private String checkedRest;
    private int checkedMode;
    protected String hostPort;
    private int responseCode = -1;
    private String responseMessage;
    protected final PropertyTable requestProperties = new PropertyTable();
    private final ResponseHeaders responseHeaders = new ResponseHeaders();
    protected final PropertyTable tunnelProperties = new PropertyTable();
    private String method = GET;
    /** The platform's own request: its User-Agent carries no suite's mark. */
    private byte platformRequest;

    // The request engine.
    protected Connection transport;
    private DataOutputStream transportOut;
    private DataInputStream transportIn;
    /** What transportIn reads: the engine reads through it directly. */
    private TransportInput input;
    private int contentLength = -1;
    /** Bytes of the current body part; -1 to the end of the stream; 0 no more. */
    private int bodyExpected = -1;
    private int bodyRead;
    private byte chunkedIn;
    private byte chunkedOut;
    private byte busy;
    private byte requestFinished;
    private byte endOfBody;
    private final byte[] inputBuffer;
    private int inputCount;
    private int inputPosition;
    private byte[] outputBuffer;
    private int outputCount;
    /** Set when the connection was opened asking for time-outs: silent peers end reads. */
    private boolean timeouts;
    /** The socket's own input under the transport, which a read time-out closes. */
    protected InputStream socketInput;
    /** Bytes of the response head read so far; -1 outside the head. */
    private int headBytes = -1;
    private int headerLines;

    protected HttpConnectionBase() {
        inputBuffer = new byte[RequestPieces.INPUT_BUFFER_SIZE];
        synchronized (SETTINGS_LOCK) {
            readSettings(updateProxy());
            proxy = proxySetting;
            proxyLogin = loginSetting;
            proxyPassword = passwordSetting;
        }
    }

    /**
     * Reads the proxy settings again, and forgets the User-Agent lines, when a property was
     * set since they were read (records is propertyRecords()). SETTINGS_LOCK is held.
     */
    private static void readSettings(int records) {
        if (records == settingsRecords) {
            return;
        }
        String proxy = getProperty("com.sun.midp.io.http.proxy");
        if (proxy != null && proxy.length() == 0) {
            proxy = null;  // an empty setting is no proxy
        }
        String login = null;
        String password = null;
        if (proxy != null) {
            login = proxyCredential(0);
            if (login != null && login.length() == 0) {
                login = null;  // an empty login is none
            }
            password = proxyCredential(1);
        }
        proxySetting = proxy;
        loginSetting = login;
        passwordSetting = password;
        agentLines[0] = null;
        agentLines[1] = null;
        settingsRecords = records;
    }

    /**
     * "User-Agent: " and the default agent decorated with the "microedition.ua.prefix" and
     * "microedition.ua.postfix" properties, " UNTRUSTED/1.0" behind the agent for unsigned
     * suites, and the line's end, as bytes.
     */
    private static byte[] agentLine(boolean signed) {
        synchronized (SETTINGS_LOCK) {
            readSettings(propertyRecords());
            int which = signed ? 1 : 0;
            byte[] line = agentLines[which];
            if (line == null) {
                RequestHead head = new RequestHead();
                head.append(RequestPieces.USER_AGENT);
                head.append(text(System.getProperty("microedition.ua.prefix")));
                head.append(UserAgentBuilder.getUserAgent());
                if (!signed) {
                    head.append(RequestPieces.UNTRUSTED);
                }
                head.append(text(System.getProperty("microedition.ua.postfix")));
                head.append(RequestPieces.CRLF);
                line = new byte[head.count];
                System.arraycopy(head.bytes, 0, line, 0, head.count);
                agentLines[which] = line;
            }
            return line;
        }
    }

    static String getProperty(String key) {
        if (key.length() == 0) {
            throw new IllegalArgumentException("key can't be empty");
        }
        return System.getProperty(key);
    }

    /** Refreshes the proxy settings from the data connection; answers propertyRecords(). */
    private static native int updateProxy();

    /** How many properties were set in the process so far: none was set while it stands. */
    private static native int propertyRecords();

    /**
     * The proxy's login (0) or password (1) of "com.sun.midp.io.http.proxy.login" and
     * ".password", which System.getProperty does not show to suites; null when not set.
     */
    private static native String proxyCredential(int which);

    public void checkUrl(String rest, int mode) {
        checked = parse(rest, mode);
        checkedRest = rest;
        checkedMode = mode;
    }

    /** The URL; IllegalArgumentException when it names no host or the mode is not one of the three. */
    private ParsedUrl parse(String rest, int mode) {
        ParsedUrl parsed = new ParsedUrl(protocol, rest);
        if (parsed.host == null) {
            throw new IllegalArgumentException("missing host in URL");
        }
        if (mode != Connector.READ && mode != Connector.WRITE && mode != Connector.READ_WRITE) {
            throw new IllegalArgumentException("Illegal mode");
        }
        return parsed;
    }

    /**
     * Opens the connection (nothing is sent yet); IllegalArgumentException for a URL with a
     * blank or a control character, which would end the request line. Checked here, after
     * the permission question, which shows such a URL escaped.
     */
    public Connection openPrim(String rest, int mode, boolean timeouts) throws IOException {
        if (!RequestText.isPlainUrl(rest)) {
            throw new IllegalArgumentException("blank or control character in URL");
        }
        urlText = rest;
        this.timeouts = timeouts;
        url = rest == checkedRest && mode == checkedMode ? checked : parse(rest, mode);
        checked = null;
        checkedRest = null;
        if (url.port == -1) {
            url.port = defaultPort;
        }
        hostPort = url.host + ":" + url.port;
        responseCode = -1;
        inputStream = null;
        outputStream = null;
        opened = 1;
        return this;
    }

    protected void ensureOpen() throws IOException {
        if (opened == 0) {
            throw new IOException("Connection closed");
        }
    }

    /** The set-up guards: open, no request sent yet; false while an output stream is open. */
    private boolean inSetup() throws IOException {
        ensureOpen();
        if (transport != null) {
            throw new IOException("connection already open");
        }
        return outputStream == null;
    }

    // Set-up.

    public void setRequestMethod(String m) throws IOException {
        if (!inSetup()) {
            return;
        }
        if (!(HEAD.equals(m) || GET.equals(m) || POST.equals(m))) {
            throw new IOException("unsupported method: " + m);
        }
        method = m;
    }

    public void setRequestProperty(String key, String value) throws IOException {
        if (!inSetup()) {
            return;
        }
        if (!RequestText.isToken(key)) {
            throw new IllegalArgumentException("Request header name " + RequestText.shown(key)
                    + " is not a token");
        }
        if (!RequestText.isFieldValue(value)) {
            throw new IllegalArgumentException("Request header " + key
                    + ": the value holds a control character");
        }
        setRequestPropertyInternal(key, framingValue(key, value));
    }

    /**
     * The request's framing is the engine's: Transfer-Encoding may only ask for chunks (in any
     * case; the engine then frames the body and sends no Content-Length), and Connection may
     * not name a field the engine frames with, which a proxy would then drop. Content-Length
     * and Host take the engine's values whatever the MIDlet set. IllegalArgumentException
     * names the field.
     */
    private static String framingValue(String key, String value) {
        if (key.equalsIgnoreCase("Transfer-Encoding")) {
            if (!value.trim().equalsIgnoreCase("chunked")) {
                throw new IllegalArgumentException("Request header " + key
                        + ": only chunked, which the connection frames itself");
            }
            return "chunked";
        }
        if (key.equalsIgnoreCase("Connection") || key.equalsIgnoreCase("Proxy-Connection")) {
            int start = 0;
            while (start <= value.length()) {
                int comma = value.indexOf(',', start);
                int end = comma < 0 ? value.length() : comma;
                String option = value.substring(start, end).trim();
                if (option.equalsIgnoreCase("Content-Length")
                        || option.equalsIgnoreCase("Transfer-Encoding")
                        || option.equalsIgnoreCase("Host")) {
                    throw new IllegalArgumentException("Request header " + key + ": names "
                            + option + ", which the connection frames itself");
                }
                start = end + 1;
            }
        }
        return value;
    }

    protected void setRequestPropertyInternal(String key, String value) {
        if (key.equalsIgnoreCase("Transfer-Encoding") && value.equalsIgnoreCase("chunked")) {
            chunkedOut = 1;
        }
        putField(requestProperties, key, value);
    }

    public String getRequestProperty(String key) {
        return field(requestProperties, key);
    }

    /**
     * Makes c a request of the platform's own (an install's downloads, its status reports),
     * before it is sent: its User-Agent carries no mark of the suite that runs.
     */
    public static void markPlatformRequest(HttpConnection c) {
        if (c instanceof HttpConnectionBase) {
            ((HttpConnectionBase) c).platformRequest = 1;
        }
    }

    /** Sets the field: a name already there in any case takes the new value in its place. */
    protected static void putField(PropertyTable fields, String key, String value) {
        int i = fieldIndex(fields, key);
        if (i < 0) {
            fields.add(key, value);
        } else {
            fields.setValueAt(i, value);
        }
    }

    /** The value of the field of that name, compared without case, or null. */
    protected static String field(PropertyTable fields, String key) {
        int i = fieldIndex(fields, key);
        return i < 0 ? null : fields.valueAt(i);
    }

    private static int fieldIndex(PropertyTable fields, String key) {
        int n = fields.size();
        for (int i = 0; i < n; i++) {
            if (key.equalsIgnoreCase(fields.keyAt(i))) {
                return i;
            }
        }
        return -1;
    }

    // Streams.

    public InputStream openInputStream() throws IOException {
        ensureOpen();
        if (inputOpened != 0) {
            throw new IOException();
        }
        sendRequest(false, false);
        inputStream = new HttpInputStream(this);
        inputOpened = 1;
        return inputStream;
    }

    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(openInputStream());
    }

    public OutputStream openOutputStream() throws IOException {
        ensureOpen();
        if (outputOpened != 0) {
            throw new IOException();
        }
        outputBuffer = new byte[RequestPieces.OUTPUT_BUFFER_SIZE];
        outputStream = new HttpOutputStream(this);
        outputOpened = 1;
        return outputStream;
    }

    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(openOutputStream());
    }

    /** The positions off, len - 1 and off + len - 1 of b, which the streams check. */
    static void checkPositions(byte[] b, int off, int len) {
        if (b == null) {
            throw new NullPointerException();
        }
        int n = b.length;
        if (off < 0 || off >= n || len - 1 < 0 || len - 1 >= n || off + len - 1 < 0
                || off + len - 1 >= n) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    // Closing.

    public void close() throws IOException {
        if (opened != 0) {
            opened = 0;
            disconnectIfDone();
        }
    }

    void inputStreamClosed() throws IOException {
        inputStream = null;
        disconnectIfDone();
    }

    void outputStreamClosed() throws IOException {
        sendRequest(false, true);
        outputStream = null;
        disconnectIfDone();
    }

    private void disconnectIfDone() throws IOException {
        if (opened == 0 && inputStream == null && outputStream == null) {
            disconnect();
        }
    }

    // The response.

    /** Sends what is unsent and reads the response head. */
    private void finish() throws IOException {
        ensureOpen();
        sendRequest(false, true);
    }

    public int getResponseCode() throws IOException {
        finish();
        return responseCode;
    }

    public String getResponseMessage() throws IOException {
        finish();
        return responseMessage;
    }

    public String getHeaderField(String name) throws IOException {
        finish();
        return responseHeaders.get(name.toLowerCase());
    }

    public String getHeaderField(int n) throws IOException {
        finish();
        return responseHeaders.valueAt(n);
    }

    public String getHeaderFieldKey(int n) throws IOException {
        finish();
        return responseHeaders.keyAt(n);
    }

    public int getHeaderFieldInt(String name, int def) throws IOException {
        String value = getHeaderField(name);
        if (value == null) {
            return def;
        }
        try {
            return Integer.parseInt(value);
        } catch (NumberFormatException e) {
            return def;
        }
    }

    public long getHeaderFieldDate(String name, long def) throws IOException {
        String value = getHeaderField(name);
        try {
            return HttpDateParser.parse(value);
        } catch (IllegalArgumentException e) {
            return def;
        } catch (NullPointerException e) {
            return def;
        }
    }

    public long getExpiration() throws IOException {
        return getHeaderFieldDate("expires", 0);
    }

    public long getDate() throws IOException {
        return getHeaderFieldDate("date", 0);
    }

    public long getLastModified() throws IOException {
        return getHeaderFieldDate("last-modified", 0);
    }

    public String getType() {
        try {
            return getHeaderField("content-type");
        } catch (IOException e) {
            return null;
        }
    }

    public String getEncoding() {
        try {
            return getHeaderField("content-encoding");
        } catch (IOException e) {
            return null;
        }
    }

    public long getLength() {
        try {
            finish();
        } catch (IOException e) {
            // What was read stands.
        }
        return contentLength;
    }

    // The URL.

    public String getURL() {
        return protocol + ":" + urlText;
    }

    public String getProtocol() {
        return protocol;
    }

    public String getHost() {
        return url.host;
    }

    public String getFile() {
        return url.path;
    }

    public String getRef() {
        return url.fragment;
    }

    public String getQuery() {
        return url.query;
    }

    public int getPort() {
        return url.port;
    }

    public String getRequestMethod() {
        return method;
    }

    // The request engine.

    /**
     * Sends the head (opening the transport) when it has not gone yet and the buffered body,
     * in a chunk when chunkMode; with finish, ends the request and reads the response head.
     * Does nothing once the request is finished or while it runs.
     */
    protected void sendRequest(boolean chunkMode, boolean finish) throws IOException {
        if (busy != 0 || requestFinished != 0) {
            return;
        }
        busy = 1;
        try {
            if (chunkMode) {
                chunkedOut = 1;
            }
            if (transport == null) {
                openStreamConnection();
                RequestHead head = new RequestHead();
                requestLine(head);
                requestHeaders(head);
                transportOut.write(head.bytes, 0, head.count);
            }
            writeBufferedBody();
            if (finish) {
                finishRequest();
            }
        } finally {
            busy = 0;
        }
    }

    private void openStreamConnection() throws IOException {
        transport = connect();
        if (transportOut == null) {
            transportOut = ((StreamConnection) transport).openDataOutputStream();
            InputStream in = ((StreamConnection) transport).openInputStream();
            if (socketInput == null) {
                socketInput = in;
            }
            IdleWatch watch = timeouts ? new IdleWatch(socketInput, IdleWatch.limit()) : null;
            input = new TransportInput(in, watch);
            transportIn = new DataInputStream(input);
        }
    }

    /** Whether the connection was opened asking for time-outs. */
    protected boolean timeoutsRequested() {
        return timeouts;
    }

    /** The transport to the server, or to the proxy: openSocket's. */
    protected Connection connect() throws IOException {
        return openSocket();
    }

    /**
     * A socket to the server, or to the proxy, whose small writes go out at once (and, with
     * time-outs, end when they cannot go on for the limit). The server's host and port passed
     * the URL's checks when the connection was opened; the proxy setting is opened as a
     * socket URL, which checks it.
     */
    protected SocketConnection openSocket() throws IOException {
        SocketConnection socket = proxy != null
                ? (SocketConnection) Connections.openInternal("socket://" + proxy,
                        Connector.READ_WRITE, timeouts, true)
                : SocketConnectionImpl.openTo(url.host, url.port, timeouts);
        socket.setSocketOption(SocketConnection.DELAY, 0);
        return socket;
    }

    private void requestLine(RequestHead head) {
        head.append(method);
        head.append(' ');
        if (proxy != null && tunnelled == 0) {
            head.append(protocol);
            head.append("://");
            head.append(url.authority);
        }
        head.append(url.path != null ? url.path : "/");
        if (url.query != null) {
            head.append('?');
            head.append(url.query);
        }
        head.append(RequestPieces.HTTP_1_1);
    }

    /** Appends the header block, its empty line included. */
    private void requestHeaders(RequestHead head) {
        if (chunkedOut == 0 && getRequestProperty("Content-Length") == null) {
            setRequestPropertyInternal("Content-Length",
                    outputCount == 0 ? "0" : String.valueOf(outputCount));
        }
        setRequestPropertyInternal("Host", url.authority);
        // Set by the MIDlet: as it stands (behind it " UNTRUSTED/1.0" for unsigned suites);
        // else the decorated default, written last. The platform's own requests are unmarked.
        String agent = getRequestProperty("User-Agent");
        boolean signed = platformRequest != 0 || Scheduler.currentSuiteSignedFlag();
        if (chunkedOut != 0) {
            setRequestPropertyInternal("Transfer-Encoding", "chunked");
        }
        if (proxy != null && tunnelled == 0) {
            if (proxyLogin != null) {
                setRequestPropertyInternal("Proxy-Authorization", "Basic " + credentials());
            }
            setRequestPropertyInternal("Cache-Control", "no-cache");
            setRequestPropertyInternal("Pragma", "no-cache");
            setRequestPropertyInternal("Cache-Control", "no-store");
        }
        int n = requestProperties.size();
        for (int i = 0; i < n; i++) {
            String key = requestProperties.keyAt(i);
            if (key.equalsIgnoreCase("Content-Length")) {
                if (chunkedOut == 0) {
                    head.append(RequestPieces.CONTENT_LENGTH);
                    head.appendDecimal(outputOpened == 0 ? 0 : outputCount);
                    head.append(RequestPieces.CRLF);
                }
            } else if (key.equalsIgnoreCase("User-Agent")) {
                head.append(RequestPieces.USER_AGENT);
                head.append(agent);
                if (!signed) {
                    head.append(RequestPieces.UNTRUSTED);
                }
                head.append(RequestPieces.CRLF);
            } else {
                head.append(key);
                head.append(RequestPieces.COLON);
                head.append(requestProperties.valueAt(i));
                head.append(RequestPieces.CRLF);
            }
        }
        if (agent == null) {
            head.append(agentLine(signed));
        }
        head.append(RequestPieces.CRLF);
    }

    private static String text(String property) {
        return property == null ? "" : property;
    }

    /** Base64 of the proxy's login, with ":" and its password when it has one. */
    private String credentials() {
        String user = proxyPassword != null ? proxyLogin + ":" + proxyPassword : proxyLogin;
        return Base64.encode(user.getBytes());
    }

    /** Takes body bytes into the output buffer; a full buffer goes out as a chunk first. */
    int bufferRequestBody(byte[] b, int off, int len) throws IOException {
        if (requestFinished != 0) {
            throw new IllegalStateException("Write attempted after request finished");
        }
        if (outputCount == RequestPieces.OUTPUT_DATA_SIZE) {
            sendRequest(true, false);
        }
        int n = Math.min(len, RequestPieces.OUTPUT_DATA_SIZE - outputCount);
        System.arraycopy(b, off, outputBuffer, DATA_OFFSET + outputCount, n);
        outputCount += n;
        return n;
    }

    void flushRequestBody() throws IOException {
        if (outputCount > 0) {
            sendRequest(true, false);
        }
    }

    /** Writes the buffered body, framed as a chunk when the request is chunked. */
    private void writeBufferedBody() throws IOException {
        if (outputBuffer == null || outputCount == 0) {
            return;
        }
        if (chunkedOut != 0) {
            String size = Integer.toHexString(outputCount);
            int start = DATA_OFFSET - 2 - size.length();
            for (int i = 0; i < size.length(); i++) {
                outputBuffer[start + i] = (byte) size.charAt(i);
            }
            outputBuffer[DATA_OFFSET - 2] = '\r';
            outputBuffer[DATA_OFFSET - 1] = '\n';
            outputBuffer[DATA_OFFSET + outputCount] = '\r';
            outputBuffer[DATA_OFFSET + outputCount + 1] = '\n';
            transportOut.write(outputBuffer, start, size.length() + 4 + outputCount);
        } else {
            transportOut.write(outputBuffer, DATA_OFFSET, outputCount);
        }
        outputCount = 0;
    }

    private void finishRequest() throws IOException {
        requestFinished = 1;
        if (chunkedOut != 0) {
            transportOut.write("0\r\n\r\n".getBytes());
        }
        transportOut.flush();
        readResponseHead();
    }

    /**
     * The status line and headers of the final answer: interim (1xx) heads are skipped, their
     * headers kept. The whole head is bounded in bytes and lines, and with time-outs in time:
     * it must come within the limit, however the server spreads it.
     */
    private void readResponseHead() throws IOException {
        headBytes = 0;
        headerLines = 0;
        input.beginHead();
        try {
            do {
                readStatusLine();
                readHeaders();
            } while (responseCode < 200);
        } finally {
            input.endHead();
            headBytes = -1;
        }
    }

    /**
     * Reads one line of the response into input.line, CRs dropped, up to the LF; answers its
     * length, -1 at the end of the stream. Every byte counts against the line's limit, and
     * inside the head against the head's.
     */
    private int readLine() throws IOException {
        int room = headBytes >= 0 ? LONGEST_HEAD - headBytes : Integer.MAX_VALUE;
        try {
            return input.readLine(LONGEST_LINE, room);
        } finally {
            if (headBytes >= 0) {
                headBytes += input.lineBytes;
            }
        }
    }

    private static String cut(String text) {
        return text.length() > 10 ? text.substring(0, 10) : text;
    }

    /**
     * The usual status line, "HTTP<version> <three digits, the first not 0> <reason>", is
     * read in place; any other goes to statusLine as text.
     */
    private void readStatusLine() throws IOException {
        responseCode = -1;
        responseMessage = null;
        contentLength = -1;
        int n = readLine();
        if (n == 0) {
            n = readLine();
        }
        if (n < 0) {
            throw new IOException("response empty");
        }
        byte[] b = input.line;
        int blank = 0;
        while (blank < n && b[blank] != ' ') {
            blank++;
        }
        if (blank >= 4 && blank + 4 < n && b[0] == 'H' && b[1] == 'T' && b[2] == 'T'
                && b[3] == 'P' && b[blank + 1] >= '1' && b[blank + 1] <= '9'
                && b[blank + 2] >= '0' && b[blank + 2] <= '9' && b[blank + 3] >= '0'
                && b[blank + 3] <= '9' && b[blank + 4] == ' ') {
            responseCode = (b[blank + 1] - '0') * 100 + (b[blank + 2] - '0') * 10
                    + b[blank + 3] - '0';
            responseMessage = ResponseHeaders.latin1(b, blank + 5, n - blank - 5);
        } else {
            statusLine(ResponseHeaders.latin1(b, 0, n));
        }
    }

    /** The status line's code and message, or the reason why it is none. */
    private void statusLine(String line) throws IOException {
        int blank = line.indexOf(' ');
        if (blank < 0) {
            throw new MalformedResponseException("cannot find status code in response: "
                    + cut(line));
        }
        String version = line.substring(0, blank);
        if (!version.startsWith("HTTP")) {
            throw new MalformedResponseException(
                    "response does not start with HTTP it starts with: " + cut(version));
        }
        int second = line.indexOf(' ', blank + 1);
        if (second < 0) {
            throw new MalformedResponseException("cannot find reason phrase in response");
        }
        String digits = line.substring(blank + 1, second);
        int code;
        try {
            code = Integer.parseInt(digits);
        } catch (NumberFormatException e) {
            throw new MalformedResponseException("status code in response is not a number");
        }
        if (digits.length() != 3 || digits.charAt(0) < '1' || digits.charAt(0) > '9') {
            throw new MalformedResponseException("status code in response is not three digits: "
                    + cut(digits));
        }
        responseCode = code;
        responseMessage = line.substring(second + 1);
    }

    /**
     * The header lines up to the empty line (or the end of the stream), kept as bytes; only
     * Content-Length and Transfer-Encoding are looked at here.
     */
    private void readHeaders() throws IOException {
        inputCount = 0;
        inputPosition = 0;
        bodyRead = 0;
        chunkedIn = 0;
        endOfBody = 0;
        bodyExpected = -1;
        ResponseHeaders headers = responseHeaders;
        headers.beginHead();
        while (true) {
            int n = readLine();
            if (n <= 0) {
                break;
            }
            if (++headerLines > MOST_HEADER_LINES) {
                throw new MalformedResponseException("too many header lines in response");
            }
            byte[] b = input.line;
            if ((b[0] == ' ' || b[0] == '\t') && headers.canFold()) {
                headers.fold(b, n);
                continue;
            }
            headers.endFold();
            int colon = 0;
            while (colon < n && b[colon] != ':') {
                colon++;
            }
            if (colon == n) {
                throw new MalformedResponseException("malformed header field "
                        + ResponseHeaders.latin1(b, 0, n));
            }
            if (colon == 0) {
                throw new MalformedResponseException("malformed header field, no key "
                        + ResponseHeaders.latin1(b, 0, n));
            }
            int kind = ResponseHeaders.kindOf(b, colon);
            if (kind == ResponseHeaders.TRANSFER_ENCODING
                    && ResponseHeaders.valueIsChunked(b, colon, n)) {
                chunkedIn = 1;
            } else if (kind == ResponseHeaders.CONTENT_LENGTH) {
                int length = ResponseHeaders.length(b, colon, n);
                if (length >= 0) {
                    if (contentLength >= 0 && contentLength != length) {
                        throw new MalformedResponseException(
                                "conflicting Content-Length in response");
                    }
                    contentLength = length;
                }
            }
            headers.add(b, colon, n);
        }
        headers.endFold();
        if (responseCode < 200 || responseCode == 204 || responseCode == 304
                || method.equals(HEAD)) {
            // Answers that never have a body, whatever their head says (a chunked head
            // would otherwise wait for a chunk size that never comes).
            bodyExpected = 0;
        } else if (chunkedIn != 0) {
            bodyExpected = readChunkSize();
        } else {
            bodyExpected = contentLength;
        }
        if (bodyExpected == 0) {
            endOfBody = 1;
        }
    }

    private int readChunkSize() throws IOException {
        int n;
        try {
            n = readLine();
        } catch (IOException e) {
            n = -1;
        }
        if (n < 0) {
            throw new IOException("No Chunk Size");
        }
        byte[] b = input.line;
        int size = 0;
        int digits = 0;
        while (digits < n) {
            int d = Character.digit((char) (b[digits] & 0xff), 16);
            if (d < 0) {
                break;
            }
            if (size > 0x07ffffff) {
                throw new IOException("invalid chunk size number format");
            }
            size = size * 16 + d;
            digits++;
        }
        if (digits == 0) {
            throw new IOException("invalid chunk size number format");
        }
        return size;
    }

    private void readChunkTerminator() throws IOException {
        if (input.read() != '\r' || input.read() != '\n') {
            throw new IOException("bad chunk terminator");
        }
    }

    int readBody(byte[] b, int off, int len) throws IOException {
        if (endOfBody != 0) {
            return -1;
        }
        if (requestFinished == 0) {
            sendRequest(false, true);
        }
        if (bodyExpected >= 0) {
            return readKnownLength(b, off, len);
        }
        if (inputCount > 0) {
            return readFromBuffer(b, off, len);
        }
        int n;
        if (len >= inputBuffer.length) {
            n = input.read(b, off, len);
        } else {
            n = input.read(inputBuffer, 0, inputBuffer.length);
            if (n > 0) {
                inputCount = n;
                inputPosition = 0;
            }
        }
        if (n < 0) {
            endOfBody = 1;
            return -1;
        }
        bodyRead += n;
        return inputCount > 0 ? readFromBuffer(b, off, len) : n;
    }

    private int readFromBuffer(byte[] b, int off, int len) {
        int n = Math.min(len, inputCount);
        System.arraycopy(inputBuffer, inputPosition, b, off, n);
        inputPosition += n;
        inputCount -= n;
        return n;
    }

    private int readKnownLength(byte[] b, int off, int len) throws IOException {
        int n = 0;
        if (inputCount == 0) {
            if (bodyExpected == 0) {
                endOfBody = 1;
                return -1;
            }
            int remaining = bodyExpected - bodyRead;
            if (remaining > 0) {
                if (len >= remaining || len >= inputBuffer.length) {
                    n = input.read(b, off, Math.min(len, remaining));
                    if (n < 0) {
                        endOfBody = 1;
                        throw new IOException("unexpected end of stream");
                    }
                    bodyRead += n;
                } else {
                    int r = input.read(inputBuffer, 0, Math.min(remaining, inputBuffer.length));
                    if (r < 0) {
                        endOfBody = 1;
                        throw new IOException("unexpected end of stream");
                    }
                    bodyRead += r;
                    inputCount = r;
                    inputPosition = 0;
                }
            }
        }
        if (inputCount > 0) {
            n = readFromBuffer(b, off, len);
        }
        if (bodyExpected != 0 && bodyRead == bodyExpected) {
            bodyRead = 0;
            if (chunkedIn != 0) {
                readChunkTerminator();
                bodyExpected = readChunkSize();
            } else {
                bodyExpected = 0;
            }
        }
        return n;
    }

    int bodyAvailable() throws IOException {
        sendRequest(false, true);
        if (requestFinished == 0 || endOfBody != 0) {
            return 0;
        }
        int more = input.available();
        if (chunkedIn != 0) {
            more = Math.min(more, bodyExpected - bodyRead);
        }
        return inputCount + Math.max(more, 0);
    }

    /** Closes the transport once the connection and both streams are closed. */
    private void disconnect() throws IOException {
        if (transport == null) {
            return;
        }
        Connection t = transport;
        transport = null;
        closeTransport(t, transportIn, transportOut);
    }

    /** Closes the transport and its streams; the last failure is thrown after all were tried. */
    protected void closeTransport(Connection transport, DataInputStream in, DataOutputStream out)
            throws IOException {
        IOException failure = null;
        try {
            transport.close();
        } catch (IOException e) {
            failure = e;
        }
        try {
            if (out != null) {
                out.close();
            }
        } catch (IOException e) {
            failure = e;
        }
        try {
            if (in != null) {
                in.close();
            }
        } catch (IOException e) {
            failure = e;
        }
        if (failure != null) {
            throw failure;
        }
    }

    /**
     * The CONNECT exchange that opens a tunnel to hostPort through the proxy (for https):
     * IOException unless the proxy's status line says 200.
     */
    protected void openTunnel(DataOutputStream out, DataInputStream in) throws IOException {
        out.write(("CONNECT " + hostPort + " HTTP/1.1\r\n").getBytes());
        if (proxyLogin != null) {
            out.write(("Proxy-Authorization: Basic " + credentials() + "\r\n").getBytes());
            out.write("Cache-Control: no-cache\r\n".getBytes());
            out.write("Pragma: no-cache\r\n".getBytes());
            out.write("Cache-Control: no-store\r\n".getBytes());
        }
        for (int i = 0; i < tunnelProperties.size(); i++) {
            out.write((tunnelProperties.keyAt(i) + ": " + tunnelProperties.valueAt(i) + "\r\n")
                    .getBytes());
        }
        out.write("\r\n".getBytes());
        out.flush();
        StringBuffer reply = new StringBuffer();
        boolean afterLineFeed = false;
        int c;
        while ((c = in.read()) != -1) {
            if (reply.length() == LONGEST_LINE) {
                throw new IOException("Error initializing HTTP tunnel connection: reply too long");
            }
            reply.append((char) c);
            if (c == '\n') {
                if (afterLineFeed) {
                    break;
                }
                afterLineFeed = true;
            } else if (c != '\r') {
                afterLineFeed = false;
            }
        }
        String text = reply.length() == 0 ? "none" : reply.toString();
        if (!tunnelOpened(text)) {
            throw new IOException("Error initializing HTTP tunnel connection: \n" + text);
        }
    }

    /** Whether the proxy's reply begins with a status line whose code is 200. */
    private static boolean tunnelOpened(String reply) {
        if (!reply.startsWith("HTTP/")) {
            return false;
        }
        int code = reply.indexOf(' ') + 1;
        return code > 0 && reply.startsWith("200", code) && reply.length() > code + 3
            && " \r\n".indexOf(reply.charAt(code + 3)) >= 0
            && reply.substring(0, code).indexOf('\n') < 0;
    }
}
