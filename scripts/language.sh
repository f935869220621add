# The workbench's interface language at the first start of an installation
# (sourced by run.sh). The installation's language.res holds one letter;
# as the build ships it, it is empty and names no choice (a workbench
# started directly then takes the locale's language at every start), and
# the first start through run.sh replaces it by the user's language:
# WB_LANGUAGE when set, else the locale's. A language.res that differs from
# the shipped one is the user's and stays.

# wb_locale_letter: the interface-language letter of the user's locale, as
# the C library chooses the locale of messages (LC_ALL before LC_MESSAGES
# before LANG, the first one set): English, Spanish, German, French,
# Italian and Portuguese by their own letter, English for any other.
wb_locale_letter() {
  local locale="${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}"
  case "$locale" in
    en | en_* | en.* | en@*) echo E ;;
    es | es_* | es.* | es@*) echo S ;;
    de | de_* | de.* | de@*) echo G ;;
    fr | fr_* | fr.* | fr@*) echo F ;;
    it | it_* | it.* | it@*) echo I ;;
    pt | pt_* | pt.* | pt@*) echo P ;;
    *) echo E ;;
  esac
}

# wb_choose_language <installation> <shipped language.res>: writes the
# installation's language letter when WB_LANGUAGE names one, or when no
# language was chosen yet; says which. A WB_LANGUAGE that names none of
# the six letters is refused (status 1).
wb_choose_language() {
  local installed="$1/language.res" shipped="$2" letter
  if [ -n "${WB_LANGUAGE:-}" ]; then
    case "$WB_LANGUAGE" in
      E | S | G | F | I | P) letter="$WB_LANGUAGE" ;;
      *)
        echo "WB_LANGUAGE=$WB_LANGUAGE names no interface language (E, S, G, F, I or P)" >&2
        return 1
        ;;
    esac
  elif [ ! -f "$installed" ] || cmp -s "$installed" "$shipped"; then
    letter="$(wb_locale_letter)"
  else
    return 0
  fi
  {
    echo "# The interface language, chosen at the first start (or by WB_LANGUAGE):"
    echo "# E English, S Spanish, G German, F French, I Italian, P Portuguese."
    echo "String 15312 \"$letter\""
  } > "$installed"
  echo "Interface language: $letter (change it with WB_LANGUAGE=E|S|G|F|I|P ./run.sh)"
}

# wb_interface_letter <installation>: the interface language the workbench
# of the installation speaks: the letter its language.res holds, the
# locale's while none is chosen (an empty letter), English for any other
# text, as the workbench itself reads it.
wb_interface_letter() {
  local letter
  letter="$(sed -n 's/^String 15312 "\(.*\)"$/\1/p' "$1/language.res" 2> /dev/null | head -1)"
  case "$letter" in
    E | S | G | F | I | P) echo "$letter" ;;
    "") wb_locale_letter ;;
    *) echo E ;;
  esac
}

# wb_interface_text <installation> <string id>: the text of the string
# resource in the installation's interface language, its "\n" as line
# ends: from the translation texts/<letter>.res, or from the shipped
# (German) resources for G and for a text the translation lacks. Empty
# when the installation has none.
wb_interface_text() {
  local installation="$1" id="$2" letter text=""
  local pattern="s/^String $id \"\\(.*\\)\"\$/\\1/p"
  letter="$(wb_interface_letter "$installation")"
  if [ "$letter" != G ] && [ -f "$installation/texts/$letter.res" ]; then
    text="$(sed -n "$pattern" "$installation/texts/$letter.res" | head -1)"
  fi
  if [ -z "$text" ]; then
    text="$(cat "$installation"/*.res 2> /dev/null | sed -n "$pattern" | head -1)"
  fi
  text="${text//\\n/$'\n'}"
  text="${text//\\\"/\"}"
  printf '%s' "$text"
}

# wb_no_display_advice <installation> <program>: what to do without a
# display, as the installation's workbench says it (string 65005, '%' the
# command that starts it); the English text when the installation has none.
wb_no_display_advice() {
  local advice
  advice="$(wb_interface_text "$1" 65005)"
  if [ -z "$advice" ]; then
    advice="The workbench needs a graphical display, and none could be opened.
Start it on a desktop, or where there is none under a virtual display:
  xvfb-run -a %"
  fi
  printf '%s\n' "${advice/\%/"$2"}"
}
