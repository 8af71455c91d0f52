#!/bin/sh
# scripts/run-java over a class folder that holds resources beside its classes (the run
# suite's classes with its resources copied in): the folder is packed whole, so the program
# reads its resources (Class.getResourceAsStream) as it does from the suite's own JAR, and
# ends with 0.
#
#   run_java_test.sh WORK RUN_JAVA BUILD_FOLDER CLASS_FOLDER RESOURCE_FOLDER
set -u
work=$1 run_java=$2 build=$3 classes=$4 resources=$5
rm -rf "$work"
mkdir -p "$work/program" "$work/home"
cp -R "$classes/." "$work/program/"
# The suite's JARs leave run/Gone.class out; so does this folder.
rm -f "$work/program/run/Gone.class"
cp -R "$resources/." "$work/program/"
status=0
BREVANIC_BUILD=$build BREVANIC_HOME=$work/home "$run_java" "$work/program" run.Main first \
  >"$work/output" 2>&1 || status=$?
failed=0
for line in "[JAVA]words: Resources travel with the suite." "[JAVA]lines 7987 7987 374393" \
    "[JAVA]empty 0" "[JAVA]/run/words.txt 33 bytes"; do
  if ! grep -qxF "$line" "$work/output"; then
    echo "FAIL: no line \"$line\""
    failed=1
  fi
done
if [ "$status" -ne 0 ]; then
  echo "FAIL: status $status"
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  cat "$work/output"
  exit 1
fi
echo PASS
