#!/usr/bin/env bash
# One report, two builds: r10ph of the Linux build and r10ph.exe of the Windows build (run under
# Wine) write the same reports of one demo database, and the Linux side compares them: the JSON
# dump, the CSV rows and the workbook's cells byte for byte, the PDF's text, document properties
# and how its fonts are embedded as poppler reads them, the messages on standard error (decoded from Windows-1252,
# CR LF read as LF). The Windows side reads its connection file in its code page, the Linux side
# in UTF-8, both with an accented password. It checks, too, that the Windows build's own demo
# database prints the same as the Linux build's.
#
# Usage: compare_builds.sh LINUX_R10PH WINDOWS_R10PH_EXE EMULATOR...
set -euo pipefail

LINUX="$1"
WINDOWS="$2"
shift 2
EMULATOR=("$@")
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

export R10_ROLE_PASSWORD=papel-das-duas-builds
export XDG_CONFIG_HOME="$WORK/config"
PASSWORD='inspeção-ç'
failures=0

fail() {
  echo "DIFFERENT: $1" >&2
  failures=$((failures + 1))
}

# The texts and messages as the Linux side reads them.
from_windows() { iconv -f WINDOWS-1252 -t UTF-8 | sed 's/\r$//'; }

"$LINUX" db demo "$WORK/host.db" --days 2 --animals-per-day 250 >/dev/null
printf '%s\n' "$PASSWORD" | "$LINUX" db user add "$WORK/host.db" --user INSPETOR --companies 1,2 >/dev/null
# The connection files hold a password: r10ph reads them only when they are the owner's alone.
umask 077
connection() {
  printf 'SERVER NAME=sqlite:%s\r\nUSER NAME=INSPETOR\r\nPASSWORD=%s\r\nDEFAULT COMPANY=1\r\n' "$1" "$PASSWORD"
}
connection "$WORK/host.db" >"$WORK/linux.conn"
connection "$WORK/host.db" | iconv -f UTF-8 -t WINDOWS-1252 >"$WORK/windows.conn"

FILTERS=(
  "--line 1 --date 07/12/2026"
  "--line 2 --date 07/12/2026 --situation conforme"
  "--line 1 --date 2026-12-08 --situation nao-conforme --chamber 101 --chamber 103"
  "--line 1 --date 08/12/2026 --qualification UE --lot 1 --lot 2"
  "--line 1 --date 09/12/2026"
)

report() { # BUILD NAME FILTER OUTPUT-OPTION FILE
  local build="$1" name="$2" filter="$3" option="$4" file="$5"
  # shellcheck disable=SC2086
  if [ "$build" = linux ]; then
    "$LINUX" report --connection "$WORK/linux.conn" $filter "$option" "$file" 2>"$WORK/$name.linux.err" >/dev/null
  else
    "${EMULATOR[@]}" "$WINDOWS" report --connection "$WORK/windows.conn" $filter "$option" "$file" \
      2>"$WORK/$name.windows.raw" >/dev/null
    from_windows <"$WORK/$name.windows.raw" >"$WORK/$name.windows.err"
  fi
}

index=0
for filter in "${FILTERS[@]}"; do
  index=$((index + 1))
  for build in linux windows; do
    report $build "json$index" "$filter" --json "$WORK/$index.$build.json"
    report $build "pdf$index" "$filter" --pdf "$WORK/$index.$build.pdf"
    report $build "csv$index" "$filter" --csv "$WORK/$index.$build.csv"
  done
  cmp -s "$WORK/$index.linux.json" "$WORK/$index.windows.json" || fail "JSON of [$filter]"
  cmp -s "$WORK/$index.linux.csv" "$WORK/$index.windows.csv" || fail "CSV of [$filter]"
  for output in json pdf csv; do
    cmp -s "$WORK/$output$index.linux.err" "$WORK/$output$index.windows.err" ||
      fail "messages of the $output of [$filter]: $(diff "$WORK/$output$index.linux.err" "$WORK/$output$index.windows.err" | head -3)"
  done
  for build in linux windows; do
    pdftotext -layout "$WORK/$index.$build.pdf" "$WORK/$index.$build.txt"
    # The properties but the moments each file was written.
    pdfinfo "$WORK/$index.$build.pdf" | grep -v -E '^(CreationDate|ModDate|File size):' >"$WORK/$index.$build.info"
    pdfinfo -meta "$WORK/$index.$build.pdf" | grep -v -E 'Date>|CreateDate|ModifyDate|MetadataDate|DocumentID|InstanceID' \
      >"$WORK/$index.$build.xmp"
    # How each font is embedded; its name is the system's (Arial on Windows, Liberation Sans, its
    # metric twin, on Linux).
    pdffonts "$WORK/$index.$build.pdf" | awk 'NR > 2 { print $(NF-6), $(NF-5), $(NF-4), $(NF-3), $(NF-2) }' \
      >"$WORK/$index.$build.fonts"
  done
  for part in txt info xmp fonts; do
    cmp -s "$WORK/$index.linux.$part" "$WORK/$index.windows.$part" ||
      fail "PDF $part of [$filter]: $(diff "$WORK/$index.linux.$part" "$WORK/$index.windows.$part" | head -4)"
  done
done

# The workbook: its sheet and its strings (its properties hold the moment it was written).
filter="${FILTERS[2]}"
for build in linux windows; do
  report $build xlsx "$filter" --xlsx "$WORK/$build.xlsx"
  for member in xl/worksheets/sheet1.xml xl/sharedStrings.xml xl/styles.xml; do
    unzip -p "$WORK/$build.xlsx" "$member" >>"$WORK/$build.cells"
  done
done
cmp -s "$WORK/linux.cells" "$WORK/windows.cells" || fail "XLSX cells of [$filter]"

# The Windows build's own demo database prints as the Linux build's.
"${EMULATOR[@]}" "$WINDOWS" db demo "$WORK/windows.db" --days 2 --animals-per-day 250 >/dev/null 2>&1
printf '%s\n' "$PASSWORD" | iconv -f UTF-8 -t WINDOWS-1252 |
  "${EMULATOR[@]}" "$WINDOWS" db user add "$WORK/windows.db" --user INSPETOR --companies 1,2 >/dev/null 2>&1
connection "$WORK/windows.db" | iconv -f UTF-8 -t WINDOWS-1252 >"$WORK/windows-db.conn"
"${EMULATOR[@]}" "$WINDOWS" report --connection "$WORK/windows-db.conn" ${FILTERS[0]} --json "$WORK/windows-db.json" \
  >/dev/null 2>&1
cmp -s "$WORK/1.linux.json" "$WORK/windows-db.json" || fail "JSON of the Windows build's demo database"

if ((failures)); then
  echo "$failures outputs differ between the builds" >&2
  exit 1
fi
echo "The Linux and Windows builds wrote the same ${#FILTERS[@]} reports (JSON, CSV, PDF, XLSX, messages)"
