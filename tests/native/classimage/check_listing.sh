#!/bin/sh
# check_listing.sh OBJDUMP EXECUTABLE LISTING
# Every method of the listing is a symbol objdump -d shows at the listed start address, and the
# listed ranges ascend without overlapping. One awk pass over both: a loop of a process per
# method takes minutes under qemu's neighbours on a busy machine.
set -eu
objdump=$1 executable=$2 listing=$3
symbols=$(mktemp)
trap 'rm -f "$symbols"' EXIT
"$objdump" -d "$executable" | grep -E '^[0-9a-f]+ <ci_m_' > "$symbols"
[ -s "$listing" ] || { echo "empty listing $listing"; exit 1; }
awk '
  function value(hex,    i, n) {
    n = 0
    for (i = 1; i <= length(hex); i++) n = n * 16 + index("0123456789abcdef", substr(hex, i, 1)) - 1
    return n
  }
  FNR == NR { label = $2; gsub(/^<|>:$/, "", label); at[label, value($1)] = 1; next }
  !(($3, value($1)) in at) { print $3 " not at " $1 " (" $4 ")"; bad = 1; exit }
  value($1) < previous { print $3 " overlaps the method before it"; bad = 1; exit }
  value($2) <= value($1) { print $3 " has an empty range"; bad = 1; exit }
  { previous = value($2); count++ }
  END { if (bad) exit 1; print count " methods at their listed addresses" }
' "$symbols" "$listing"
