#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from this build folder, unpacked into a
# scratch root with dpkg -x, and looked at the way Debian's own tools look at packages.
#
#   package_checks.sh CHECK BUILD_DIR SCRATCH_DIR VERSION
#
# CHECK "build" makes SCRATCH_DIR/out/*.deb and SCRATCH_DIR/root; every other check reads them.
set -euo pipefail
check=$1
build_dir=$2
scratch=$3
version=$4
root=$scratch/root

fail() {
  echo "package_checks: $*" >&2
  exit 1
}

the_package() {
  local debs=("$scratch"/out/lumodesk_"$version"_*.deb)
  [[ -f ${debs[0]} ]] || fail "no package in $scratch/out (the check \"build\" makes it)"
  echo "${debs[0]}"
}

case $check in
  build)
    rm -rf "$scratch"
    mkdir -p "$scratch/out"
    (cd "$build_dir" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 || {
      cat "$scratch/cpack.log" >&2
      fail "cpack -G DEB failed"
    }
    deb=$(the_package)
    dpkg -x "$deb" "$root"
    echo "built $deb"
    ;;

  contents)
    expect=(
      usr/libexec/lumodesk/lumodesk usr/libexec/lumodesk/lumodesk-cli usr/libexec/lumodesk/lumo8-sim
      usr/libexec/lumodesk/libPortLink.so
      usr/share/lumodesk/manual/index.html usr/share/lumodesk/manual/manual.css
      usr/share/lumodesk/manual/library-window.png usr/share/lumodesk/manual/song-preview.png
      usr/share/lumodesk/manual/library-window@2x.png usr/share/lumodesk/manual/song-preview@2x.png
      usr/share/lumodesk/manual/ja/index.html
      usr/share/lumodesk/demo.BLK usr/share/lintian/overrides/lumodesk
      usr/share/man/man1/lumodesk.1.gz usr/share/man/man1/lumodesk-cli.1.gz usr/share/man/man1/lumo8-sim.1.gz
      usr/share/man/ja/man1/lumodesk.1.gz usr/share/man/ja/man1/lumodesk-cli.1.gz usr/share/man/ja/man1/lumo8-sim.1.gz
      usr/share/bash-completion/completions/lumodesk-cli
      usr/share/applications/lumodesk.desktop usr/share/mime/packages/lumodesk.xml
      usr/share/metainfo/org.lumodesk.lumodesk.metainfo.xml
      usr/share/icons/hicolor/scalable/apps/lumodesk.svg
      usr/share/doc/lumodesk/copyright usr/share/doc/lumodesk/changelog.gz
    )
    for size in 16 22 24 32 48 64 128 256; do expect+=("usr/share/icons/hicolor/${size}x$size/apps/lumodesk.png"); done
    for file in "${expect[@]}"; do [[ -f $root/$file ]] || fail "missing /$file"; done
    for program in lumodesk lumodesk-cli lumo8-sim; do
      [[ $(readlink "$root/usr/bin/$program") == "../libexec/lumodesk/$program" ]] ||
        fail "/usr/bin/$program is not a link to the program's folder"
    done
    # Nothing of the build tree's own: no port library on the search path, no tests, no tools.
    unexpected=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort |
      grep -v -x -F -f <(printf '%s\n' "${expect[@]}" usr/bin/lumodesk usr/bin/lumodesk-cli usr/bin/lumo8-sim) || true)
    [[ -z $unexpected ]] || fail "files nobody asked for: $unexpected"
    # The program finds the manual two folders above its own.
    [[ -f $root/usr/libexec/lumodesk/../../share/lumodesk/manual/index.html ]] || fail "manual not beside the program"
    # The Japanese pages show the English folder's pictures and style: each one they name is there.
    while read -r shared; do
      [[ -f $root/usr/share/lumodesk/manual/ja/$shared ]] || fail "the Japanese manual names $shared, which is not installed"
    done < <(grep -o -E '(src|href)="[^"#:]+"' "$root/usr/share/lumodesk/manual/ja/index.html" | sed -E 's/^[a-z]+="(.*)"$/\1/')
    # Every icon file is the size its folder says.
    for size in 16 22 24 32 48 64 128 256; do
      png=$root/usr/share/icons/hicolor/${size}x$size/apps/lumodesk.png
      read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
      [[ $width == "$size" && $height == "$size" ]] || fail "$png is ${width}x$height"
    done
    echo "contents as expected"
    ;;

  dependencies)
    depends=$(dpkg-deb -f "$(the_package)" Depends)
    for library in libqt6widgets6 libqt6gui6 libqt6core6 librtmidi6 libasound2 libc6 libstdc++6; do
      grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
    done
    # A font that draws Japanese, so the window and the Japanese manual are not boxes.
    grep -q "\bfonts-noto-cjk\b" <<<"$depends" || fail "Depends lacks a Japanese font: $depends"
    echo "Depends: $depends"
    ;;

  versions)
    for program in lumodesk lumodesk-cli lumo8-sim; do
      out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version) ||
        fail "$program --version failed"
      [[ $out == "$program $version" ]] || fail "$program --version printed \"$out\""
      echo "$out"
    done
    ;;

  starts)
    # The installed window starts offscreen through its link, binding libPortLink.so from its
    # own folder (without it the program ends at once, with no window and no "ready").
    run=$scratch/run
    rm -rf "$run"
    mkdir -p "$run/sockets" "$run/runtime"
    chmod 700 "$run/runtime"
    LUMODESK_SETTINGS=$run/lumodesk.ini LUMO_MIDI_SOCKET_DIR=$run/sockets XDG_RUNTIME_DIR=$run/runtime \
      QT_QPA_PLATFORM=offscreen "$root/usr/bin/lumodesk" --print-ready >"$run/out" 2>"$run/err" &
    pid=$!
    for _ in $(seq 200); do
      grep -qx ready "$run/out" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    grep -qx ready "$run/out" || { kill "$pid" 2>/dev/null || true; cat "$run/err" >&2; fail "lumodesk did not show its window"; }
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [[ $status == 0 ]] || fail "lumodesk ended with $status after SIGTERM"
    echo "lumodesk started from the package and ended cleanly"
    # --demo finds the simulator and the demo memory of the package; no socket folder is given.
    rm -rf "$run"
    mkdir -p "$run/runtime"
    chmod 700 "$run/runtime"
    LUMODESK_SETTINGS=$run/lumodesk.ini XDG_RUNTIME_DIR=$run/runtime \
      QT_QPA_PLATFORM=offscreen "$root/usr/bin/lumodesk" --demo --print-ready >"$run/out" 2>"$run/err" &
    pid=$!
    for _ in $(seq 200); do
      grep -qx ready "$run/out" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    grep -qx ready "$run/out" || { kill "$pid" 2>/dev/null || true; cat "$run/err" >&2; fail "lumodesk --demo did not start"; }
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [[ $status == 0 ]] || fail "lumodesk --demo ended with $status after SIGTERM"
    [[ ! -e $run/lumodesk.ini ]] || fail "lumodesk --demo wrote the user's settings"
    echo "lumodesk --demo started from the package and ended cleanly"
    ;;

  manpages)
    for page in lumodesk lumodesk-cli lumo8-sim; do
      text=$(MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>"$scratch/man.err") || fail "man $page failed"
      [[ ! -s $scratch/man.err ]] || fail "man $page: $(cat "$scratch/man.err")"
      grep -q "^NAME" <<<"$text" && grep -q "$page" <<<"$text" || fail "man $page has no NAME section"
      grep -q "$version" <<<"$text" || fail "man $page does not carry the version"
    done
    # The Japanese pages, where `man -L ja` finds them; read in a UTF-8 locale that every system has.
    for page in lumodesk lumodesk-cli lumo8-sim; do
      file=$root/usr/share/man/ja/man1/$page.1.gz
      found=$(MANPATH=$root/usr/share/man man -L ja -w "$page" 2>/dev/null) || fail "man -L ja does not find $page"
      [[ $found == "$file" ]] || fail "man -L ja $page finds $found, not $file"
      text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>"$scratch/man.err") || fail "man ja/$page failed"
      [[ ! -s $scratch/man.err ]] || fail "man ja/$page: $(cat "$scratch/man.err")"
      grep -q "^名前" <<<"$text" && grep -q "^説明" <<<"$text" || fail "man ja/$page has no 名前 or 説明 section"
      grep -q "$page - " <<<"$text" || fail "man ja/$page does not name $page"
      grep -q "$version" <<<"$text" || fail "man ja/$page does not carry the version"
      # Japanese lines are broken by the Japanese rules, so none runs past the page's width.
      too_wide=$(/usr/bin/python3 -c 'import sys, unicodedata as u
for line in sys.stdin.read().splitlines():
    if sum(2 if u.east_asian_width(c) in "WF" else 1 for c in line) > 80: print(line)' <<<"$text")
      [[ -z $too_wide ]] || fail "man ja/$page has lines wider than the page: $too_wide"
    done
    echo "man pages read"
    ;;

  desktop-entry)
    desktop-file-validate "$root/usr/share/applications/lumodesk.desktop"
    # Files the desktop opens with the program reach it, bulk files by their own MIME type.
    grep -qx 'Exec=lumodesk %F' "$root/usr/share/applications/lumodesk.desktop" || fail "Exec does not take files"
    grep -qx 'MimeType=application/x-lumo8-bulk;audio/midi;' "$root/usr/share/applications/lumodesk.desktop" ||
      fail "no MimeType for bulk and MIDI files"
    /usr/bin/python3 - "$root/usr/share/mime/packages/lumodesk.xml" <<'PY' || fail "the MIME package file is not what the desktop reads"
