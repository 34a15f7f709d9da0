#!/bin/sh
# The folders of the sources include one another without a cycle of any length: the layers call
# downwards only.
#   check-folders.sh SRC-DIR
cd "$1" || exit 2
# One line "FOLDER INCLUDED-FOLDER FILE" for each folder that includes another.
edges=$(for a in */; do
  a=${a%/}
  for b in */; do
    b=${b%/}
    [ "$a" = "$b" ] && continue
    file=$(grep -l "^#include \"$b/" "$a"/* 2>/dev/null | head -1)
    [ -n "$file" ] && echo "$a $b $file"
  done
done)
# tsort orders the folders and names those of every cycle it meets on standard error.
loops=$(echo "$edges" | cut -d' ' -f1,2 | tsort 2>&1 >/dev/null)
if [ -n "$loops" ]; then
  echo "FAIL: the folders include one another in a cycle"
  echo "$loops"
  echo "$edges" | sed 's/^\([^ ]*\) \([^ ]*\) \(.*\)/  \1 includes \2 (\3)/'
  exit 1
fi
exit 0
