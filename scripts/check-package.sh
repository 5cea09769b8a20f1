#!/usr/bin/env bash
# Builds the Debian package from a finished build folder and checks it as a user gets it: the
# package's fields and dependencies (resolved by apt against this system, simulated), installed
# with dpkg into a scratch root with its own package database (the system is not touched, and
# no root rights are needed), the installed varsolo-cli run on the installed samples, the
# installed window copying its samples at first start, the desktop entry and the AppStream file
# validated, the icons and the manual page checked.
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/varsolo-package.XXXXXX")
window_pid=""
cleanup() {
  [[ -n "$window_pid" ]] && kill "$window_pid" 2>/dev/null && wait "$window_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-package: $*" >&2; exit 1; }
step() { echo "== $*"; }
for tool in "${CPACK:-cpack}:cmake" dpkg-deb:dpkg apt-get:apt desktop-file-validate:desktop-file-utils \
            appstreamcli:appstream groff:groff-base; do
  command -v "${tool%%:*}" >/dev/null ||
    fail "${tool%%:*} is not installed (Debian ${tool##*:}; scripts/install-deps.sh)"
done
export LC_ALL=C

step "cpack -G DEB"
"${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/varsolo_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "expected $deb; cpack made: $(ls "$work/out")"
echo "built $(basename "$deb")"

step "package fields"
dpkg-deb --field "$deb" | tee "$work/control"
field() { sed -n "s/^$1: //p" "$work/control"; }
[[ "$(field Package)" == varsolo && "$(field Version)" == "$version" ]] || fail "name or version"
[[ "$(field Section)" == math ]] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" == *@* ]] || fail "Maintainer is '$(field Maintainer)'"
[[ -n "$(field Description)" ]] || fail "no Description"
# The shared libraries come from dpkg-shlibdeps, the SQLite driver of the help by hand.
for dep in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6help6 libqt6dbus6 zlib1g libgif7 \
           libqt6sql6-sqlite; do
  deps=",$(field Depends | tr -d ' '),"
  [[ "$deps" == *",$dep,"* || "$deps" == *",$dep("* ]] || fail "Depends lacks $dep"
done

step "apt resolves the dependencies (simulated)"
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get cannot install the package"; }
grep -E '^(Inst|Conf) ' "$work/apt.log" || true
grep -q '^Inst varsolo ' "$work/apt.log" || { cat "$work/apt.log"; fail "apt would not install it"; }

step "dpkg --install into a scratch root"
root="$work/root"
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" "$root/var/log"
touch "$admin/status" "$admin/available"
# The scratch root holds no other package: its dependencies are this system's (checked above).
dpkg --root="$root" --log="$root/var/log/dpkg.log" --force-depends --force-not-root \
  --force-script-chrootless \
  --install "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --install failed"; }
dpkg --root="$root" --status varsolo | grep -qx 'Status: install ok installed' ||
  fail "varsolo is not installed in the scratch root"
usr="$root/usr"
for f in bin/varsolo bin/varsolo-cli bin/varsolo-platform-standin libexec/varsolo/varsolo-chart \
         share/varsolo/Help/help.qch \
         share/varsolo/Help/help.qhc share/applications/org.varsolo.Varsolo.desktop \
         share/metainfo/org.varsolo.Varsolo.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.varsolo.Varsolo.svg \
         share/man/man1/varsolo-cli.1.gz; do
  [[ -s "$usr/$f" ]] || fail "not installed: /usr/$f"
done
for f in bin/varsolo bin/varsolo-cli bin/varsolo-platform-standin libexec/varsolo/varsolo-chart; do
  [[ -x "$usr/$f" ]] || fail "not executable: /usr/$f"
done
diff -r "$src/samples" "$usr/share/varsolo/Positions" || fail "installed samples differ"

step "icons"
for size in 16 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/org.varsolo.Varsolo.png"
  [[ -f "$png" ]] || fail "no ${size}x${size} icon"
  # PNG signature, then the IHDR chunk's width and height as 32-bit big-endian numbers.
  read -r -a b < <(od -An -tu1 -w24 -N24 "$png")
  [[ "${b[*]:1:3}" == "80 78 71" ]] || fail "$png is not a PNG"
  w=$(( (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19] ))
  h=$(( (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23] ))
  [[ "$w" == "$size" && "$h" == "$size" ]] || fail "${size}x${size} icon is ${w}x${h}"
done
echo "16 to 256 pixels present and of their size"

step "the installed varsolo-cli on the installed samples"
cli="$usr/bin/varsolo-cli"
"$cli" --help >"$work/help.txt"
for command in run chart positions estimate convert platform import; do
  grep -q "^  varsolo-cli $command" "$work/help.txt" || fail "installed --help lacks $command"
