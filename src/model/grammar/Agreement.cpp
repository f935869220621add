#include "model/grammar/Agreement.h"

#include <array>

#include "base/strings/ExactText.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// The bytes a vector held on entry. The folding reads them after it has
// emptied the vector, so it works on this copy; bytes past the vector's size
// read as 0.
using OldBytes = std::array<uint8_t, CFeatureVector::kFormBytes>;

OldBytes Snapshot(const CFeatureVector& vector) {
  OldBytes old{};
  static_cast<void>(vector.GetBytes(old.data(), static_cast<uint32_t>(old.size())));
  return old;
}

// Empties the vector and gives it byte 1 alone. A zero byte leaves the
// vector without a body.
void SetOnlyFirstByte(CFeatureVector& vector, uint8_t value) {
  vector.Clear();
  if (value != 0) vector.SetByte(1, value);
}

uint8_t PersonalGender(uint32_t attributes) {
  if ((attributes & kPersonalFeminineMask) != 0) return 2;
  if ((attributes & kPersonalMasculineMask) != 0) return 1;
  return 3;
}

// --- Agreement ---

void MakeEnglishAgreement(CFeatureVector& vector, int32_t partOfSpeech, uint32_t attributes) {
  const uint8_t old1 = vector.GetByte(1);
  switch (partOfSpeech) {
    case kPosNoun:
      // Possessive forms (0x4 singular, 0x8 plural) fold onto their number.
      SetOnlyFirstByte(vector, static_cast<uint8_t>((old1 | old1 >> 2) & 0x3));
      return;
    case kPosPronoun:
      SetOnlyFirstByte(vector, (attributes & kPronounPluralMask) != 0 ? 0x2 : 0x1);
      return;
    case kPosVerb:
    case kPosAdjective:
    case kPosPossessiveAdjective:
    case kPosInterrogative:
    case kPosTitle:
      SetOnlyFirstByte(vector, 0x3);
      return;
    case kPosPersonalPronoun:
      SetOnlyFirstByte(vector, (attributes & kPersonalPluralMask) != 0 ? 0x2 : 0x1);
      return;
    case kPosQuantifier:
      // Only the fraction bit goes; the other bytes stay as they are.
      if (!vector.IsNull()) vector.AndMask(1, 0x3);
      return;
    case kPosDemonstrative:
    case kPosArticle:
      return;
    default:
      vector.Clear();
      return;
  }
}

void MakeRomanceAgreement(CFeatureVector& vector, int32_t partOfSpeech, uint32_t attributes) {
  const OldBytes old = Snapshot(vector);
  uint8_t result = 0;
  switch (partOfSpeech) {
    case kPosNoun:
    case kPosPossessiveAdjective:
      result = static_cast<uint8_t>(old[1] | old[2]);
      break;
    case kPosPronoun:
    case kPosDemonstrative:
    case kPosRelative:
    case kPosInterrogative:
      return;
    case kPosVerb:
      // Participles carry gender and number one bit higher; an infinitive
      // or gerund counts as masculine singular.
      if ((old[1] & 0x1E) != 0) {
        result = static_cast<uint8_t>(old[1] >> 1);
      } else if ((old[1] & 0x21) != 0) {
        result = 0x1;
      }
      break;
    case kPosAdjective:
    case kPosArticle:
    case kPosQuantifier: {
      uint8_t both = static_cast<uint8_t>(old[1] | old[2]);
      if ((both & 0x10) != 0) both |= 0x1;  // the apocopated masculine form
      result = static_cast<uint8_t>(both & 0x0F);
      break;
    }
    case kPosPersonalPronoun: {
      uint8_t gender = PersonalGender(attributes);
      if ((attributes & kPersonalPluralMask) != 0) gender = static_cast<uint8_t>(gender << 2);
      result = gender;
      break;
    }
    case kPosTitle:
      if ((attributes & kTitleMasculineMask) != 0) {
        result = 0x5;
      } else if ((attributes & kTitleFeminineMask) != 0) {
        result = 0xA;
      } else {
        result = 0xF;
      }
      break;
    default:
      break;
  }
  SetOnlyFirstByte(vector, result);
}

