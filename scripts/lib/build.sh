# The build that scripts/play and scripts/gallery run before they start: the Release tree in
# build/, configured when it is missing, only the named targets, with the step count on the
# terminal as it goes and the log's place named. Sourced, not run.

# build_targets NAME LOG JOBS TARGET...: non-zero, with the log's tail shown, when it fails.
build_targets() {
  local name=$1 log=$2 jobs=$3
  shift 3
  mkdir -p build
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release >build/configure.log 2>&1 \
      || { cat build/configure.log; return 1; }
  fi
  echo "$name: building (only what changed, $jobs jobs; log: $log)"
  NINJA_STATUS='[%f/%t] ' cmake --build build -j "$jobs" --target "$@" >"$log" 2>&1 &
  local pid=$! step="" shown="" said=0
  while kill -0 "$pid" 2>/dev/null; do
    step=$(grep -oE '^\[[0-9]+/[0-9]+\]' "$log" 2>/dev/null | tail -n 1 | tr -d '[]')
    if [ -n "$step" ] && [ "$step" != "$shown" ]; then
      if [ -t 1 ]; then
        printf '\r%s: step %s' "$name" "$step"
        shown=$step
      elif [ $((SECONDS - said)) -ge 10 ]; then
        # Not a terminal (a log, CI): a line every ten seconds at most.
        echo "$name: step $step"
        shown=$step said=$SECONDS
      fi
    fi
    sleep 1
  done
  wait "$pid"
  local rc=$?
  if [ -t 1 ] && [ -n "$shown" ]; then
    step=$(grep -oE '^\[[0-9]+/[0-9]+\]' "$log" | tail -n 1 | tr -d '[]')
    printf '\r%s: step %s\n' "$name" "$step"
  fi
  if [ "$rc" -ne 0 ]; then
    tail -40 "$log"
    echo "$name: the build failed; its whole log is $log" >&2
    return 1
  fi
}