done
# The sample setting files name their positions files relative to the source tree: run them
# from the installed folder with the file pointed at the installed copy, and compare with the
# build's program on the source tree (same seed, same numbers; the first line is the run's time).
runs=(
  "static-coin-flip.ini"
  "trend-follower.ini --set DataSource_TextFile_Filename=@/trend-follower.txt"
  "mean-reversion-costs.ini --set DataSource_TextFile_Filename=@/mean-reversion.txt"
)
for r in "${runs[@]}"; do
  read -r -a installed_args <<<"${r//@/.}"
  read -r -a built_args <<<"${r//@/samples}"
  (cd "$usr/share/varsolo/Positions" && "$cli" run "${installed_args[@]}") >"$work/installed.txt" ||
    fail "installed varsolo-cli run $r failed"
  (cd "$src" && "$build/varsolo-cli" run "samples/${built_args[0]}" "${built_args[@]:1}") \
    >"$work/built.txt" || fail "built varsolo-cli run $r failed"
  grep -q '^Stopped at minimum capital: ' "$work/installed.txt" || fail "no summary for $r"
  diff <(tail -n +2 "$work/installed.txt") <(tail -n +2 "$work/built.txt") ||
    fail "installed and built runs of $r differ"
  echo "run ${installed_args[0]}: $(grep '^Stopped' "$work/installed.txt")"
done
"$cli" convert "$usr/share/varsolo/Positions/trend-system-compressed.perf" "$work/converted.txt" ||
  fail "installed convert failed"
[[ $(grep -c . "$work/converted.txt") == 240 ]] || fail "convert gave $(wc -l <"$work/converted.txt") lines"
# The chart is drawn by the installed libexec/varsolo/varsolo-chart, which varsolo-cli runs; the
# other commands need none of the window's libraries.
"$cli" chart "$usr/share/varsolo/Positions/static-coin-flip.ini" --chart Equity \
  --out "$work/equity.png" >/dev/null || fail "installed chart failed"
[[ "$(od -An -c -j1 -N3 "$work/equity.png" | tr -d ' ')" == PNG ]] || fail "chart is not a PNG"
ldd "$cli" >"$work/cli-ldd.txt"
! grep -E 'libQt6(Gui|Widgets|PrintSupport|Help)|QCustomPlot' "$work/cli-ldd.txt" ||
  fail "the installed varsolo-cli links the window's libraries"
echo "convert: 240 positions; chart: $(basename "$work/equity.png") written;" \
  "varsolo-cli links $(grep -c '=>' "$work/cli-ldd.txt") libraries, none of the window's"

step "the installed window finds its samples in /usr/share/varsolo"
home="$work/home"
mkdir -p "$home"
copy="$home/Documents/Ardenvale/Varsolo/Positions"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
  XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=offscreen "$usr/bin/varsolo" \
  >"$work/window.log" 2>&1 &
window_pid=$!
# The copy is made at start-up, before the window shows; wait for it as long as a busy machine
# may need, then end the window.
for _ in $(seq 1 120); do
  diff -rq "$src/samples" "$copy" >/dev/null 2>&1 && break
  kill -0 "$window_pid" 2>/dev/null || { cat "$work/window.log"; fail "the window ended"; }
  sleep 0.5
done
kill "$window_pid" && wait "$window_pid" 2>/dev/null || true
window_pid=""
diff -r "$src/samples" "$copy" || fail "the window did not copy the installed samples"
echo "copied to ~/Documents/Ardenvale/Varsolo/Positions"

step "desktop-file-validate"
desktop="$usr/share/applications/org.varsolo.Varsolo.desktop"
desktop-file-validate "$desktop" >"$work/dfv.log" 2>&1 || { cat "$work/dfv.log"; fail "invalid"; }
[[ ! -s "$work/dfv.log" ]] || { cat "$work/dfv.log"; fail "desktop-file-validate complained"; }
echo "no errors, warnings or hints"

step "appstreamcli validate"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/org.varsolo.Varsolo.metainfo.xml" ||
  fail "metainfo invalid"
appstreamcli validate-tree --no-net "$usr" || fail "installed tree invalid"

step "manual page"
zcat "$usr/share/man/man1/varsolo-cli.1.gz" >"$work/varsolo-cli.1"
groff -man -ww -z "$work/varsolo-cli.1" 2>"$work/groff.log"
[[ ! -s "$work/groff.log" ]] || { cat "$work/groff.log"; fail "groff warns on the manual page"; }
grep -q "^\.TH VARSOLO-CLI 1 .*\"Varsolo $version\"" "$work/varsolo-cli.1" ||
  fail "manual page lacks the version $version"
echo "renders without warnings"
echo "check-package: all checks passed"
