#!/bin/sh
# check_build_id.sh IMAGEBUILDER EXECUTABLE LISTING
# The build identifier is a function of the linked executable alone: finishing two copies of
# it again gives both the identifier already written, which is not 0.
set -eu
builder=$1 executable=$2 listing=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$executable" "$dir/a"
cp "$executable" "$dir/b"
a=$("$builder" --finish "$dir/a" "$listing" "$dir/a.lst")
b=$("$builder" --finish "$dir/b" "$listing" "$dir/b.lst")
[ "$a" = "$b" ] || { echo "copies differ: $a / $b"; exit 1; }
cmp -s "$executable" "$dir/a" || { echo "finishing again changed the executable"; exit 1; }
[ "$a" != "build identifier 00000000" ] || { echo "no identifier"; exit 1; }
echo "$a"
