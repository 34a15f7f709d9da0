#!/bin/sh
# The layers as the loader sees them: the client maps neither libcurl nor Qt Multimedia at its
# start (it loads the modules that need them when first used), and the service tests load no
# widget or GUI library.
#   check-layers.sh CLIENT SERVICE-TEST...
status=0
client=$1
shift
if ldd "$client" | grep -E 'libcurl|libQt6Multimedia'; then
  echo "FAIL: $client loads the transport or the players at its start"
  status=1
fi
for t in "$@"; do
  if ldd "$t" | grep -E 'libQt6Widgets|libQt6Gui'; then
    echo "FAIL: $t loads a user-interface library"
    status=1
  fi
done
exit $status
