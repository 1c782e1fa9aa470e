#!/usr/bin/env bash
# scripts/run on a copy of the tree whose build and program are stand-ins:
# the no-display refusal, and the SCIEZKA.INI it writes once and then keeps.
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    fail=1
  fi
}

tree="$tmp/tree"
mkdir -p "$tree/scripts" "$tree/build/bin" "$tmp/home"
cp "$here/scripts/run" "$tree/scripts/run"
cat > "$tree/scripts/build" <<'STUB'
echo "build ${ZELVARO_BUILD_TARGETS:-everything}" >> "$(dirname "$0")/../calls"
STUB
cat > "$tree/build/bin/admin" <<'STUB'
#!/usr/bin/env bash
echo "admin in $PWD: $*"
STUB
chmod +x "$tree/build/bin/admin"
ini="$tree/build/bin/SCIEZKA.INI"

# No display: one line naming the way out, a failure, nothing built.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$tmp/home" \
  bash "$tree/scripts/run" 2>&1)"
check "no display: status" 1 "$?"
check "no display: one line" 1 "$(printf '%s\n' "$out" | wc -l)"
case "$out" in *"xvfb-run"*"scripts/run"*) ;; *) check "no display: the way out" "xvfb-run" "$out" ;; esac
check "no display: nothing built" "" "$(cat "$tree/calls" 2>/dev/null)"
check "no display: no SCIEZKA.INI" "" "$(ls "$ini" 2>/dev/null)"

# First start: SCIEZKA.INI names a data root outside the tree.
out="$(env -u XDG_DATA_HOME -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:1 HOME="$tmp/home" \
  bash "$tree/scripts/run" NOCLEAR 2>&1)"
check "first start: status" 0 "$?"
check "first start: only the programs built" "build programs" "$(cat "$tree/calls")"
check "first start: SCIEZKA.INI" "[SCIEZKA]=$tmp/home/.local/share/zelvaro" "$(cat "$ini")"
check "first start: the data root exists" "yes" "$([ -d "$tmp/home/.local/share/zelvaro" ] && echo yes)"
check "first start: output" \
  "Data root: $tmp/home/.local/share/zelvaro (data in $tmp/home/.local/share/zelvaro/DANE; set in $tree/build/bin/SCIEZKA.INI)
admin in $tree/build/bin: NOCLEAR" "$out"

# Later starts keep the file, whatever the environment says now.
out="$(env -u WAYLAND_DISPLAY DISPLAY=:1 XDG_DATA_HOME="$tmp/elsewhere" HOME="$tmp/home" \
  bash "$tree/scripts/run" 2>&1)"
check "second start: status" 0 "$?"
check "second start: SCIEZKA.INI kept" "[SCIEZKA]=$tmp/home/.local/share/zelvaro" "$(cat "$ini")"
check "second start: nothing made elsewhere" "" "$(ls "$tmp/elsewhere" 2>/dev/null)"
case "$out" in "Data root: $tmp/home/.local/share/zelvaro "*) ;; *) check "second start: root" "" "$out" ;; esac

# A file of the user's own: kept byte for byte, its root reported.
printf '\xef\xbb\xbf# moje dane\r\n[SCIEZKA]= /srv/dane rcp\\ \r\n' > "$ini"
before="$(od -An -tx1 "$ini")"
out="$(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-0 HOME="$tmp/home" \
  bash "$tree/scripts/run" 2>&1)"
check "own file: status" 0 "$?"
check "own file: kept" "$before" "$(od -An -tx1 "$ini")"
case "$out" in "Data root: /srv/dane rcp "*) ;; *) check "own file: root" "Data root: /srv/dane rcp" "$out" ;; esac

# A file without the line: the program folder is the root.
printf '[sciezka]=/x\n' > "$ini"
out="$(env DISPLAY=:1 HOME="$tmp/home" bash "$tree/scripts/run" 2>&1)"
case "$out" in "Data root: $tree/build/bin "*) ;; *) check "no line: root" "Data root: $tree/build/bin" "$out" ;; esac

exit "$fail"
