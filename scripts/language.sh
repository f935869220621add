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
