#!/usr/bin/env bash
# InstallAndStart.sh <build folder> <prefix> <bin dir> <data dir> <module dir> <share dir>
# Installs the build into a DESTDIR under a temporary folder, checks the installed layout, then
# starts the installed program twice (once with only HOME, once with XDG_DATA_HOME) on the
# offscreen platform until its main window has painted, when it closes itself. It must have
# found its glyphs, written Options.INI into the user's folder, and written nothing into the
# installed tree.
set -euo pipefail
build=$1 prefix=$2 bindir=$3 datadir=$4 moduledir=$5 sharedir=$6

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" >/dev/null
root="$work/root$prefix"
for f in "$bindir/lumivex" "$datadir/Bmps/TOpenBtn.bmp" "$datadir/Bmps/Splash.bmp" "$datadir/Help/Index.htm" \
         "$datadir/StartTip.Txt" "$datadir/a.jpg" "$moduledir/liblumivex_net.so" "$moduledir/liblumivex_sql.so" \
         "$moduledir/liblumivex_print.so" "$moduledir/liblumivex_join.so" "$moduledir/liblumivex_mail.so" \
         "$moduledir/liblumivex_secrets.so" \
         "$moduledir/lumivex-mail-reader" "$sharedir/applications/lumivex.desktop" \
         "$sharedir/icons/hicolor/48x48/apps/lumivex.png"; do
  [ -e "$root/$f" ] || fail "not installed: $f"
done
# The mail reader lies where the program looks for it (the module folder) and finds the mail
# module beside it: started without its arguments it refuses them (2), where a library it cannot
# find would stop it before (127).
reader_exit=0
"$root/$moduledir/lumivex-mail-reader" </dev/null >/dev/null 2>&1 || reader_exit=$?
[ "$reader_exit" = 2 ] || fail "the installed mail reader does not start (exit $reader_exit)"
desktop="$root/$sharedir/applications/lumivex.desktop"
# The entry names the program by the full path it has once installed (the prefix, not the staging
# folder), so that it starts wherever PATH leads.
for line in "Name=Lumivex" "Icon=lumivex" "TryExec=$prefix/$bindir/lumivex" "Exec=$prefix/$bindir/lumivex %F"; do
  grep -Fqx "$line" "$desktop" || fail "the desktop entry lacks $line"
done
for type in image/jpeg image/png video/mpeg audio/mpeg text/plain; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry lacks the MIME type $type"
done
# PDF files are handed to the desktop's viewer: claiming them would have them handed back.
grep -q "^MimeType=.*application/pdf;" "$desktop" && fail "the desktop entry claims PDF files"
ls "$root/$bindir" | grep -qvx lumivex && fail "more than the program in $bindir"

# The installed tree is read-only, as in a system folder; its listing must not change.
chmod -R a-w "$root"
listing() { (cd "$root" && find . -printf '%p %y %s %T@\n' | sort); }
before=$(listing)

# A runtime folder of its own: a program of another test (or the tester's) with the same user
# folder is never the one found running.
mkdir -m 700 "$work/run"
start() {  # start <home> [XDG_DATA_HOME]
  local out
  out=$(env -u LUMIVEX_HOME -u XDG_DATA_HOME HOME="$1" ${2:+XDG_DATA_HOME="$2"} XDG_RUNTIME_DIR="$work/run" \
        QT_QPA_PLATFORM=offscreen \
        LUMIVEX_BENCH_FIRST_PAINT=1 ASAN_OPTIONS=detect_leaks=0 timeout 120 "$root/$bindir/lumivex") ||
    fail "the installed program failed to start and close"
  echo "$out" | grep -q "glyphs found" || fail "the installed program did not find its glyphs: $out"
}

mkdir "$work/home"
start "$work/home"
[ -f "$work/home/.local/share/lumivex/Options.INI" ] || fail "no Options.INI in ~/.local/share/lumivex"
[ -d "$work/home/.local/share/lumivex/Temp" ] || fail "no Temp in ~/.local/share/lumivex"
[ -z "$(ls -A "$work/home/.local/share/lumivex/Temp")" ] || fail "Temp not cleaned at close"
[ -e "$work/home/.local/share/lumivex/Help" ] && fail "a Help folder in the user's folder"

mkdir "$work/home2" "$work/data"
start "$work/home2" "$work/data"
[ -f "$work/data/lumivex/Options.INI" ] || fail "no Options.INI in \$XDG_DATA_HOME/lumivex"
[ -e "$work/home2/.local" ] && fail "wrote under HOME although XDG_DATA_HOME was set"

[ "$before" = "$(listing)" ] || fail "the program wrote into the installed tree"

# Installed under another prefix given at install (with a space, which the Exec line quotes), off
# PATH: the desktop launches the program through the entry.
other="$work/other prefix"
cmake --install "$build" --prefix "$other" >/dev/null
entry="$other/$sharedir/applications/lumivex.desktop"
grep -Fqx "TryExec=$other/$bindir/lumivex" "$entry" || fail "the entry installed to $other names another program"
grep -Fqx "Exec=\"$other/$bindir/lumivex\" %F" "$entry" || fail "the entry's Exec line does not quote $other"
mkdir "$work/home3"
env -u LUMIVEX_HOME -u XDG_DATA_HOME HOME="$work/home3" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen \
    LUMIVEX_BENCH_FIRST_PAINT=1 ASAN_OPTIONS=detect_leaks=0 PATH=/usr/bin:/bin gio launch "$entry" >/dev/null 2>&1 ||
  fail "gio launch refuses the entry installed to $other"
# gio launch does not wait: the program has run once it has written its options, and has ended
# once it holds its user folder's lock no more (it writes there until then).
for _ in $(seq 600); do
  [ -f "$work/home3/.local/share/lumivex/Options.INI" ] && break
  sleep 0.2
done
[ -f "$work/home3/.local/share/lumivex/Options.INI" ] || fail "the entry installed to $other did not start the program"
for _ in $(seq 600); do
  flock -n "$work/home3/.local/share/lumivex/Lumivex.lock" true && break
  sleep 0.2
done
flock -n "$work/home3/.local/share/lumivex/Lumivex.lock" true || fail "the program the entry started did not end"
echo "installed program started from $root"
