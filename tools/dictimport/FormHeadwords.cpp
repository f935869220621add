/*
 * Works out which headwords are generated forms of other headwords, by running each lemma through
 * the inflector and looking its spellings up among the headwords. Headwords go in first, then Find
 * fills the lists of lemmas, and the lookups only read them, so a headword added after Find has no
 * lemmas yet. ForEachGeneratedForm is the shared loop over the inflector's cells.
 * CTranslationForms uses it too, but one word at a time, when a question first needs that word.
 */
#include "FormHeadwords.h"

#include <algorithm>

#include "ImportText.h"
#include "base/strings/CharTables.h"
#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/EndingRules.h"
#include "morphology/Inflector.h"

namespace {

bool Inflects(uint8_t inflectionClass) { return inflectionClass != 0 && inflectionClass != 255; }

// Whether the Windows-1252 letter has a small form of its own.
bool IsCapital(char c) {
  // Both casts matter for bytes above 127: compared as uint8_t, 0xE9 would differ from a signed
  // char holding the same byte, and a small accented letter would pass for a capital.
  return static_cast<char>(ToLowerChar(static_cast<uint8_t>(c))) != c;
}

// `key` set to the headword and class as the headwords are kept.
void SetKey(std::string& key, const std::string& headword, uint8_t partOfSpeech) {
  // Must build the same bytes as Key, or the lookups in GenerateCells miss; assign keeps the
  // buffer's capacity from one form to the next.
  key.assign(headword);
  key += '\t';
  key += static_cast<char>(partOfSpeech);
}

}  // namespace

std::string CFormHeadwords::Key(const std::string& headword, uint8_t partOfSpeech) {
  // Find splits the key at its first tab and reads one class byte after it, so it relies on the
  // headword holding no tab.
  return headword + '\t' + static_cast<char>(partOfSpeech);
}

void CFormHeadwords::AddHeadword(const std::string& headword, uint8_t partOfSpeech,
                                 uint8_t inflectionClass, uint32_t attributes) {
  if (headword.empty() || CountWords(headword) != 1) return;
  if (capitalNames_ && IsCapital(headword[0])) return;
  // An entry with an empty list means asked about, with no lemma known; a repeated headword keeps
  // the entry it has.
  headwords_.try_emplace(Key(headword, partOfSpeech));
  anyClassLemmas_.try_emplace(headword);
  // A headword that does not inflect can still be found as another's form, but generates none
  // itself.
  if (!Inflects(inflectionClass)) return;
  std::string seen = headword;
  seen += '\t';
  seen += static_cast<char>(partOfSpeech);
  seen += static_cast<char>(inflectionClass);
  // The attributes take part, so one headword and class with two different masks gives two lemmas,
  // each generated.
  seen += std::to_string(attributes);
  if (!lemmaSeen_.insert(std::move(seen)).second) return;
  lemmas_.push_back({headword, partOfSpeech, inflectionClass, attributes});
}

void CFormHeadwords::AskHeadword(const std::string& headword, uint8_t partOfSpeech) {
  if (headword.empty() || CountWords(headword) != 1) return;
  if (capitalNames_ && IsCapital(headword[0])) return;
  // No entry in anyClassLemmas_ is made here, so FindLemmasOfAnyClass knows this headword only if
  // AddHeadword was given it as well.
  headwords_.try_emplace(Key(headword, partOfSpeech));
}

void CFormHeadwords::Reserve(size_t headwords) {
  headwords_.reserve(headwords);
  anyClassLemmas_.reserve(headwords);
  lemmaSeen_.reserve(headwords);
  lemmas_.reserve(headwords);
}

void CFormHeadwords::Find() {
  if (inflector_ == nullptr) return;
  for (const SLemma& lemma : lemmas_) GenerateCells(lemma);
  // Two headwords that spell each other are one word's two spellings.
  std::vector<std::string> mutual;
  // Pairs are collected first and cleared after the walk. If A lists B and B lists A, clearing A
  // at once would hide the link when B's turn came, and B would stay a form of A.
  for (const auto& [key, lemmas] : headwords_) {
    const size_t tab = key.find('\t');
    const std::string form = key.substr(0, tab);
    const uint8_t partOfSpeech = static_cast<uint8_t>(key[tab + 1]);
    for (const std::string& lemma : lemmas) {
      const auto back = headwords_.find(Key(lemma, partOfSpeech));
      if (back == headwords_.end()) continue;
      if (std::find(back->second.begin(), back->second.end(), form) != back->second.end()) {
        mutual.push_back(key);
        break;
      }
    }
  }
  // The whole list goes, including lemmas that were not mutual: with A listing B and C, and only B
  // listing A, A loses C too. anyClassLemmas_ keeps its links.
  for (const std::string& key : mutual) headwords_[key].clear();
  formCount_ = 0;
  for (const auto& [key, lemmas] : headwords_) formCount_ += lemmas.empty() ? 0 : 1;
}