void MakeGermanAgreement(CFeatureVector& vector, int32_t partOfSpeech, uint32_t attributes) {
  const OldBytes old = Snapshot(vector);
  switch (partOfSpeech) {
    case kPosNoun: {
      vector.Clear();
      // Singular genders live in bytes 1, 3 and 5 of a noun, plurals in 2,
      // 4 and 6. A noun has a second genitive form (0x10) and a second
      // dative form (0x20); they count as genitive and dative.
      const uint8_t singular[3] = {old[1], old[3], old[5]};
      for (uint32_t gender = 0; gender < 3; ++gender) {
        uint8_t value = singular[gender];
        if ((value & 0x10) != 0) value |= 0x8;
        if ((value & 0x20) != 0) value |= 0x4;
        if (value != 0) vector.SetByte(gender + 1, value);
      }
      const auto plural = static_cast<uint8_t>(old[2] | old[4] | old[6]);
      if (plural != 0) vector.SetByte(4, plural);
      return;
    }
    case kPosPronoun:
    case kPosDemonstrative:
    case kPosArticle:
    case kPosRelative:
    case kPosPossessiveAdjective:
    case kPosInterrogative:
    case kPosTitle:
      return;
    case kPosVerb:
      vector.Clear();
      for (uint32_t pos = 1; pos <= 4; ++pos) vector.SetByte(pos, 0x0F);
      return;
    case kPosAdjective:
    case kPosQuantifier:
      // Degree and declension (six groups of four bytes) fold onto the four
      // gender bytes.
      vector.Clear();
      for (uint32_t pos = 1; pos <= 4; ++pos) {
        uint8_t value = 0;
        for (uint32_t from = pos; from < old.size(); from += 4) value |= old[from];
        if (value != 0) vector.SetByte(pos, value);
      }
      return;
    case kPosPersonalPronoun: {
      vector.Clear();
      const uint32_t pos = (attributes & kPersonalPluralMask) != 0 ? 4 : PersonalGender(attributes);
      const auto value = static_cast<uint8_t>(old[1] & 0x7);
      if (value != 0) vector.SetByte(pos, value);
      return;
    }
    default:
      vector.Clear();
      return;
  }
}

// --- Person ---

// All three persons of a number; a pronoun that names a person keeps only
// that one.
uint8_t PersonalPersons(uint32_t attributes, uint8_t persons) {
  if ((attributes & kPersonalFirstMask) != 0) return persons & 0x09;
  if ((attributes & kPersonalSecondMask) != 0) return persons & 0x12;
  if ((attributes & kPersonalThirdMask) != 0) return persons & 0x24;
  return persons;
}

void MakeEnglishPerson(CFeatureVector& vector, int32_t partOfSpeech, uint32_t attributes) {
  const OldBytes old = Snapshot(vector);
  uint8_t result = 0;
  switch (partOfSpeech) {
    case kPosNoun:
    case kPosDemonstrative:
    case kPosArticle:
      if ((old[1] & 0xA) != 0) result |= 0x20;
      if ((old[1] & 0x5) != 0) result |= 0x4;
      break;
    case kPosPronoun:
      result = (attributes & kPronounPluralMask) != 0 ? 0x20 : 0x4;
      break;
    case kPosVerb:
      result = static_cast<uint8_t>(old[2] | old[3]);
      break;
    case kPosAdjective:
    case kPosPossessiveAdjective:
    case kPosInterrogative:
    case kPosTitle:
    case kPosQuantifier:
      result = 0x24;
      break;
    case kPosPersonalPronoun:
      result = PersonalPersons(attributes, (attributes & kPersonalPluralMask) != 0 ? 0x38 : 0x07);
      break;
    default:
      break;
  }
  SetOnlyFirstByte(vector, result);
}

// `made` is the vector's agreement when the caller has it already, or null.
void MakeOtherPerson(CFeatureVector& vector, int32_t language, int32_t partOfSpeech,
                     const CAttributeSet& attributeSet, const CFeatureVector* made) {
  const uint32_t attributes = attributeSet.GetMask();
  uint8_t result = 0;
  if (partOfSpeech == kPosVerb) {
    // Bytes 2 to 10 are the tenses, one bit per person in each.
    for (uint32_t pos = 2; pos <= 10; ++pos) result |= vector.GetByte(pos);
  } else if (partOfSpeech == kPosPersonalPronoun) {
    // The singular persons are 0x1, 0x2 and 0x4; the plural ones sit three
    // bits higher.
    if ((attributes & kPersonalFirstMask) != 0) {
      result = 0x1;
    } else if ((attributes & kPersonalSecondMask) != 0) {
      result = 0x2;
    } else if ((attributes & kPersonalThirdMask) != 0) {
      result = 0x4;
    } else {
      result = 0x7;  // no person named: any of the three
    }
    if ((attributes & kPersonalPluralMask) != 0) result = static_cast<uint8_t>(result << 3);
  } else {
    // Everything else is third person; its number comes from agreement.
    CFeatureVector own;
    if (made == nullptr) {
      own = vector;
      own.MakeAgreementVector(language, partOfSpeech, attributeSet);
    }
    const CFeatureVector& agreement = made != nullptr ? *made : own;
    if (language == kLanguageGerman) {
      if ((agreement.GetByte(4) & 0x0F) != 0) result |= 0x20;
      if (((agreement.GetByte(1) | agreement.GetByte(2) | agreement.GetByte(3)) & 0x0F) != 0) {
        result |= 0x4;
      }
    } else {
      if ((agreement.GetByte(1) & 0x3) != 0) result |= 0x4;
      if ((agreement.GetByte(1) & 0xC) != 0) result |= 0x20;
    }
  }
  SetOnlyFirstByte(vector, result);
}

// --- English verb forms ---

// The forms of "be" by surface form: byte and bits.
struct SBeForm {
  const char* surface;
  uint32_t pos;
  uint8_t mask;
};

