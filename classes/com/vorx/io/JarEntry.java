package com.vorx.io;

/** One record of a JAR's central directory. */
public class JarEntry {
    /** The entry name: the directory's well-formed UTF-8, decoded. */
    public String name;
    /** Uncompressed size. */
    public int size;
    /** Offset of the entry's local header in the archive. */
    public int headerOffset;
    /** Set by the suite compiler when the entry was a class file it loaded. */
    public boolean classTaken;
    /** Compression method: 0 stored, 8 deflated. */
    public int method;
    /** CRC-32 from the central directory. */
    public int crc;
    /** Size of the entry's data in the archive. */
    public int compressedSize;
    /** Offset of the entry's local header in the load-optimised copy, set while writing it. */
    public int newHeaderOffset;
    /** The entry is written uncompressed into the load-optimised copy. */
    public boolean storeInCopy;
}
