#!/bin/sh
# check_listing.sh OBJDUMP EXECUTABLE LISTING
# Every method of the listing is a symbol objdump -d shows at the listed start address, and the
# listed ranges ascend without overlapping.
set -eu
objdump=$1 executable=$2 listing=$3
symbols=$(mktemp)
trap 'rm -f "$symbols"' EXIT
"$objdump" -d "$executable" | grep -E '^[0-9a-f]+ <ci_m_' > "$symbols"
[ -s "$listing" ] || { echo "empty listing $listing"; exit 1; }
previous=0
count=0
while read -r start end symbol name; do
  grep -q "^0*$start <$symbol>:" "$symbols" || { echo "$symbol not at $start ($name)"; exit 1; }
  [ $((0x$start)) -ge $previous ] || { echo "$symbol overlaps the method before it"; exit 1; }
  [ $((0x$end)) -gt $((0x$start)) ] || { echo "$symbol has an empty range"; exit 1; }
  previous=$((0x$end))
  count=$((count + 1))
done < "$listing"
echo "$count methods at their listed addresses"
