package com.vorx.rms;

/** The base of the engines behind record stores. */
public abstract class RecordStoreBackend {
}
