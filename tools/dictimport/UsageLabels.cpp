#include "UsageLabels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/grammar/LanguageTable.h"

namespace {

// The columns of a meaning, in the order of the language codes.
constexpr size_t kLabelLanguages = 6;

// One meaning's spellings: English, Spanish, German, French, Italian,
// Portuguese. A row of one spelling is spelled so in every language.
struct SLabelMeaning {
  const char* spellings[kLabelLanguages];
};

// The labels FreeDict's dictionaries carry most, by meaning. The register
// labels differ by language; the subject and region labels are the ones
// both sides of the German-English pair share, which read the same in
// every language.
constexpr SLabelMeaning kLabelMeanings[] = {
    // English, Spanish, German, French, Italian, Portuguese.
    {{"coll.", "coloq.", "ugs.", "fam.", "colloq.", "coloq."}},
    {{"fig.", "fig.", "übtr.", "fig.", "fig.", "fig."}},
    {{"formal", "cult.", "geh.", "sout.", "form.", "form."}},
    {{"dated", "desus.", "veraltend", "vieilli", "disus.", "desus."}},
    {{"becoming dated", "desus.", "veraltend", "vieilli", "disus.", "desus."}},
    {{"obs.", "ant.", "veraltet", "vx", "ant.", "ant."}},
    {{"archaic", "arc.", "altertümlich", "archaïque", "arc.", "arc."}},
    {{"rare", "p. us.", "selten", "rare", "raro", "raro"}},
    {{"slang", "jerga", "Slang", "arg.", "gerg.", "gír."}},
    {{"vulg.", "vulg.", "vulg.", "vulg.", "volg.", "vulg."}},
    {{"pej.", "despect.", "pej.", "péj.", "spreg.", "pej."}},
    {{"humor.", "hum.", "humor.", "plais.", "scherz.", "hum."}},
    {{"poet.", "poét.", "poet.", "poét.", "poet.", "poét."}},
    {{"prov.", "refr.", "Sprw.", "prov.", "prov.", "prov."}},
    {{"children's speech", "infant.", "Kindersprache", "enfantin", "infant.", "infant."}},
    {{"hunters' parlance", "cineg.", "Jägersprache", "vén.", "venat.", "cineg."}},
    {{"former name", "antes", "frühere Bezeichnung", "anciennement", "in passato",
      "antigamente"}},
    // Subjects.
    {{"adm."}}, {{"agr."}}, {{"anat."}}, {{"arch."}}, {{"art"}}, {{"astron."}}, {{"auto"}},
    {{"aviat."}}, {{"biochem."}}, {{"biol."}}, {{"bot."}}, {{"chem."}}, {{"comp."}},
    {{"constr."}}, {{"cook."}}, {{"econ."}}, {{"electr."}}, {{"envir."}}, {{"fin."}},
    {{"geogr."}}, {{"geol."}}, {{"hist."}}, {{"jur."}}, {{"ling."}}, {{"lit."}}, {{"mach."}},
    {{"math."}}, {{"med."}}, {{"meteo."}}, {{"mil."}}, {{"min."}}, {{"mus."}}, {{"naut."}},
    {{"ornith."}}, {{"pharm."}}, {{"phil."}}, {{"photo."}}, {{"phys."}}, {{"pol."}},
    {{"print"}}, {{"psych."}}, {{"relig."}}, {{"school"}}, {{"soc."}}, {{"sport"}},
    {{"statist."}}, {{"stud."}}, {{"techn."}}, {{"telco."}}, {{"textil."}}, {{"transp."}},
    {{"zool."}},
    // Regions, and the trade mark.
    {{"Am."}}, {{"Austr."}}, {{"Bayr."}}, {{"Br."}}, {{"Dt."}}, {{"eAm."}}, {{"Mitteldt."}},
    {{"Norddt."}}, {{"Ös."}}, {{"Sc."}}, {{"Schw."}}, {{"Süddt."}}, {{"tm"}},
};

// Spellings of the tables' meanings that some dictionaries use instead,
// each with a spelling of the table.
struct SOtherSpelling {
  const char* label;
  const char* spelling;
};
constexpr SOtherSpelling kOtherSpellings[] = {
    {"abwertend", "pej."},   {"Anatomie", "anat."},      {"Astronomie", "astron."},
    {"Chemie", "chem."},     {"Computer", "comp."},      {"Fotografie", "photo."},
    {"Geld", "fin."},        {"Informatik", "comp."},    {"jur", "jur."},
    {"med", "med."},         {"Medizin", "med."},        {"Militär", "mil."},
    {"mus", "mus."},         {"Musik", "mus."},          {"Österreich", "Ös."},
    {"Physik", "phys."},     {"Pflanze", "bot."},        {"Pflanzen", "bot."},
    {"Politik", "pol."},     {"Sport", "sport"},         {"tech", "techn."},
    {"Telekommunikation", "telco."},                     {"Tiere", "zool."},
    {"Wetter", "meteo."},    {"Zoologie", "zool."},      {"vulgär", "vulg."},
};

// The six languages' names in each of them: a converter's leftover that
// says which language a translation is in, which its dictionary says.
constexpr const char* kLanguageNames[] = {
    "English", "Spanish", "German", "French", "Italian", "Portuguese",
    "Englisch", "Spanisch", "Deutsch", "Französisch", "Italienisch", "Portugiesisch",
    "inglés", "español", "alemán", "francés", "italiano", "portugués",
    "anglais", "espagnol", "allemand", "français", "italien", "portugais",
    "inglese", "spagnolo", "tedesco", "francese", "portoghese",
    "inglês", "espanhol", "alemão", "francês", "português",
};

// What the index gives a language's name instead of a meaning's row.
constexpr size_t kLanguageNameRow = SIZE_MAX;

// Each spelling's row; where two rows share a spelling, the first.
std::unordered_map<std::string, size_t> BuildLabelIndex() {
  std::unordered_map<std::string, size_t> index;
  for (size_t row = 0; row < std::size(kLabelMeanings); ++row) {
    for (const char* spelling : kLabelMeanings[row].spellings) {
      if (spelling != nullptr) index.emplace(spelling, row);
    }
  }
  for (const SOtherSpelling& other : kOtherSpellings) {
    const auto row = index.find(other.spelling);
    if (row != index.end()) index.emplace(other.label, row->second);
  }
  for (const char* name : kLanguageNames) index.emplace(name, kLanguageNameRow);
  return index;
}

// Built once and kept for the whole process, so nothing runs at exit.
const std::unordered_map<std::string, size_t>& LabelIndex() {
  static const auto* const index = new std::unordered_map<std::string, size_t>(BuildLabelIndex());
  return *index;
}

void NormaliseTermLabels(SFreeDictTerm& term, int32_t language) {
  std::vector<std::string> labels;
  for (const std::string& label : term.labels) {
    std::string spelled = NormaliseUsageLabel(label, language);
    if (!spelled.empty() && std::find(labels.begin(), labels.end(), spelled) == labels.end()) {
      labels.push_back(std::move(spelled));
    }
  }
  term.labels = std::move(labels);
}

}  // namespace

