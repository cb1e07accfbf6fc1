#!/usr/bin/env bash
# Checks a Debian package of Zarvex the way Debian and the desktops will read it: lintian
# with no error and no warning, the desktop entry, the AppStream metadata and the manual
# pages; then unpacks it and runs the companions from the unpacked tree. Given the Python
# module's package too, checks it the same way and imports the module from it.
#   tests/package/check-package.sh zarvex_<version>_amd64.deb [python3-zarvex_<version>_amd64.deb]
set -uo pipefail

deb=${1:?usage: check-package.sh PACKAGE.deb [PYTHON-PACKAGE.deb]}
python_deb=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/problems.sh"
root=$scratch  # the packages unpacked

# --- the control fields ----------------------------------------------------------------------
version=$(dpkg-deb -f "$deb" Version)
[[ "$(basename "$deb")" == "zarvex_${version}_amd64.deb" ]] ||
  problem "the package's name $(basename "$deb") is not zarvex_${version}_amd64.deb"
# The control fields filled, Depends naming the packages given (dpkg-shlibdeps' libraries, not
# a list kept by hand), ffmpeg recommended; then lintian: no error, no warning, and no
# override without its reason.
check_control() {
  local package=$1 field library depends lintian_out
  shift
  for field in Section Priority Maintainer Description Depends; do
    [[ -n "$(dpkg-deb -f "$package" "$field")" ]] ||
      problem "$(basename "$package"): the control field $field is empty"
  done
  depends=$(dpkg-deb -f "$package" Depends)
  for library in "$@"; do
    [[ "$depends" == *"$library"* ]] || problem "$(basename "$package"): Depends lacks $library: $depends"
  done
  [[ "$(dpkg-deb -f "$package" Recommends)" == *ffmpeg* ]] ||
    problem "$(basename "$package"): ffmpeg is not recommended"
  lintian_out=$(lintian --fail-on error,warning --display-level '>=warning' "$package" 2>&1) ||
    problem "$(basename "$package"): lintian: $(grep -v 'running with root privileges' <<<"$lintian_out")"
}
check_control "$deb" libc6 libqt6widgets6 libqt6charts6 libegl1 libglu1-mesa

# --- the files, unpacked as dpkg would install them --------------------------------------------
dpkg-deb -x "$deb" "$root"
for file in usr/bin/zarvex usr/bin/zarvex-swarm usr/bin/zarvex-render \
    usr/share/applications/zarvex.desktop usr/share/doc/zarvex/copyright \
    usr/share/icons/hicolor/16x16/apps/zarvex.png usr/share/icons/hicolor/32x32/apps/zarvex.png \
    usr/share/icons/hicolor/48x48/apps/zarvex.png usr/share/icons/hicolor/scalable/apps/zarvex.svg; do
  [[ -f "$root/$file" ]] || problem "the package lacks /$file"
done

desktop-file-validate "$root/usr/share/applications/zarvex.desktop" ||
  problem "desktop-file-validate found faults in the desktop entry"
