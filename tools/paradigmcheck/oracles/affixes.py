"""A small hunspell affix expander: the forms a .dic entry's affix flags
give under its .aff rules (prefixes, suffixes, their cross products and one
level of continuation classes), and the entry's morphological fields. It
reads only what the Debian dictionaries of the Romance languages use:
FLAG (single characters, UTF-8, long, num), PFX, SFX and NEEDAFFIX."""
import re


class Dictionary:
    def __init__(self, aff_path, dic_path):
        self.flag_mode = "char"
        self.need_affix = None
        self.rules = {}  # flag -> (kind, cross, [(strip, add, add_flags, condition)])
        self._read_aff(aff_path)
        self.entries = {}  # word -> [(flags, fields)]
        self._read_dic(dic_path)

    def _flags(self, text):
        if self.flag_mode == "long":
            return [text[i:i + 2] for i in range(0, len(text) - len(text) % 2, 2)]
        if self.flag_mode == "num":
            return [f for f in text.split(",") if f]
        return list(text)

    def _read_aff(self, path):
        with open(path, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                parts = line.split()
                if not parts:
                    continue
                if parts[0] == "FLAG" and len(parts) > 1:
                    self.flag_mode = {"long": "long", "num": "num"}.get(parts[1], "char")
                elif parts[0] == "NEEDAFFIX" and len(parts) > 1:
                    self.need_affix = parts[1]
                elif parts[0] in ("PFX", "SFX") and len(parts) == 4 and parts[2] in "YN":
                    self.rules[parts[1]] = (parts[0], parts[2] == "Y", [])
                elif parts[0] in ("PFX", "SFX") and len(parts) >= 5 and parts[1] in self.rules:
                    strip = "" if parts[2] == "0" else parts[2]
                    add, _, add_flags = parts[3].partition("/")
                    add = "" if add == "0" else add
                    condition = parts[4]
                    if parts[0] == "SFX":
                        pattern = re.compile("(?:" + condition + ")$") if condition != "." else None
                    else:
                        pattern = re.compile("^(?:" + condition + ")") if condition != "." else None
                    self.rules[parts[1]][2].append((strip, add, self._flags(add_flags), pattern))

    def _read_dic(self, path):
        with open(path, encoding="utf-8", errors="replace") as lines:
            next(lines, None)  # the entry count
            for line in lines:
                line = line.rstrip("\n")
                if not line:
                    continue
                head, _, fields = line.partition("\t")
                if not fields and " " in head:
                    head, _, fields = head.partition(" ")
                word, _, flags = head.partition("/")
                word = word.replace("\\/", "/")
                self.entries.setdefault(word, []).append((self._flags(flags), fields.strip()))

    def _apply(self, word, flag):
        rule = self.rules.get(flag)
        if rule is None:
            return []
        kind, _, variants = rule
        out = []
        for strip, add, add_flags, pattern in variants:
            if pattern is not None and not pattern.search(word):
                continue
            if kind == "SFX":
                if strip and not word.endswith(strip):
                    continue
                out.append((word[:len(word) - len(strip)] + add, add_flags))
            else:
                if strip and not word.startswith(strip):
                    continue
                out.append((add + word[len(strip):], add_flags))
        return out

    def expand(self, word, flags, only=None):
        """Every form of the entry (the word with those flags); with `only`,
        the forms of those of its flags alone."""
        forms = set()
        if self.need_affix is None or self.need_affix not in flags:
            forms.add(word)
        if only is not None:
            flags = [flag for flag in flags if flag in only]
        suffixed = []
        for flag in flags:
            rule = self.rules.get(flag)
            if rule is None or rule[0] != "SFX":
                continue
            for form, more in self._apply(word, flag):
                if self.need_affix is None or self.need_affix not in more:
                    forms.add(form)
                suffixed.append((form, rule[1], more))
                for extra in more:  # one level of continuation
                    extra_rule = self.rules.get(extra)
                    if extra_rule is not None and extra_rule[0] == "SFX":
                        forms.update(f for f, _ in self._apply(form, extra))
        for flag in flags:
            rule = self.rules.get(flag)
            if rule is None or rule[0] != "PFX":
                continue
            forms.update(f for f, _ in self._apply(word, flag))
            if rule[1]:
                for form, cross, _ in suffixed:
                    if cross:
                        forms.update(f for f, _ in self._apply(form, flag))
        return forms

    def forms_of(self, word, accept=lambda fields: True, only=None):
        """The union of the forms of the word's entries whose fields pass
        (with `only`, by those flags alone)."""
        forms = set()
        for flags, fields in self.entries.get(word, []):
            if accept(fields):
                forms |= self.expand(word, flags, only)
        return forms
