#!/usr/bin/env bash
# Packs a test MIDlet suite as a device gets it: a JAR made by OpenJDK's jar with the suite's
# manifest, its class files and any resources, and a JAD with the manifest's attributes, the
# JAR's name and its size.
#
#   pack_midlet.sh <class dir> <manifest> <jar> <jad> [<resource dir>]
set -euo pipefail
classes=$1 manifest=$2 jar=$3 jad=$4 resources=${5:-}
rm -f "$jar" "$jad"
if [ -n "$resources" ]; then
  jar cfm "$jar" "$manifest" -C "$classes" . -C "$resources" .
else
  jar cfm "$jar" "$manifest" -C "$classes" .
fi
{
  grep -v '^Manifest-Version:' "$manifest" | grep -v '^[[:space:]]*$'
  echo "MIDlet-Jar-URL: $(basename "$jar")"
  echo "MIDlet-Jar-Size: $(stat -c %s "$jar")"
} >"$jad"