std::string NormaliseUsageLabel(const std::string& label, int32_t language) {
  const auto found = LabelIndex().find(label);
  if (found == LabelIndex().end()) return label;
  if (found->second == kLanguageNameRow) return std::string();
  if (language < kLanguageEnglish || language > kLanguagePortuguese) return label;
  const SLabelMeaning& meaning = kLabelMeanings[found->second];
  const char* spelling = meaning.spellings[static_cast<size_t>(language - kLanguageEnglish)];
  return spelling != nullptr ? spelling : meaning.spellings[0];
}

bool IsOffensiveLabel(const std::string& label) {
  // A qualifier goes before the label it qualifies: "oft pej.".
  const size_t blank = label.find_last_of(' ');
  const std::string last = blank == std::string::npos ? label : label.substr(blank + 1);
  const auto& index = LabelIndex();
  const auto found = index.find(last);
  if (found == index.end() || found->second == kLanguageNameRow) return false;
  static const size_t vulgar = index.at("vulg.");
  static const size_t pejorative = index.at("pej.");
  return found->second == vulgar || found->second == pejorative;
}

bool HasOffensiveLabel(const SFreeDictTerm& term) {
  return std::any_of(term.labels.begin(), term.labels.end(), IsOffensiveLabel);
}

bool IsRegisterLabel(const std::string& label) {
  const size_t blank = label.find_last_of(' ');
  const std::string last = blank == std::string::npos ? label : label.substr(blank + 1);
  const auto& index = LabelIndex();
  auto found = index.find(last);
  // Labels of more than one word ("becoming dated") are found whole.
  if (found == index.end()) found = index.find(label);
  if (found == index.end() || found->second == kLanguageNameRow) return false;
  static const size_t rows[] = {index.at("coll."), index.at("slang"), index.at("dated"),
                                index.at("becoming dated"), index.at("obs."),
                                index.at("archaic")};
  return std::find(std::begin(rows), std::end(rows), found->second) != std::end(rows);
}

bool HasRegisterLabel(const SFreeDictTerm& term) {
  return std::any_of(term.labels.begin(), term.labels.end(), IsRegisterLabel);
}

bool IsComputingLabel(const std::string& label) {
  const auto& index = LabelIndex();
  const auto found = index.find(label);
  static const size_t computing = index.at("comp.");
  return found != index.end() && found->second == computing;
}

bool HasComputingLabel(const SFreeDictTerm& term) {
  return std::any_of(term.labels.begin(), term.labels.end(), IsComputingLabel);
}

void NormaliseUsageLabels(SFreeDictEntry& entry, int32_t language) {
  for (SFreeDictTerm& headword : entry.headwords) NormaliseTermLabels(headword, language);
  for (SFreeDictSense& sense : entry.senses) {
    for (SFreeDictTerm& translation : sense.translations) {
      NormaliseTermLabels(translation, language);
    }
  }
}
