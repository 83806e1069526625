#!/bin/sh
# vn4820-cli with Chinese folder names for --workdir, --sample-dir and
# --results: every command works and its files land in the folders named, with
# no folder of a garbled name beside them. Run as
#   chinese_folders.sh CLI [EMULATOR...]
# where EMULATOR (for example wine) runs a cross-built CLI.
set -eu
cli="$1"
shift
emulator="$*"  # word-split on purpose: a command and its options
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir 测试站

fail() {
  echo "chinese_folders: $*" >&2
  exit 1
}

cli_run() {  # expected exit code, then the CLI's arguments
  expected="$1"
  shift
  status=0
  $emulator "$cli" "$@" >out.txt 2>err.txt || status=$?
  if [ "$status" -ne "$expected" ]; then
    cat out.txt err.txt >&2
    fail "exit $status, expected $expected: $*"
  fi
}

cli_run 0 --workdir 测试站 config default 测试站/配置.txt
[ -f 测试站/配置.txt ] || fail "config default did not write 测试站/配置.txt"

cli_run 0 --simulate --workdir 测试站 --sample-dir 样品 sample capture
sample="$(ls 样品/*.ini 2>/dev/null | head -n 1)"
[ -n "$sample" ] || fail "sample capture wrote no sample into 样品"
grep -q "样品" out.txt || fail "sample capture did not name the sample it wrote: $(cat out.txt)"

cli_run 0 --workdir 测试站 --sample-dir 样品 sample limits "$sample" --deviation pct:10:10
for f in SampleRawDataLow.ini SampleRawDataHigh.ini; do
  [ -f "测试站/Config/$f" ] || fail "sample limits did not write 测试站/Config/$f"
done

cli_run 0 --simulate --workdir 测试站 --results 记录 --station 一号站 test
# The record store, or the day files of a build without it.
[ -f 记录/records.sqlite ] || ls 记录/results-*.jsonl >/dev/null 2>&1 || fail "test wrote no record into 记录"
cli_run 0 report 记录 --csv 记录/导出.csv
grep -q "一号站" 记录/导出.csv || fail "the record does not name the station 一号站"

cli_run 0 report 记录
[ -f 记录/report.html ] || fail "report did not write 记录/report.html"

extra="$(ls -A | grep -v -x -e 测试站 -e 样品 -e 记录 -e out.txt -e err.txt || true)"
[ -z "$extra" ] || fail "unexpected entries beside the named folders: $extra"
echo "chinese_folders: every command worked in 测试站, 样品 and 记录"