constexpr SBeForm kBeForms[] = {
    {"be", 1, 0x1},  {"am", 2, 0x1},    {"is", 2, 0x4},    {"are", 2, 0x3A},
    {"was", 3, 0x5}, {"were", 3, 0x3A}, {"being", 1, 0x4}, {"been", 1, 0x2},
};

// --- Any-form vectors ---

// Bytes 1 to `last` of the vector get `value`.
struct SAnyFormFill {
  uint32_t last;
  uint8_t value;
};

SAnyFormFill EnglishAnyForm(int32_t partOfSpeech) {
  switch (partOfSpeech) {
    case kPosNoun:
      return {2, 0xFF};
    case kPosVerb:
      return {3, 0xFF};
    case kPosAdjective:
    case kPosAdverb:
      return {1, 0x1};
    case kPosDemonstrative:
    case kPosArticle:
    case kPosPersonalPronoun:
    case kPosQuantifier:
      return {1, 0xFF};
    default:
      return {0, 0};
  }
}

SAnyFormFill GermanAnyForm(int32_t partOfSpeech) {
  switch (partOfSpeech) {
    case kPosNoun:
      return {6, 0xFF};
    case kPosPronoun:
    case kPosDemonstrative:
    case kPosArticle:
    case kPosRelative:
    case kPosPossessiveAdjective:
    case kPosQuantifier:
      return {4, 0xFF};
    case kPosVerb:
      return {9, 0xFF};
    case kPosAdjective:
      return {8, 0xFF};
    case kPosPersonalPronoun:
      return {1, 0xFF};
    default:
      return {0, 0};
  }
}

SAnyFormFill RomanceAnyForm(int32_t partOfSpeech) {
  switch (partOfSpeech) {
    case kPosNoun:
    case kPosAdjective:
    case kPosDemonstrative:
    case kPosArticle:
    case kPosQuantifier:
      return {1, 0xFF};
    case kPosVerb:
      return {9, 0xFF};
    default:
      return {0, 0};
  }
}

}  // namespace

void CFeatureVector::MakeAgreementVector(int32_t language, int32_t partOfSpeech,
                                         const CAttributeSet& attributes) {
  const uint32_t mask = attributes.GetMask();
  if (language == kLanguageEnglish) {
    MakeEnglishAgreement(*this, partOfSpeech, mask);
  } else if (IsRomanceLanguage(language)) {
    MakeRomanceAgreement(*this, partOfSpeech, mask);
  } else if (language == kLanguageGerman) {
    MakeGermanAgreement(*this, partOfSpeech, mask);
  }
}

void CFeatureVector::MakePersonVector(int32_t language, int32_t partOfSpeech,
                                      const CAttributeSet& attributes) {
  MakePersonVectorFrom(language, partOfSpeech, attributes, nullptr);
}

void CFeatureVector::MakePersonVector(int32_t language, int32_t partOfSpeech,
                                      const CAttributeSet& attributes,
                                      const CFeatureVector& agreement) {
  MakePersonVectorFrom(language, partOfSpeech, attributes, &agreement);
}

void CFeatureVector::MakePersonVectorFrom(int32_t language, int32_t partOfSpeech,
                                          const CAttributeSet& attributes,
                                          const CFeatureVector* agreement) {
  if (language == kLanguageEnglish) {
    MakeEnglishPerson(*this, partOfSpeech, attributes.GetMask());
  } else if (IsRomanceLanguage(language) || language == kLanguageGerman) {
    MakeOtherPerson(*this, language, partOfSpeech, attributes, agreement);
  }
}

void CFeatureVector::SetEnglishVerbForms(const CRefString& lemma, const CRefString& surface) {
  const uint8_t flags = GetByte(1);
  Clear();
  if (SameText(lemma, "be")) {
    for (const SBeForm& form : kBeForms) {
      if (SameText(surface, form.surface)) {
        SetByte(form.pos, form.mask);
        return;
      }
    }
    return;
  }
  // The flags of the older encoding: base form, -s form, past, past
  // participle, -ing form.
  if ((flags & 0x1) != 0) {
    OrMask(1, 0x1);
    OrMask(2, 0x3B);
  }
  if ((flags & 0x2) != 0) OrMask(2, 0x4);
  if ((flags & 0x4) != 0) OrMask(3, 0x3F);
  if ((flags & 0x8) != 0) OrMask(1, 0x2);
  if ((flags & 0x10) != 0) OrMask(1, 0x4);
}

CFeatureVector MakeAnyFormVector(int32_t language, int32_t partOfSpeech) {
  SAnyFormFill fill{0, 0};
  if (language == kLanguageEnglish) {
    fill = EnglishAnyForm(partOfSpeech);
  } else if (language == kLanguageGerman) {
    fill = GermanAnyForm(partOfSpeech);
  } else if (IsRomanceLanguage(language)) {
    fill = RomanceAnyForm(partOfSpeech);
  }
  CFeatureVector vector;
  for (uint32_t pos = 1; pos <= fill.last; ++pos) vector.SetByte(pos, fill.value);
  return vector;
}
