#!/usr/bin/env bash
# The interface language that run.sh gives an installation at its first
# start: the locale's letter for a table of locales, WB_LANGUAGE before it,
# and a letter once chosen kept; and the texts run.sh says in the language
# an installation speaks (its advice without a display).
# Usage: LanguageScriptTest.sh <scripts directory> <workbench resources>
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Checks.sh"
source "$1/language.sh"

# LC_ALL, LC_MESSAGES, LANG, the letter.
while IFS='|' read -r all messages lang letter; do
  got="$(LC_ALL="$all" LC_MESSAGES="$messages" LANG="$lang" wb_locale_letter 2> /dev/null)"
  check "LC_ALL='$all' LC_MESSAGES='$messages' LANG='$lang'" "$got" "$letter"
done <<'TABLE'
||en_US.UTF-8|E
||es_ES.UTF-8|S
||es_MX|S
||de_DE.UTF-8|G
||de_AT@euro|G
||fr_CA.UTF-8|F
||it_IT|I
||pt_BR.UTF-8|P
||pt|P
||nl_NL.UTF-8|E
||C.UTF-8|E
||POSIX|E
|||E
||esperanto|E
|fr_FR.UTF-8|de_DE.UTF-8|F
it_IT.UTF-8|fr_FR.UTF-8|de_DE.UTF-8|I
TABLE

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shipped="$work/shipped.res"
printf 'String 15312 "G"\n' > "$shipped"
letter_of() { sed -n 's/^String 15312 "\(.*\)"$/\1/p' "$work/inst/language.res"; }

# The first start takes the locale's letter; a later start in another
# locale keeps it; WB_LANGUAGE changes it; a letter edited by hand stays.
mkdir "$work/inst"
cp "$shipped" "$work/inst/language.res"
LC_ALL= LC_MESSAGES= LANG=es_ES.UTF-8 WB_LANGUAGE= wb_choose_language "$work/inst" "$shipped" > /dev/null
check "first start in Spanish" "$(letter_of)" S
LC_ALL= LC_MESSAGES= LANG=fr_FR.UTF-8 WB_LANGUAGE= wb_choose_language "$work/inst" "$shipped" > /dev/null
check "later start in French" "$(letter_of)" S
LANG=fr_FR.UTF-8 WB_LANGUAGE=P wb_choose_language "$work/inst" "$shipped" > /dev/null
check "WB_LANGUAGE=P" "$(letter_of)" P
printf 'String 15312 "G"\n# mine\n' > "$work/inst/language.res"
LC_ALL= LC_MESSAGES= LANG=it_IT WB_LANGUAGE= wb_choose_language "$work/inst" "$shipped" > /dev/null
check "a letter edited by hand" "$(letter_of)" G
WB_LANGUAGE=X wb_choose_language "$work/inst" "$shipped" 2> /dev/null
check "WB_LANGUAGE=X refused" "$?" 1
check "the letter after a refused WB_LANGUAGE" "$(letter_of)" G
rm "$work/inst/language.res"
LC_ALL= LC_MESSAGES= LANG= WB_LANGUAGE= wb_choose_language "$work/inst" "$shipped" > /dev/null
check "no language.res and no locale" "$(letter_of)" E


# The language an installation speaks: its letter, the locale's while none
# is chosen, English for a letter the workbench does not know.
while IFS='|' read -r content lang letter; do
  printf '%s\n' "$content" > "$work/inst/language.res"
  got="$(LC_ALL= LC_MESSAGES= LANG="$lang" wb_interface_letter "$work/inst")"
  check "language.res '$content' in LANG='$lang'" "$got" "$letter"
done <<'TABLE'
String 15312 "S"|de_DE.UTF-8|S
String 15312 "G"|es_ES.UTF-8|G
String 15312 ""|pt_BR.UTF-8|P
String 15312 ""||E
String 15312 "x"|es_ES.UTF-8|E
TABLE

# The advice without a display follows that language, with the program's
# command in place of '%'; a translation that lacks it gives the shipped
# text, and an installation without resources the English one.
resources="$2"
mkdir "$work/inst/texts"
cp "$resources"/*.res "$work/inst/"
cp "$resources"/texts/*.res "$work/inst/texts/"
advice_of() {
  printf 'String 15312 "%s"\n' "$1" > "$work/inst/language.res"
  LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 wb_no_display_advice "$work/inst" "-s 'a & b' bin/wb"
}
for letter in E S G F I P; do
  advice="$(advice_of "$letter")"
  case "$letter" in
    G) file="$work/inst/library.res" ;;
    *) file="$work/inst/texts/$letter.res" ;;
  esac
  first="$(sed -n 's/^String 65005 "\([^\\]*\)\\n.*$/\1/p' "$file")"
  check "the advice in $letter starts as the workbench's" "${advice%%$'\n'*}" "$first"
  check "the advice in $letter ends in the command" "${advice##*$'\n'}" "  xvfb-run -a -s 'a & b' bin/wb"
done
check "Spanish advice" "$(advice_of S | head -1)" \
  "El banco de trabajo necesita una pantalla gráfica y no se pudo abrir ninguna."
sed -i '/^String 65005 /d' "$work/inst/texts/F.res"
check "a translation without the advice" "$(advice_of F | head -1)" "$(advice_of G | head -1)"
rm "$work/inst"/*.res "$work/inst"/texts/*.res
check "no resources" "$(advice_of S | head -1)" \
  "The workbench needs a graphical display, and none could be opened."

checks_end
