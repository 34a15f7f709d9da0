#!/bin/sh
# No two folders of the sources include each other: the layers call downwards only.
#   check-folders.sh SRC-DIR
cd "$1" || exit 2
status=0
for a in */; do
  a=${a%/}
  for b in */; do
    b=${b%/}
    [ "$a" \< "$b" ] || continue
    ab=$(grep -l "^#include \"$b/" "$a"/* 2>/dev/null | head -1)
    ba=$(grep -l "^#include \"$a/" "$b"/* 2>/dev/null | head -1)
    if [ -n "$ab" ] && [ -n "$ba" ]; then
      echo "FAIL: $a and $b include each other ($ab, $ba)"
      status=1
    fi
  done
done
exit $status
