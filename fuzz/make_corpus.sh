#!/usr/bin/env bash
# Rebuilds the checked-in seed corpus of every fuzz target (fuzz/corpus/<target>/) with the
# library's own writers and zarrc. Run from anywhere; needs the fuzz preset configured.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_make_seeds zarrc
build=build/fuzz
sets=$(mktemp -d)
trap 'rm -rf "$sets"' EXIT
bases=()
for script in fuzz/seeds/*.zrc tests/fixtures/app_good.zrc; do
  name=$(basename "$script" .zrc)
  "$build/tools/zarrc/zarrc" "$script" -o "$sets/$name"
  bases+=("$sets/$name")
done
# Sets with fonts and pictures: the test fixtures the asan preset builds.
for name in pictures tooltip; do
  if [ -e "build/asan/tests/zr/$name.zrf" ]; then
    bases+=("build/asan/tests/zr/$name")
  else
    echo "make_corpus.sh: build/asan/tests/zr/$name.* missing (build the asan preset first)" >&2
  fi
done
"$build/fuzz/fuzz_make_seeds" fuzz/corpus "${bases[@]}"
# The script parser's seeds: the example script; corpus/zarrc_script/files, written by hand,
# names the files that the target puts beside its scripts.
cp tools/zarrc/example.zrc fuzz/corpus/zarrc_script/example
# The dialog file's seeds: the dialogs of the tests (seeds/dialogs.zrc, compiled above) and the
# malformed ones.
mkdir -p fuzz/corpus/zrd
"$build/tools/zarrc/zarrc" tests/fixtures/dialogs_malformed.zrc -o "$sets/dialogs_malformed"
cp "$sets/dialogs.zrd" fuzz/corpus/zrd/dialogs
cp "$sets/dialogs_malformed.zrd" fuzz/corpus/zrd/dialogs_malformed
# The passive controls and nested groups, the buttons, the edit fields, the scroll bars and
# sliders, the multi-line fields, the combo boxes, the progress bars and user displays, the tab
# controls, the list boxes, the up-down fields and buttons, the multi-command buttons and every
# family at the bound of a record's coordinates (templates of the asan preset's fixtures).
for name in passive_controls buttons edit multiline combo scroll progress tabs listbox updown multibuttons \
    control_geometry; do
  if [ -e "build/asan/tests/zr/$name.zrd" ]; then
    cp "build/asan/tests/zr/$name.zrd" "fuzz/corpus/zrd/$name"
  else
    echo "make_corpus.sh: build/asan/tests/zr/$name.zrd missing (build the asan preset first)" >&2
  fi
done
cp "$sets/scroll_records.zrd" fuzz/corpus/zrd/scroll_records
# The menu and accelerator files' seeds: the menus and accelerators of the tests (seeds/menus.zrc,
# compiled above), an unknown item type among them.
mkdir -p fuzz/corpus/zrm fuzz/corpus/zra
cp "$sets/menus.zrm" fuzz/corpus/zrm/menus
cp "$sets/menus.zra" fuzz/corpus/zra/menus
