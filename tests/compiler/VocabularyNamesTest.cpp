/*
 * Checks the code-to-name lookups in two ways: sample codes pin down exact spellings and the
 * answer for a code without a name, and totals over a code range show when a name is added or
 * dropped.
 */
#include "model/rules/VocabularyNames.h"

#include <gtest/gtest.h>

#include <string>

#include "support/RefStringText.h"

namespace vocabulary_names_test {

TEST(VocabularyNamesTest, NamesDifferFromTheKeywordsWhereTheTablesSaySo) {
  struct SCase {
    // The three lookups share this signature, so one loop can run them all.
    CRefString (*function)(uint32_t);
    uint32_t code;
    const char* name;
  };
  // Each lookup has its own numbering: 57 is "Unknown" as a node kind but "PrecedingWords" as an
  // attribute. A code without a name gives "Unknown" for node kinds and an empty string for the
  // other lookups.
  const SCase cases[] = {
      {GetNodeKindName, 141, "Particle"},      {GetNodeKindName, 57, "Unknown"},
      {GetNodeKindName, 56, "Unknown"},        {GetNodeKindName, 55, "Root"},
      {GetNodeKindName, 137, "Reserve6"},      {GetNodeKindName, 143, "Unknown"},
      {GetNodeKindName, 50, "WordNode"},       {GetNodeKindName, 153, "IntensifierBar"},
      {GetNodeKindName, 100, "NounPhrase"},    {GetNodeKindName, 51, "Unknown"},
      {GetAttributeName, 19, "Particle"},      {GetAttributeName, 25, ""},
      {GetAttributeName, 27, ""},              {GetAttributeName, 66, "IsFromPhrase"},
      {GetAttributeName, 46, "Human"},         {GetAttributeName, 28, "VerbSubject"},
      {GetAttributeName, 31, "DOPron"},        {GetAttributeName, 57, "PrecedingWords"},
      {GetAttributeName, 67, ""},              {GetAttributeValueName, 1000, "TNS_Present"},
      {GetAttributeValueName, 1, ""},          {GetAttributeValueName, 1050, "Subjunctive"},
      {GetAttributeValueName, 0, "None"},      {GetAttributeValueName, 1005, ""},
      {GetAttributeValueName, 1061, ""},       {GetAttributeValueName, 1013, "Comparative"},
      {GetAttributeValueName, 1099, "TNS_AdjFromPastPart"}, {GetAttributeValueName, 1100, ""},
  };
  for (const SCase& c : cases) EXPECT_EQ(Text(c.function(c.code)), c.name) << c.code;
  EXPECT_EQ(Text(GetIntrinsicName(300)), "InflectWord");
  EXPECT_EQ(Text(GetIntrinsicName(301)), "");
}

TEST(VocabularyNamesTest, EveryTableNamesExactlyItsCodes) {
  int nodeKinds = 0;
  int attributes = 0;
  int values = 0;
  for (uint32_t code = 0; code < 2000; ++code) {
    // Node kinds are compared with "Unknown" because their fallback is not empty; an IsEmpty test
    // would count all 2000 codes.
    nodeKinds += Text(GetNodeKindName(code)) != "Unknown";
    attributes += !GetAttributeName(code).IsEmpty();
    values += !GetAttributeValueName(code).IsEmpty();
  }
  // Adding a name below code 2000 means raising its total here. Renaming an entry leaves the
  // totals unchanged, so only the samples above can catch that.
  EXPECT_EQ(nodeKinds, 58);
  EXPECT_EQ(attributes, 64);
  // Value 0 is among these, since its name "None" is not empty.
  EXPECT_EQ(values, 99);
}

}  // namespace vocabulary_names_test