import sys, xml.etree.ElementTree as tree
ns = "{http://www.freedesktop.org/standards/shared-mime-info}"
kind = tree.parse(sys.argv[1]).getroot().find(ns + "mime-type")
assert kind.get("type") == "application/x-lumo8-bulk"
assert {g.get("pattern") for g in kind.findall(ns + "glob")} >= {"*.blk", "*.BLK"}
PY
    for key in 'Name\[ja\]' 'Comment\[ja\]'; do
      grep -q "^$key=." "$root/usr/share/applications/lumodesk.desktop" || fail "the desktop entry has no $key"
    done
    echo "desktop entry valid"
    ;;

  metainfo)
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.lumodesk.lumodesk.metainfo.xml"
    /usr/bin/python3 - "$root/usr/share/metainfo/org.lumodesk.lumodesk.metainfo.xml" <<'PY' || fail "the metainfo is not in Japanese too"
import sys, xml.etree.ElementTree as tree
ja = {"{http://www.w3.org/XML/1998/namespace}lang": "ja"}
component = tree.parse(sys.argv[1]).getroot()
for path in ("name", "summary", "description/p"):
    assert any(e.attrib == ja and e.text.strip() for e in component.findall(path)), path
PY
    ;;

  lintian)
    report=$(lintian --no-cfg -I "$(the_package)" 2>&1) || true
    echo "$report"
    if grep -E '^[EW]: ' <<<"$report"; then fail "lintian reports errors or warnings"; fi
    # Built as Debian builds: fortified and bound at start.
    if grep -E '^I: .*hardening-' <<<"$report"; then fail "lintian finds the programs not hardened"; fi
    ;;

  completion)
    # Completions as bash computes them for a user of the installed program.
    completions() {
      PATH="$root/usr/bin:$PATH" bash -c '
        source "$1"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        _lumodesk_cli
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' \
        completion "$root/usr/share/bash-completion/completions/lumodesk-cli" "$@"
    }
    expect_completions() {  # expect_completions "EXPECTED" WORDS...
      local expected=$1
      shift
      local got
      got=$(completions "$@")
      [[ $got == "$expected" ]] || fail "completing '$*': expected '$expected', got '$got'"
    }
    expect_completions "clear " lumodesk-cli cl
    expect_completions "all-songs all-styles song style " lumodesk-cli clear ""
    expect_completions "song style " lumodesk-cli --port "LUMO8 Demo" clear s
    expect_completions "send send-smf " lumodesk-cli --yes sen
    all=$(completions lumodesk-cli "")
    for command in ports setup detect status clear save send convert send-smf list blk2smf smf2blk verify diff; do
      grep -qw -- "$command" <<<"$all" || fail "'$command' is not offered: $all"
    done
    options=$(completions lumodesk-cli send backup.BLK --)
    for option in --song --pattern --to --verify --yes --port; do
      grep -qw -- "$option" <<<"$options" || fail "'$option' is not offered after send: $options"
    done
    # Files only of the kind the command's argument names, and folders to go into.
    files=$scratch/completion-files
    rm -rf "$files"
    mkdir -p "$files/folder"
    touch "$files/a.BLK" "$files/b.blk" "$files/c.mid" "$files/d.MID" "$files/e.png" "$files/notes.txt"
    (
      cd "$files"
      expect_completions "a.BLK b.blk folder " lumodesk-cli send ""
      expect_completions "a.BLK b.blk folder " lumodesk-cli --port X diff a.BLK ""
      expect_completions "c.mid d.MID folder " lumodesk-cli send-smf ""
      expect_completions " " lumodesk-cli send-smf c.mid ""
      expect_completions "c.mid d.MID folder " lumodesk-cli blk2smf a.BLK 1 ""
      expect_completions "e.png folder " lumodesk-cli preview a.BLK 1 ""
      expect_completions "a.BLK b.blk c.mid d.MID folder " lumodesk-cli library add ""
      expect_completions "a.BLK b.blk folder " lumodesk-cli library build x.BLK --system-from ""
    )
    expect_completions "song style " lumodesk-cli library list --kind ""
    expect_completions "style " lumodesk-cli library list --kind st
    # Port names as `lumodesk-cli ports` lists them, quoted for the shell.
    run=$scratch/completion-run
    rm -rf "$run"
    mkdir -p "$run/sockets"
    export LUMO_MIDI_SOCKET_DIR=$run/sockets LUMODESK_SETTINGS=$run/lumodesk.ini
    "$root/usr/bin/lumo8-sim" --name "LUMO8 Demo" >"$run/sim.log" 2>&1 &
    sim=$!
    for _ in $(seq 100); do
      grep -q '^listening' "$run/sim.log" && break
      sleep 0.05
    done
    ports_ok=1
    [[ $(completions lumodesk-cli --port "") == 'LUMO8\ Demo ' ]] || ports_ok=0
    [[ $(completions lumodesk-cli --in LU) == 'LUMO8\ Demo ' ]] || ports_ok=0
    [[ $(completions lumodesk-cli --out X) == ' ' ]] || ports_ok=0
    kill "$sim"
    wait "$sim" 2>/dev/null || true
    [[ $ports_ok == 1 ]] || fail "port names are not completed: '$(completions lumodesk-cli --port "")'"
    echo "completions as expected"
    ;;

  *)
    fail "unknown check $check"
    ;;
esac
