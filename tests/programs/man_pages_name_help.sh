#!/usr/bin/env bash
# Each man page names every command and option its program's --help lists (subcommands of
# subcommands too), so the two cannot drift apart.
#
#   man_pages_name_help.sh BIN_DIR MAN_DIR
set -euo pipefail
bin=$1
man=$2
missing=0

# The page's words with roff's escapes taken out: \- is -, font changes vanish.
page_text() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(en/-/g' "$man/$1.1"; }

long_options() { grep -o -e '--[a-z][a-z0-9-]*' | sort -u; }

# CLI11's list of subcommands: the first word of each line after "Subcommands:".
subcommands() { sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }'; }

check() {  # PAGE WORD WHERE
  if ! grep -q -w -F -e "$2" <<<"$text"; then
    echo "man_pages_name_help: $1(1) does not name $2 ($3)" >&2
    missing=1
  fi
}

for program in lumodesk lumo8-sim; do
  text=$(page_text "$program")
  while read -r option; do check "$program" "$option" "$program --help"; done < <("$bin/$program" --help | long_options)
done

text=$(page_text lumodesk-cli)
help=$("$bin/lumodesk-cli" --help)
while read -r option; do check lumodesk-cli "$option" "lumodesk-cli --help"; done < <(long_options <<<"$help")
while read -r command; do
  check lumodesk-cli "$command" "lumodesk-cli --help"
  sub=$("$bin/lumodesk-cli" "$command" --help)
  while read -r option; do check lumodesk-cli "$option" "lumodesk-cli $command --help"; done < <(long_options <<<"$sub")
  while read -r inner; do
    check lumodesk-cli "$command $inner" "lumodesk-cli $command --help"
    while read -r option; do check lumodesk-cli "$option" "lumodesk-cli $command $inner --help"; done \
      < <("$bin/lumodesk-cli" "$command" "$inner" --help | long_options)
  done < <(subcommands <<<"$sub")
done < <(subcommands <<<"$help")

[[ $missing == 0 ]] && echo "every command and option of --help is in its man page"
exit "$missing"
