#!/bin/sh
# A school's differences live in its row of the tenant table: no other source file names a school
# code (a capital letter and three or four digits in quotes), so adding a school is one row.
#   check-schools.sh SRC-DIR
cd "$1" || exit 2
found=$(find . -name '*.cpp' -o -name '*.h' | grep -v '^\./mainwindow/TenantTable\.cpp$' | sort |
  xargs sed -s -n 's#//.*##; /"[A-Z][0-9]\{3,4\}"/{=;p;F}' | paste - - - | awk -F'\t' '{print $3 ":" $1 ": " $2}')
if [ -n "$found" ]; then
  echo "FAIL: school codes outside mainwindow/TenantTable.cpp:"
  echo "$found"
  exit 1
fi
exit 0
