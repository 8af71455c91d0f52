#!/bin/bash
# Runs the pure-Java algorithms of the platform classes on the host JDK: copies of the
# wrapper classes and of StringBuffer under the package "hostcopy" (StringBuffer's two
# kernel services replaced by hooks that record the strings it hands out and check every
# array shortening), driven against the JDK's own classes by WrapperDiff and BufferSharing.
# usage: run.sh <source root> <work dir>
set -euo pipefail
root=$1 work=$2
rm -rf "$work" && mkdir -p "$work/src/hostcopy" "$work/classes"
# The package constructor String(chars, offset, count, true) that shares its array becomes
# the JDK's copying one.
for class in Integer Long Short Byte Character Boolean; do
  sed -e 's/^package java\.lang;/package hostcopy;/' \
      -e 's/new String(\([^()]*\), true)/new String(\1)/' \
    "$root/classes/java/lang/$class.java" >"$work/src/hostcopy/$class.java"
done
# StringBuffer.toString shares its array through String internals the JDK's String lacks: the
# copy hands out JDK strings and tells Sharing which array and count each string uses.
sed -e 's/^package java\.lang;/package hostcopy;/' \
    -e 's/^        return new String(value, n);$/        Sharing.handedOut(value, n);\n        return new String(value, 0, n);/' \
    -e 's/^        return new String(chars, n);$/        Sharing.handedOut(chars, n);\n        return new String(chars, 0, n);/' \
    -e 's/^    private static native void shrinkArray(char\[\] array, int length);$/    private static void shrinkArray(char[] array, int length) { Sharing.shrunk(array, length); }/' \
    "$root/classes/java/lang/StringBuffer.java" >"$work/src/hostcopy/StringBuffer.java"
[ "$(grep -c 'Sharing.handedOut' "$work/src/hostcopy/StringBuffer.java")" = 2 ]
grep -q 'Sharing.shrunk' "$work/src/hostcopy/StringBuffer.java"
cp "$(dirname "$0")"/*.java "$work/src/hostcopy/"
# javac on the JVM's quick compiler alone: half its CPU time for a run this short.
javac -J-XX:TieredStopAtLevel=1 -nowarn -encoding UTF-8 -d "$work/classes" "$work/src/hostcopy"/*.java
java -cp "$work/classes" hostcopy.WrapperDiff
java -cp "$work/classes" hostcopy.BufferSharing