void CFormHeadwords::GenerateCells(const SLemma& lemma) {
  // Most cells spell no headword: the key asked for is built in one buffer.
  std::string key;
  const auto note = [&](const std::string& form) {
    // Without this, a lemma whose own spelling is among its cells would be listed as a form of
    // itself.
    if (form == lemma.headword) return;
    if (const auto written = anyClassLemmas_.find(form); written != anyClassLemmas_.end()) {
      std::vector<SClassLemma>& lemmas = written->second;
      // Several cells may share a spelling, and a lemma may come with several attribute masks, so
      // each headword and class is listed once.
      if (std::none_of(lemmas.begin(), lemmas.end(), [&](const SClassLemma& known) {
            return known.partOfSpeech == lemma.partOfSpeech && known.headword == lemma.headword;
          })) {
        lemmas.push_back({lemma.headword, lemma.partOfSpeech});
      }
    }
    SetKey(key, form, lemma.partOfSpeech);
    const auto found = headwords_.find(key);
    if (found == headwords_.end()) return;
    std::vector<std::string>& lemmas = found->second;
    if (std::find(lemmas.begin(), lemmas.end(), lemma.headword) == lemmas.end()) {
      lemmas.push_back(lemma.headword);
    }
  };
  (void)ForEachGeneratedForm(*inflector_, lemma.headword, lemma.partOfSpeech,
                             lemma.inflectionClass, lemma.attributes, note);
}

bool ForEachGeneratedForm(CInflector& inflector, const std::string& word, uint8_t partOfSpeech,
                          uint8_t inflectionClass, uint32_t attributes,
                          const std::function<void(const std::string&)>& visit) {
  // The selection stays in the inflector after the return, so a caller that relied on another
  // class must select it again.
  if (!inflector.SelectClass(partOfSpeech, inflectionClass)) return false;
  const CRefString text = CRefString::FromBytes(word.data(), static_cast<uint32_t>(word.size()));
  const CEntryInfoHandle reading =
      MakeEntryInfoHandle(text, partOfSpeech, inflectionClass, GetZeroFeatureVector(),
                          CAttributeSet(attributes), "", "", "");
  if (reading.IsNull()) return false;
  const uint8_t groups = inflector.GetFormGroupCount(partOfSpeech);
  std::string spelled;  // reused for every cell
  for (uint8_t g = 1; g <= groups; ++g) {
    const uint8_t forms = inflector.GetFormCount(partOfSpeech, g);
    for (uint8_t f = 1; f <= forms; ++f) {
      // Every cell starts again from the base word, since the call leaves its result in this
      // variable.
      CRefString form = text;
      CRefString prefix;
      bool ok = false;
      inflector.GenerateForm(form, reading, g, f, ok, prefix);
      if (!ok || form.IsEmpty()) continue;
      const CRefString whole = prefix + form;
      spelled.assign(whole.GetText(), whole.GetLength());
      // The string is overwritten by the next cell, so a visitor that keeps a form must copy it.
      visit(spelled);
    }
  }
  return true;
}

bool CTranslationForms::IsFormOf(const std::string& form, const std::string& word,
                                 uint8_t partOfSpeech) {
  if (binding_ == nullptr || binding_->GetInflector().Get() == nullptr) return false;
  std::string key = word;
  key += '\t';
  key += static_cast<char>(partOfSpeech);
  auto found = forms_.find(key);
  if (found == forms_.end()) {
    // The entry is stored before anything is generated, so a word that yields no forms keeps an
    // empty set and is not tried again.
    found = forms_.try_emplace(std::move(key)).first;
    const CRefString text =
        CRefString::FromBytes(word.data(), static_cast<uint32_t>(word.size()));
    uint8_t inflectionClass = binding_->MatchEndingRules(text, partOfSpeech, CAttributeSet(0));
    if (inflectionClass == 0 || inflectionClass == kNoRuleClass) {
      inflectionClass = RegularInflectionClass(language_, partOfSpeech);
    }
    std::unordered_set<std::string>& forms = found->second;
    // For a phrase or a word without a usable class the set stays empty, and the answer is false
    // even when form equals word.
    if (inflectionClass != 0 && inflectionClass != kNoRuleClass && CountWords(word) == 1) {
      (void)ForEachGeneratedForm(*binding_->GetInflector().Get(), word, partOfSpeech,
                                 inflectionClass, 0,
                                 [&forms](const std::string& generated) {
                                   forms.insert(LowerWindows1252(generated));
                                 });
    }
  }
  // Both sides are lower-cased, so "Leis" matches a generated "leis"; the key keeps its case, so
  // "Lei" and "lei" are generated separately.
  return found->second.count(LowerWindows1252(form)) != 0;
}

const std::vector<CFormHeadwords::SClassLemma>* CFormHeadwords::FindLemmasOfAnyClass(
    const std::string& headword) const {
  const auto found = anyClassLemmas_.find(headword);
  // An empty list is reported as null, so a caller given a pointer can count on at least one
  // lemma.
  return found == anyClassLemmas_.end() || found->second.empty() ? nullptr : &found->second;
}

const std::vector<std::string>* CFormHeadwords::FindLemmas(const std::string& headword,
                                                           uint8_t partOfSpeech) const {
  const auto found = headwords_.find(Key(headword, partOfSpeech));
  return found == headwords_.end() || found->second.empty() ? nullptr : &found->second;
}
