#!/usr/bin/env bash
# Checks of what the desktop and the package manager see of the programs.
# Usage:
#   check.sh entries DESKTOP-FILE...      desktop-file-validate accepts each, silently
#   check.sh metainfo METAINFO-FILE       appstreamcli accepts it (without the network)
#   check.sh links SPRACHE ZELVORA        the setup tool links no browser engine, the viewer does
#   check.sh deb DEB VERSION APP-ID PAGE  the package's name, metadata, files and lintian
set -euo pipefail

fail() { echo "$*" >&2; exit 1; }

entries() {
  for entry in "$@"; do
    [ -f "$entry" ] || fail "no desktop entry $entry"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry: $out"
    [ -z "$out" ] || fail "desktop-file-validate warns about $entry: $out"
    grep -q '^Icon=' "$entry" || fail "$entry names no icon"
    grep -q '^Comment\[de\]=' "$entry" || fail "$entry has no German comment"
    echo "accepted: $entry"
  done
}

metainfo() {
  appstreamcli validate --no-net "$1" || fail "appstreamcli rejects $1"
}

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }

links() {
  local sprache=$1 zelvora=$2
  needed "$sprache" | grep -q '^libQt6Widgets' || fail "readelf lists no libraries of $sprache"
  if needed "$sprache" | grep -E 'WebEngine|PrintSupport|Pdf|Network|Qml|Quick'; then
    fail "$sprache links the libraries above"
  fi
  needed "$zelvora" | grep -q '^libQt6WebEngineCore' || fail "$zelvora does not link the browser engine"
  echo "$sprache links: $(needed "$sprache" | tr '\n' ' ')"
}

field() { dpkg-deb --field "$deb" "$1"; }

deb() {
  deb=$1
  local version=$2 id=$3 page=$4 arch
  arch=$(dpkg --print-architecture)
  [ "$(basename "$deb")" = "zelvora_${version}_${arch}.deb" ] || fail "package file is named $(basename "$deb")"
  dpkg-deb --info "$deb"
  [ "$(field Package)" = zelvora ] || fail "package name $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "package version $(field Version)"
  [ "$(field Architecture)" = "$arch" ] || fail "package architecture $(field Architecture)"
  for name in Maintainer Section Description Homepage; do
    [ -n "$(field $name)" ] || fail "the package has no $name"
  done
  # dpkg-shlibdeps found the libraries the programs link; the translations the
  # programs load come too.
  for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqt6webenginecore6 \
             libqt6webenginewidgets6 libqt6printsupport6 qt6-translations-l10n; do
    field Depends | tr ',' '\n' | grep -q "^ *$lib\( \|$\)" || fail "Depends lacks $lib: $(field Depends)"
  done

  dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | sort >"$tmp/files"
  for file in /usr/bin/zelvora /usr/bin/sprache \
              /usr/share/zelvora/Styles/Wolken/wolken.bmp /usr/share/zelvora/Styles/Untergang/untergang.bmp \
              "$page" \
              "/usr/share/applications/$id.desktop" "/usr/share/applications/$id.Sprache.desktop" \
              "/usr/share/metainfo/$id.metainfo.xml" \
              "/usr/share/icons/hicolor/scalable/apps/$id.svg" \
              /usr/share/doc/zelvora/copyright /usr/share/doc/zelvora/changelog.gz; do
    grep -qxF "$file" "$tmp/files" || fail "the package lacks $file"
  done
  for size in 16 22 24 32 48 64 128 256; do
    grep -qxF "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" "$tmp/files" \
      || fail "the package lacks the icon of ${size} x ${size}"
  done
  if grep -v '^/usr' "$tmp/files" | grep -v '^$'; then
    fail "the package holds files outside /usr (above)"
  fi

  # The paths compiled in and written into the entries are the installed ones.
  dpkg-deb -x "$deb" "$tmp/root"
  grep -qxF "Exec=/usr/bin/zelvora" "$tmp/root/usr/share/applications/$id.desktop" || fail "the viewer's Exec"
  grep -qxF "Path=/usr/share/zelvora" "$tmp/root/usr/share/applications/$id.desktop" || fail "the viewer's Path"
  grep -qxF "Exec=/usr/bin/sprache" "$tmp/root/usr/share/applications/$id.Sprache.desktop" || fail "the setup tool's Exec"
  # Qt's string literals are UTF-16.
  strings -a -el "$tmp/root/usr/bin/zelvora" | grep -qxF "$page" || fail "the viewer looks for its abbreviations page elsewhere than $page"
  entries "$tmp/root/usr/share/applications/"*.desktop
  metainfo "$tmp/root/usr/share/metainfo/$id.metainfo.xml"

  lintian --fail-on error "$deb" || fail "lintian reports errors"
  echo "package $deb checked"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
what=$1
shift
"$what" "$@"
