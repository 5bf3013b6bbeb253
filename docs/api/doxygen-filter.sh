#!/bin/sh
# Doxygen input filter: the headers document themselves in plain // comments, written once
# beside the code; this makes them doc comments. The comment that opens a header describes the
# class the header is named after (or the file, when it declares no such class); a comment
# after code on the same line documents that member.
base=$(basename "$1" .h)
if grep -Eq "^(class|struct) $base( |:|\$|\{)" "$1"; then
  head="\\class $base"
else
  head="\\file"
fi
exec awk -v head="$head" '
  BEGIN { opening = 1 }
  opening && /^\/\/( |$)/ {
    if (!started) { print "/// " head; started = 1 }
    sub(/^\/\//, "///"); print; next
  }
  { opening = 0; line = $0 }
  line ~ /^[ \t]*\/\/( |$)/ { sub(/\/\//, "///", line); print line; next }
  match(line, /[;{,)][ \t]*\/\/ /) {
    line = substr(line, 1, RSTART) " ///< " substr(line, RSTART + RLENGTH)
  }
  { print line }
' "$1"
