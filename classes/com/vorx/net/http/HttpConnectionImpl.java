package com.vorx.net.http;

/** The handler of "http" URLs: the connection and request engine of HttpConnectionBase over a socket. */
public class HttpConnectionImpl extends HttpConnectionBase {
    public HttpConnectionImpl() {
    }
}