# Opening a file from a file manager passes it to the program.
"$(dirname "$0")/check-desktop-entry.sh" "$root/usr/share/applications/zarvex.desktop" ||
  problem "the desktop entry does not pass the file it opens to the program"

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
if [[ ${#metainfo[@]} -ne 1 || ! -f "${metainfo[0]}" ]]; then
  problem "the package holds no AppStream metainfo file"
else
  appstreamcli validate --no-net --explain "${metainfo[0]}" ||
    problem "appstreamcli found faults in $(basename "${metainfo[0]}")"
  grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "${metainfo[0]}" ||
    problem "the metainfo has no release $version with its date"
fi

# Each page renders, under its own name, and says what it is about.
for page in zarvex zarvex-swarm zarvex-render; do
  file="$root/usr/share/man/man1/$page.1.gz"
  if [[ ! -f "$file" ]]; then
    problem "the package lacks the manual page $page(1)"
    continue
  fi
  text=$(MANWIDTH=80 man -l "$file" 2>&1) || problem "man -l $page.1.gz failed: $text"
  [[ "$text" == *NAME*"$page"* && "$text" == *SYNOPSIS* ]] ||
    problem "the manual page $page(1) has no NAME or SYNOPSIS: ${text:0:200}"
done
# The companions' pages come from their help: every option the help names is on the page.
for tool in zarvex-swarm zarvex-render; do
  [[ -f "$root/usr/share/man/man1/$tool.1.gz" ]] || continue
  page=$(MANWIDTH=200 man -l "$root/usr/share/man/man1/$tool.1.gz" 2>/dev/null)
  for option in $("$root/usr/bin/$tool" --help | grep -o -- '^  --[a-z-]*'); do
    [[ "$page" == *"$option"* ]] || problem "$tool(1) does not mention $option"
  done
done

# --- the unpacked companions run ---------------------------------------------------------------
for tool in zarvex-swarm zarvex-render; do
  [[ "$("$root/usr/bin/$tool" --version)" == "$tool $version" ]] ||
    problem "$tool --version does not say $version"
done
if ! env -u DISPLAY "$root/usr/bin/zarvex-render" "$root/still.png" --at 1:50 --size 320x240 --quiet; then
  problem "the unpacked zarvex-render could not make a still"
elif [[ "$(head -c 8 "$root/still.png" | od -An -tx1 | tr -d ' ')" != "89504e470d0a1a0a" ]]; then
  problem "the unpacked zarvex-render's still is no PNG"
fi
trace=$("$root/usr/bin/zarvex-swarm" --format summary --iterations 3) ||
  problem "the unpacked zarvex-swarm could not run"
[[ $(printf '%s\n' "$trace" | wc -l) -eq 3 && "$trace" == "1 "* ]] ||
  problem "the unpacked zarvex-swarm's trace is not three summary lines: $trace"

# The program itself starts from the unpacked tree and keeps running, on a virtual display,
# with settings of its own.
"$here/../../scripts/xvfb" bash -c '
  QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$2" "$1" &
  pid=$!
  sleep 4
  kill -0 "$pid" 2>/dev/null || exit 1
  kill "$pid"
  wait "$pid" 2>/dev/null
  exit 0' run "$root/usr/bin/zarvex" "$root/config" ||
  problem "the unpacked zarvex did not keep running on a virtual display"

# --- the Python module's package ---------------------------------------------------------------
if [[ -n "$python_deb" ]]; then
  [[ "$(basename "$python_deb")" == "python3-zarvex_${version}_amd64.deb" ]] ||
    problem "the Python package's name $(basename "$python_deb") is not python3-zarvex_${version}_amd64.deb"
  check_control "$python_deb" python3-numpy libc6 libegl1 libqt6gui6
  [[ "$(dpkg-deb -f "$python_deb" Recommends)" == *python3-distributed*python3-pandas* ]] ||
    problem "python3-zarvex does not recommend python3-distributed and python3-pandas, which studies need"
  python_root="$root/python"
  dpkg-deb -x "$python_deb" "$python_root"
  [[ -f "$python_root/usr/share/doc/python3-zarvex/copyright" ]] ||
    problem "python3-zarvex lacks its copyright file"
  for typed in __init__.pyi py.typed _version.py; do
    [[ -f "$python_root/usr/lib/python3/dist-packages/zarvex/$typed" ]] ||
      problem "python3-zarvex lacks zarvex/$typed (the module's type stubs and version)"
  done
  said=$(cd / && env -u DISPLAY PYTHONPATH="$python_root/usr/lib/python3/dist-packages" \
         PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c 'import zarvex; print(zarvex.Swarm()); print(zarvex.Swarm(5, 2).frame(size=(64, 48)).shape)' 2>&1)
  [[ "$said" == "<zarvex.Swarm of 200 particles"*"(48, 64, 3)" ]] ||
    problem "the unpacked module did not import, make a swarm and draw a frame: $said"
fi

problems_report "$deb${python_deb:+ and $python_deb}"
echo "check-package: $deb passes lintian, desktop-file-validate, appstreamcli and man, and runs${python_deb:+; $python_deb passes lintian and its module imports and draws}"
