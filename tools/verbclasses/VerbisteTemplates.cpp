#include "VerbisteTemplates.h"

#include <algorithm>
#include <fstream>
#include <utility>
#include <sstream>

namespace {

bool ReadText(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// The markup of verbiste's files, as a flat list of events: an element
// opens (with its "name" attribute, the only one read), closes, or holds
// text. Declarations, comments and the DOCTYPE with its internal subset are
// skipped. Verbiste writes no entities, so none are decoded.
struct SXmlEvent {
  enum EKind : uint8_t { kOpen, kClose, kText } kind;
  std::string tag;
  std::string text;  // kOpen: the name attribute; kText: the text
};

bool SkipDeclaration(const std::string& xml, size_t& at) {
  if (xml.compare(at, 4, "<!--") == 0) {
    const size_t end = xml.find("-->", at + 4);
    if (end == std::string::npos) return false;
    at = end + 3;
    return true;
  }
  // "<?...?>" and "<!...>", whose "[...]" subset may hold more markup.
  int depth = 0;
  for (size_t i = at + 1; i < xml.size(); ++i) {
    if (xml[i] == '[') ++depth;
    if (xml[i] == ']') --depth;
    if (xml[i] == '>' && depth == 0) {
      at = i + 1;
      return true;
    }
  }
  return false;
}

std::string NameAttribute(const std::string& tag) {
  const size_t at = tag.find("name=\"");
  if (at == std::string::npos) return std::string();
  const size_t end = tag.find('"', at + 6);
  return end == std::string::npos ? std::string() : tag.substr(at + 6, end - at - 6);
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool ParseXml(const std::string& xml, std::vector<SXmlEvent>& events, std::string& error) {
  size_t at = 0;
  while (at < xml.size()) {
    const size_t open = xml.find('<', at);
    const std::string text = xml.substr(at, open == std::string::npos ? open : open - at);
    if (!IsBlank(text)) events.push_back({SXmlEvent::kText, std::string(), text});
    if (open == std::string::npos) break;
    at = open;
    if (xml.compare(at, 2, "<!") == 0 || xml.compare(at, 2, "<?") == 0) {
      if (!SkipDeclaration(xml, at)) {
        error = "an unterminated declaration or comment";
        return false;
      }
      continue;
    }
    const size_t close = xml.find('>', at);
    if (close == std::string::npos) {
      error = "an unterminated tag";
      return false;
    }
    std::string tag = xml.substr(at + 1, close - at - 1);
    at = close + 1;
    const bool closing = !tag.empty() && tag[0] == '/';
    const bool empty = !closing && !tag.empty() && tag.back() == '/';
    if (closing) tag.erase(0, 1);
    if (empty) tag.pop_back();
    const std::string name = tag.substr(0, tag.find_first_of(" \t\r\n"));
    if (name.empty()) {
      error = "a tag without a name";
      return false;
    }
    if (!closing) events.push_back({SXmlEvent::kOpen, name, NameAttribute(tag)});
    if (closing || empty) events.push_back({SXmlEvent::kClose, name, std::string()});
  }
  return true;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  std::string field;
  while (in >> field) fields.push_back(field);
  return fields;
}

bool ParseNumber(const std::string& text, uint32_t& value) {
  if (text.empty() || text.size() > 6) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return true;
}

}  // namespace

std::string SVerbisteTemplate::First(const std::string& tense, uint32_t person) const {
  const auto found = tenses.find(tense);
  if (found == tenses.end() || person >= found->second.size() || found->second[person].empty())
    return std::string();
  return found->second[person].front();
}

const SVerbisteTemplate* SVerbisteConjugation::Find(const std::string& name) const {
  for (const SVerbisteTemplate& t : templates) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

SVerbisteTemplate* SVerbisteConjugation::Find(const std::string& name) {
  for (SVerbisteTemplate& t : templates) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

bool ReadVerbisteConjugation(const std::string& path, SVerbisteConjugation& conjugation,
                             std::string& error) {
  conjugation = SVerbisteConjugation();
  std::string xml;
  std::vector<SXmlEvent> events;
  if (!ReadText(path, xml, error)) return false;
  if (!ParseXml(xml, events, error)) {
    error = path + ": " + error;
    return false;
  }
  // The element path: root, template, mood, tense, person, variant.
  std::vector<std::string> open;
  for (const SXmlEvent& event : events) {
    if (event.kind == SXmlEvent::kOpen) {
      open.push_back(event.tag);
      if (open.size() == 1 && StartsWith(event.tag, "conjugation-")) {
        conjugation.language = event.tag.substr(12);
      } else if (open.size() == 2 && event.tag == "template") {
        SVerbisteTemplate t;
        t.name = event.text;
        const size_t colon = t.name.find(':');
        if (colon == std::string::npos) {
          error = path + ": the template '" + t.name + "' has no ':'";
          return false;
        }
        t.ending = t.name.substr(colon + 1);
        conjugation.templates.push_back(t);
      } else if (open.size() == 5 && event.tag == "p" && !conjugation.templates.empty()) {
        conjugation.templates.back().tenses[open[2] + "/" + open[3]].emplace_back();
      }
    } else if (event.kind == SXmlEvent::kClose) {
      if (open.empty() || open.back() != event.tag) {
        error = path + ": the element '" + event.tag + "' closes out of order";
        return false;
      }
      open.pop_back();
    } else if (open.size() == 6 && open[4] == "p" && open[5] == "i" &&
               !conjugation.templates.empty()) {
      auto& persons = conjugation.templates.back().tenses[open[2] + "/" + open[3]];
      if (!persons.empty()) persons.back().push_back(event.text);
    }
  }
  if (conjugation.language.empty() || conjugation.templates.empty()) {
    error = path + ": no conjugation templates";
    return false;
  }
  return true;
}

bool ReadVerbisteVerbs(const std::string& path, std::map<std::string, std::string>& templateOfVerb,
                       std::string& error) {
  templateOfVerb.clear();
  std::string xml;
  std::vector<SXmlEvent> events;
  if (!ReadText(path, xml, error)) return false;
  if (!ParseXml(xml, events, error)) {
    error = path + ": " + error;
    return false;
  }
  std::string tag;
  std::string verb;
  for (const SXmlEvent& event : events) {
    if (event.kind == SXmlEvent::kOpen) tag = event.tag;
    if (event.kind == SXmlEvent::kClose) tag.clear();
    if (event.kind != SXmlEvent::kText) continue;
    if (tag == "i") verb = event.text;
    // A verb listed under two templates keeps the first.
    if (tag == "t" && !verb.empty()) templateOfVerb.emplace(verb, event.text);
  }
  if (templateOfVerb.empty()) {
    error = path + ": no verbs";
    return false;
  }
  return true;
}

std::string WriteVerbWordList(const SVerbClassList& list,
                              const std::map<std::string, std::string>& templateOfVerb) {
  std::map<std::string, uint32_t> classOfTemplate;
  for (const SVerbClass& c : list.classes) classOfTemplate.emplace(c.templateName, c.id);
  std::string lines;
  for (const auto& [verb, templateName] : templateOfVerb) {
    std::string used = templateName;
    for (const SVerbTemplateCopy& copy : list.copies) {
      std::string whole = copy.name;
      whole.erase(std::remove(whole.begin(), whole.end(), ':'), whole.end());
      if (copy.from == templateName && EndsWith(verb, whole)) {
        used = copy.name;
      }
    }
    const auto found = classOfTemplate.find(used);
    // A verb with a blank would read as several words of a phrase; a verb
    // filed under a template whose ending it does not have (decidere under
    // f:are, parere under part:ire) would be conjugated as another verb:
    // the import's ending rules class it better.
    if (found == classOfTemplate.end() || verb.find(' ') != std::string::npos ||
        !EndsWith(verb, used.substr(used.find(':') + 1))) {
      continue;
    }
    lines += "Verb " + std::to_string(found->second) + " " + verb + "\n";
  }
  return lines;
}

const SVerbClass* SVerbClassList::FindClass(uint32_t id) const {
  for (const SVerbClass& c : classes) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

bool ReadVerbClassList(const std::string& path, SVerbClassList& list, std::string& error) {
  list = SVerbClassList();
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  for (uint32_t number = 1; std::getline(in, line); ++number) {
    const std::vector<std::string> fields = Fields(line);
    if (fields.empty() || fields[0][0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (fields[0] == "class" && (fields.size() == 3 || fields.size() == 4)) {
      SVerbClass c;
      if (!ParseNumber(fields[1], c.id) || c.id == 0 || c.id > 254) {
        error = where + "a class id runs from 1 to 254";
        return false;
      }
      if (list.FindClass(c.id) != nullptr) {
        error = where + "class " + fields[1] + " is listed twice";
        return false;
      }
      c.templateName = fields[2];
      if (fields.size() == 4) c.name = fields[3];
      list.classes.push_back(c);
    } else if (fields[0] == "fix" && fields.size() >= 5) {
      SVerbFix fix;
      fix.templateName = fields[1];
      fix.tense = fields[2];
      if (!ParseNumber(fields[3], fix.person) || fix.person == 0) {
        error = where + "a person counts from 1";
        return false;
      }
      // Forms after the first go to the persons that follow.
      for (size_t f = 4; f < fields.size(); ++f, ++fix.person) {
        fix.text = fields[f];
        list.fixes.push_back(fix);
      }
    } else if (fields[0] == "template" && fields.size() == 3) {
      const size_t colon = fields[1].find(':');
      if (colon == std::string::npos || colon == 0 || colon + 1 == fields[1].size()) {
        error = where + "a template is named <radical>:<ending>";
        return false;
      }
      list.copies.push_back({fields[1], fields[2]});
    } else {
      error = where + "expected 'class <id> <template> [<name>]', "
                      "'fix <template> <mood>/<tense> <person> <form>...' or "
                      "'template <name> <from>'";
      return false;
    }
  }
  return true;
}

bool ApplyVerbFixes(const SVerbClassList& list, SVerbisteConjugation& conjugation,
                    std::string& error) {
  for (const SVerbTemplateCopy& copy : list.copies) {
    const SVerbisteTemplate* from = conjugation.Find(copy.from);
    if (from == nullptr || conjugation.Find(copy.name) != nullptr) {
      error = "the template " + copy.name + (from == nullptr ? " copies " + copy.from +
                                                                   ", which the templates lack"
                                                             : " is there already");
      return false;
    }
    SVerbisteTemplate made = *from;
    made.name = copy.name;
    made.ending = copy.name.substr(copy.name.find(':') + 1);
    conjugation.templates.push_back(std::move(made));
  }
  for (const SVerbFix& fix : list.fixes) {
    SVerbisteTemplate* t = conjugation.Find(fix.templateName);
    auto* persons = t != nullptr && t->tenses.count(fix.tense) != 0 ? &t->tenses[fix.tense]
                                                                     : nullptr;
    if (persons == nullptr || fix.person > persons->size()) {
      error = "the fix of " + fix.templateName + " " + fix.tense + " " +
              std::to_string(fix.person) + " names nothing the templates hold";
      return false;
    }
    (*persons)[fix.person - 1] = {fix.text};
  }
  return true;
}

// --- Our verb grid -----------------------------------------------------------------

namespace {

constexpr uint32_t kFormsPerGroup = 6;
constexpr uint32_t kPaddingRowNumber = 255;
// Texts longer than this do not fit the tables' 4-bit lengths.
constexpr size_t kMaxPatternBytes = 15;

// Where a cell of the grid comes from: a tense of the template and a
// person (0-based), or a marker.
struct SCellSource {
  const char* tense;  // null: the marker below
  uint32_t person;
  SGridCell::EKind marker;
};

constexpr SCellSource Form(const char* tense, uint32_t person) {
  return {tense, person, SGridCell::kForm};
}
constexpr SCellSource Mark(SGridCell::EKind marker) { return {nullptr, 0, marker}; }

constexpr const char* kPastParticiple = "participle/past-participle";

// The tenses of groups 2 to 8, alike in both languages.
constexpr const char* kFiniteTenses[7] = {
    "indicative/present", "indicative/simple-past", "indicative/imperfect", "indicative/future",
    "conditional/present", "subjunctive/present", "subjunctive/imperfect"};

using CGroupSources = std::vector<SCellSource>;

// Verbiste lists the past participle as masculine singular, masculine
// plural, feminine singular, feminine plural.
CGroupSources ParticipleGroup(const char* first) {
  return {Form(first, 0), Form(kPastParticiple, 0), Form(kPastParticiple, 2),
          Form(kPastParticiple, 1), Form(kPastParticiple, 3), Mark(SGridCell::kInfinitive)};
}

std::vector<CGroupSources> GridSources(const std::string& language) {
  std::vector<CGroupSources> groups;
  const bool french = language == "fr";
  groups.push_back(ParticipleGroup(french ? "participle/present-participle"
                                          : "gerund/present-gerund"));
  for (const char* tense : kFiniteTenses) {
    CGroupSources group;
    for (uint32_t p = 0; p < kFormsPerGroup; ++p) group.push_back(Form(tense, p));
    groups.push_back(group);
  }
  const char* imperative = "imperative/imperative-present";
  if (french) {
    // Verbiste gives tu, nous, vous; a command to the third persons takes
    // the present subjunctive (qu'il parte).
    const char* subjunctive = kFiniteTenses[5];
    groups.push_back({Form(imperative, 0), Form(imperative, 0), Form(subjunctive, 2),
                      Form(imperative, 1), Form(imperative, 2), Form(subjunctive, 5)});
    groups.push_back(CGroupSources(kFormsPerGroup, Mark(SGridCell::kReference)));
  } else {
    // Verbiste gives tu, Lei, noi, voi, Loro; "non" takes the infinitive.
    groups.push_back({Mark(SGridCell::kInfinitive), Form(imperative, 0), Form(imperative, 1),
                      Form(imperative, 2), Form(imperative, 3), Form(imperative, 4)});
  }
  return groups;
}

size_t CommonPrefix(const std::string& a, const std::string& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// Backs a byte count off to the start of a UTF-8 character.
size_t CharacterStart(const std::string& text, size_t n) {
  while (n > 0 && n < text.size() && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// Characters the ending-pattern language reads as tokens, not as letters.
bool StartsAsToken(const std::string& ending) {
  return !ending.empty() && std::string("!&`#*@{,.").find(ending[0]) != std::string::npos;
}

size_t Win1252Length(const std::string& utf8) {
  size_t n = 0;
  for (const char c : utf8) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

struct SRowText {
  std::string stems;
  std::vector<std::string> endings;
  std::string fallback;  // the name of the row that "." entries continue in
};

// A row already written, for the rows after it to fall back on.
struct SWrittenRow {
  std::string name;
  SRowText text;
};

// What a row gives for one form of a verb whose infinitive ends in
// `ending`: the form's text from the radical on, "!" for no form, "." for
// the infinitive itself; false when the answer depends on more of the verb
// than the ending (a stem pattern longer than it, a reference).
bool Produce(const std::vector<SWrittenRow>& rows, size_t index, uint32_t form,
             const std::string& ending, std::string& text) {
  for (int round = 0; round < 6; ++round) {
    const SRowText& row = rows[index].text;
    const std::string& entry = row.endings[form];
    if (entry == ".") {
      if (row.fallback.empty()) {
        text = ".";
        return true;
      }
      size_t next = 0;
      while (next < rows.size() && rows[next].name != row.fallback) ++next;
      if (next == rows.size()) return false;
      index = next;
      continue;
    }
    if (entry == "!") {
      text = "!";
      return true;
    }
    if (entry[0] == '#' || row.stems.empty() || row.stems.back() != '$') return false;
    const std::string stem = row.stems.substr(0, row.stems.size() - 1);
    if (stem.size() > ending.size() ||
        ending.compare(ending.size() - stem.size(), stem.size(), stem) != 0) {
      return false;
    }
    text = ending.substr(0, ending.size() - stem.size()) + entry;
    return true;
  }
  return false;
}

// What a cell stands for, in the terms of Produce.
std::string Wanted(const SGridCell& cell) {
  switch (cell.kind) {
    case SGridCell::kForm: return cell.text;
    case SGridCell::kInfinitive: return ".";
    case SGridCell::kNone: return "!";
    case SGridCell::kReference: return cell.text;
  }
  return std::string();
}

// The row of one group. Forms that an earlier row of the same group already
// gives (the regular endings, mostly) are left to it as the fallback; the
// stem pattern then keeps the longest beginning of the template's ending
// that the remaining forms share, so that their endings stay short.
bool MakeRow(const std::string& ending, const std::vector<SGridCell>& cells,
             const std::vector<SWrittenRow>& rows, const std::vector<size_t>& sameGroup,
             SRowText& row, bool& reuse, size_t& reused, std::string& error) {
  // The earlier row that gives the most of these forms.
  size_t best = 0;
  uint32_t bestCount = 0;
  for (const size_t index : sameGroup) {
    uint32_t count = 0;
    for (uint32_t f = 0; f < cells.size(); ++f) {
      std::string text;
      if (cells[f].kind != SGridCell::kReference && Produce(rows, index, f, ending, text) &&
          text == Wanted(cells[f]))
        ++count;
    }
    if (count > bestCount) {
      best = index;
      bestCount = count;
    }
  }
  reuse = bestCount == cells.size();
  reused = best;
  if (reuse) return true;
  std::vector<bool> covered(cells.size(), false);
  if (bestCount >= 2) {
    for (uint32_t f = 0; f < cells.size(); ++f) {
      std::string text;
      covered[f] = Produce(rows, best, f, ending, text) && text == Wanted(cells[f]);
    }
    row.fallback = rows[best].name;
  }

  size_t keep = ending.size();
  for (uint32_t f = 0; f < cells.size(); ++f) {
    if (!covered[f] && cells[f].kind == SGridCell::kForm)
      keep = std::min(keep, CommonPrefix(ending, cells[f].text));
  }
  keep = CharacterStart(ending, keep);
  // A form no longer than what is kept would need an empty ending, which
  // the tables read as "no entry": keep one character less.
  for (uint32_t f = 0; f < cells.size(); ++f) {
    if (covered[f] || cells[f].kind != SGridCell::kForm) continue;
    while (cells[f].text.size() <= keep && keep > 0) keep = CharacterStart(ending, keep - 1);
    if (cells[f].text.size() <= keep) {
      error = "a form equal to the radical";
      return false;
    }
  }
  bool anyForm = false;
  row.endings.clear();
  for (uint32_t f = 0; f < cells.size(); ++f) {
    const SGridCell& cell = cells[f];
    if (covered[f]) {
      row.endings.push_back(".");
      continue;
    }
    switch (cell.kind) {
      case SGridCell::kForm:
        anyForm = true;
        row.endings.push_back(cell.text.substr(keep));
        if (StartsAsToken(row.endings.back())) {
          error = "the ending '" + row.endings.back() + "' begins with a pattern token";
          return false;
        }
        break;
      // Without a fallback "." is the infinitive; with one, only a fallback
      // that gives the infinitive too may stand behind it.
      case SGridCell::kInfinitive:
        if (!row.fallback.empty()) {
          error = "an infinitive entry behind a fallback that gives another form";
          return false;
        }
        row.endings.push_back(".");
        break;
      case SGridCell::kNone: row.endings.push_back("!"); break;
      case SGridCell::kReference: row.endings.push_back(cell.text); break;
    }
  }
  row.stems = anyForm ? ending.substr(keep) + "$" : ".";
  if (Win1252Length(row.stems) > kMaxPatternBytes) {
    error = "the stem pattern '" + row.stems + "' is too long";
    return false;
  }
  for (const std::string& text : row.endings) {
    if (Win1252Length(text) > kMaxPatternBytes) {
      error = "the ending '" + text + "' is too long";
      return false;
    }
  }
  return true;
}

std::string RowLine(const std::string& name, const SRowText& row) {
  std::string line = "row " + name + " " + row.stems;
  for (const std::string& ending : row.endings) line += " " + ending;
  if (!row.fallback.empty()) line += " fallback " + row.fallback;
  return line + "\n";
}

}  // namespace

bool BuildVerbGrid(const SVerbisteTemplate& t, const std::string& language, CVerbGrid& grid,
                   std::string& error) {
  if (language != "fr" && language != "it") {
    error = "no verb grid for the language '" + language + "'";
    return false;
  }
  grid.clear();
  for (const CGroupSources& sources : GridSources(language)) {
    std::vector<SGridCell> cells;
    for (const SCellSource& source : sources) {
      SGridCell cell;
      cell.kind = source.marker;
      if (source.tense != nullptr) {
        cell.text = t.First(source.tense, source.person);
        // An invariable past participle (été, stato is not) stands for all four.
        if (cell.text.empty() && std::string(source.tense) == kPastParticiple)
          cell.text = t.First(kPastParticiple, 0);
        if (cell.text.empty()) cell.kind = SGridCell::kNone;
      }
      if (cell.kind == SGridCell::kReference) cell.text = "#1F1";
      cells.push_back(cell);
    }
    grid.push_back(cells);
  }
  return true;
}

bool WriteVerbSource(const SVerbisteConjugation& conjugation, const SVerbClassList& list,
                     uint32_t rowsBefore, std::string& source, std::string& error) {
  std::string rows;
  std::string classes = "pos Verb\n";
  std::vector<SWrittenRow> written;
  std::vector<std::vector<size_t>> byGroup;  // written rows of each group
  uint32_t rowNumber = rowsBefore;
  for (const SVerbClass& c : list.classes) {
    const SVerbisteTemplate* t = conjugation.Find(c.templateName);
    CVerbGrid grid;
    if (t == nullptr) {
      error = "class " + std::to_string(c.id) + ": no template '" + c.templateName + "'";
      return false;
    }
    if (!BuildVerbGrid(*t, conjugation.language, grid, error)) return false;
    byGroup.resize(grid.size());
    std::string line = "class " + std::to_string(c.id) + " " + (c.name.empty() ? "." : c.name);
    for (uint32_t g = 0; g < grid.size(); ++g) {
      SRowText row;
      bool reuse = false;
      size_t reused = 0;
      if (!MakeRow(t->ending, grid[g], written, byGroup[g], row, reuse, reused, error)) {
        error = "class " + std::to_string(c.id) + " (" + c.templateName + "), group " +
                std::to_string(g + 1) + ": " + error;
        return false;
      }
      // A row written before with the same text (a reference row) serves again.
      for (const size_t index : byGroup[g]) {
        if (!reuse && RowLine("", written[index].text) == RowLine("", row)) {
          reuse = true;
          reused = index;
        }
      }
      if (!reuse) {
        if (++rowNumber == kPaddingRowNumber) {
          rows += "# Row 255 means \"no forms\" to the group table: this row keeps it "
                  "out of use.\n";
          rows += RowLine("v-unused", SRowText{"$", {"!", "!", "!", "!", "!", "!"}, ""});
          ++rowNumber;
        }
        reused = written.size();
        written.push_back({"v" + std::to_string(c.id) + "-" + std::to_string(g + 1), row});
        byGroup[g].push_back(reused);
        rows += RowLine(written.back().name, row);
      }
      line += " " + std::to_string(g + 1) + "=" + written[reused].name;
    }
    classes += line + "\n";
  }
  source = rows + "\n" + classes;
  return true;
}
