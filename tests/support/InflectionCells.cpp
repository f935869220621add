/*
 * Reads every inflected form of one reading of a word from the engine, as a list of cells with
 * form number, inflection number and text. For each cell it asks the engine to inflect first and
 * falls back to the tables when the module makes no forms.
 */
#include "support/InflectionCells.h"

#include "model/elements/TransElement.h"
#include "model/rules/ObjectPath.h"

namespace {

// The status InflectEntry answers for a module that makes no surface forms.
constexpr int32_t kModuleMakesNoForms = 11;

}  // namespace

std::vector<SInflectionCell> ReadInflectionCells(CTranslationEngine& engine, int32_t session,
                                                 const CTransWord& word, int32_t alternative) {
  const CTransInfoHandle reading = word.GetSourceReading(alternative);
  const uint8_t category = reading.GetCategory();
  // The window's reading alone: the engine inflects a word's first.
  CTransWord single;
  // The caller counts alternatives from 1, so alternative 1 becomes index 0.
  single.AddAlternative(word.GetAlternative(static_cast<uint32_t>(alternative - 1)));
  std::vector<SInflectionCell> cells;
  const int32_t forms = engine.GetFormCount(session, category);
  for (int32_t f = 0; f < forms; ++f) {
    const int32_t count = engine.GetInflectionCount(session, category, f);
    for (int32_t i = 0; i < count; ++i) {
      // A fresh copy for each cell, so attributes filled in for one do not carry over.
      CTransWord cell = single;
      engine.FillDefaultAttributes(session, &cell, category, f, i);
      CWideString text = engine.InflectEntry(session, cell);
      // An empty text with another status is kept as the cell's answer.
      if (engine.TakeSessionStatus(session) == kModuleMakesNoForms && text.GetLength() == 0) {
        text = engine.GenerateFormFromTables(session, reading, f, i);
      }
      cells.push_back(SInflectionCell{f, i, text});
    }
  }
  return cells;
}
