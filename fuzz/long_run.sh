#!/usr/bin/env bash
# A long fuzzing run, outside CI: each fuzzer for RUNS executions (ten million
# unless told) from the checked-in corpus; prints executions per second, and
# merges every input that reaches new coverage into fuzz/corpus/<target>.
#   bash fuzz/long_run.sh build-fuzz [RUNS]
# A crash stops that fuzzer; its input is left as build-fuzz/crash-<target>-*.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 <fuzz build folder> [runs]}" && pwd)
runs=${2:-10000000}
status=0
for target in dib wave high_score replay net_message; do
  work="$build/long-$target"
  rm -rf "$work" && mkdir -p "$work"
  log="$build/long-$target.log"
  start=$(date +%s)
  ASAN_OPTIONS=detect_leaks=1 "$build/fuzz_$target" -runs="$runs" -print_final_stats=1 \
    -artifact_prefix="$build/crash-$target-" "$work" "$here/corpus/$target" >"$log" 2>&1 || {
    echo "$target: stopped with a finding, see $log" >&2
    status=1
  }
  seconds=$(($(date +%s) - start))
  execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
  before=$(ls "$here/corpus/$target" | wc -l)
  "$build/fuzz_$target" -merge=1 "$here/corpus/$target" "$work" >"$build/merge-$target.log" 2>&1
  after=$(ls "$here/corpus/$target" | wc -l)
  echo "$target: ${execs:-?} executions in $seconds s, ${rate:-?} per second; corpus $before -> $after"
done
exit $status
