# The demo's client build and its servers, shared by scripts/demo and scripts/e2e (source it).
# The salt and the two movie-token keys are the demo's: the client build and the servers must agree.
demo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
demo_salt=50417362
demo_key1=1618
demo_key2=1414

# demo_build BUILD_DIR SCHOOL_PORT MEDIA_PORT [CMAKE_ARGS... --] TARGET...
# Configures BUILD_DIR as a client whose school server and media host are 127.0.0.1 at the two
# ports, with the demo's salt and keys and the VLC help page's address on loopback, and builds the
# targets.
demo_build() {
  local build=$1 school_port=$2 media_port=$3
  shift 3
  local extra=()
  if [[ " $* " == *" -- "* ]]; then
    while [ "$1" != "--" ]; do extra+=("$1"); shift; done
    shift
  fi
  cmake -S "$demo_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DSCHOOL_SERVER_HOST="127.0.0.1:$school_port" -DMEDIA_HOST="127.0.0.1:$media_port" \
    -DPASSWORD_SALT="$demo_salt" -DMOVIE_TOKEN_KEY1="$demo_key1" -DMOVIE_TOKEN_KEY2="$demo_key2" \
    -DVLC_INSTALL_HELP_URL="https://127.0.0.1:9/vlc-help" "${extra[@]}" >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target "$@"
}

# demo_start_servers SERVER_BINARY SCHOOL_PORT MEDIA_PORT LOG OUT
# Starts the demo servers in the background (port 0: any free port), their output in OUT and their
# request log in LOG, and waits until they are ready. Sets demo_server_pid, demo_school_port and
# demo_media_port. Prints why and answers 1 when they did not start.
demo_start_servers() {
  local binary=$1 school_port=$2 media_port=$3 log=$4 out=$5
  "$binary" --school-port "$school_port" --media-port "$media_port" \
    --salt "$demo_salt" --key1 "$demo_key1" --key2 "$demo_key2" --log "$log" >"$out" 2>&1 &
  demo_server_pid=$!
  local _
  for _ in $(seq 100); do
    grep -qx ready "$out" 2>/dev/null && break
    if ! kill -0 "$demo_server_pid" 2>/dev/null; then
      cat "$out" >&2
      echo "The demo servers did not start (is port $school_port or $media_port in use?)." >&2
      return 1
    fi
    sleep 0.1
  done
  if ! grep -qx ready "$out"; then
    cat "$out" >&2
    echo "The demo servers did not start in time." >&2
    demo_stop_servers
    return 1
  fi
  demo_school_port=$(sed -n 's|^school server: http://127.0.0.1:\([0-9]*\)/$|\1|p' "$out")
  demo_media_port=$(sed -n 's|^media host: *http://127.0.0.1:\([0-9]*\)/$|\1|p' "$out")
}

# Stops the servers that demo_start_servers started.
demo_stop_servers() {
  if [ -n "${demo_server_pid:-}" ]; then
    kill "$demo_server_pid" 2>/dev/null && wait "$demo_server_pid" 2>/dev/null || true
    demo_server_pid=
  fi
}
