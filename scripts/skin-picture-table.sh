#!/usr/bin/env bash
# Prints the default skin's fixed picture numbers as a Markdown table (number, size of one part,
# parts, what the library draws with it), read from the comments tools/skingen writes above each
# PICTURE statement of skins/default/pictures.zrc. docs/resource-script.md holds its output.
set -euo pipefail
cd "$(dirname "$0")/.."
script=skins/default/pictures.zrc
[ -r "$script" ] || { echo "skin-picture-table: cannot read $script" >&2; exit 1; }
echo "| Number | Size (one part) | Parts | Use |"
echo "|---:|---|---:|---|"
awk '
  /^\/\/ / { comment = substr($0, 4); next }
  /^PICTURE / {
    parts = 1
    for (i = 3; i <= NF; ++i) if ($i == "PARTS") parts = $(i + 1)
    if (!match(comment, /; [0-9]+ x [0-9]+$/)) { print "no size above picture " $2 > "/dev/stderr"; bad = 1; next }
    size = substr(comment, RSTART + 2)
    use = substr(comment, 1, RSTART - 1)
    sub(/, parts: /, " (parts: ", use); if (parts > 1) use = use ")"
    gsub(/\|/, "\\|", use)
    printf "| %s | %s | %s | %s |\n", $2, size, parts, use
    comment = ""
  }
  END { exit bad }
' "$script"
