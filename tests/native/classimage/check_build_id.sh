#!/bin/sh
# check_build_id.sh IMAGEBUILDER EXECUTABLE LISTING
# The build identifier is a function of the linked executable alone: finishing two copies of
# it again gives both the identifier already written, which is not 0; a copy with one byte
# of its loaded code changed (as any change to the compiler or the class image linked into
# it changes some) gets another identifier, so a compiled-code store it did not write is
# refused without anyone bumping a number.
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

# Little-endian words of the ELF file: word FILE OFFSET BYTES.
word() { od -An -tu"$3" -j "$2" -N "$3" "$1" | tr -d ' '; }
phoff=$(word "$executable" 28 4) phentsize=$(word "$executable" 42 2) phnum=$(word "$executable" 44 2)
i=0 at=
while [ "$i" -lt "$phnum" ]; do
  ph=$((phoff + i * phentsize))
  if [ "$(word "$executable" "$ph" 4)" = 1 ] && [ "$(word "$executable" $((ph + 16)) 4)" -gt 0 ]; then
    at=$(($(word "$executable" $((ph + 4)) 4) + $(word "$executable" $((ph + 16)) 4) / 2))
    break
  fi
  i=$((i + 1))
done
[ -n "$at" ] || { echo "no loaded segment"; exit 1; }
old=$(word "$executable" "$at" 1)
printf "$(printf '\\%03o' $(((old + 1) % 256)))" | dd of="$dir/b" bs=1 seek="$at" conv=notrunc 2>/dev/null
c=$("$builder" --finish "$dir/b" "$listing" "$dir/b.lst")
[ "$c" != "$a" ] || { echo "a changed code byte at $at kept the identifier $a"; exit 1; }
echo "$a"
