// Verbiste's conjugation templates and verb lists (conjugation-fr.xml,
// conjugation-it.xml, verbs-fr.xml, verbs-it.xml), read into plain UTF-8
// texts, and the list of verb classes that a language's morphology source
// builds from them.
//
// A template is named "<radical>:<ending>" after its model verb ("aim:er"):
// a verb of the template is its own radical followed by the ending, and each
// of its forms is that radical followed by the form's text in the template.
// A tense holds one entry per person (six, three for the French imperative,
// five for the Italian one, one or four for the participles and the
// infinitive); an entry lists the variants, first the usual one, and may be
// empty where the form does not exist.
//
// The class list (data/morphology/<language>/verbclasses.txt) is UTF-8 text,
// one item a line, '#' lines and blank lines ignored:
//   class <id> <template> [<name>]   the class number a template gets
//   fix <template> <mood>/<tense> <person> <form> [<form>...]
//                                    replaces a template's entry
//                                    (variants and all) where verbiste's
//                                    data is wrong; further forms replace
//                                    the entries of the persons after it
//   template <name> <from>           a template of our own: a copy of
//                                    verbiste's template <from> under a new
//                                    "<radical>:<ending>" name, for verbs
//                                    verbiste files under a template they
//                                    do not follow in every form; fixes
//                                    then make it theirs
// Nothing throws: a reader answers false and says why in `error`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SVerbisteTemplate {
  std::string name;    // "aim:er"
  std::string ending;  // "er": the part of a verb's infinitive the template replaces
  // "<mood>/<tense>" ("indicative/present") to its persons' variants.
  std::map<std::string, std::vector<std::vector<std::string>>> tenses;

  // The usual text of a person (0-based) of a tense; empty when there is
  // no such form.
  std::string First(const std::string& tense, uint32_t person) const;
};

struct SVerbisteConjugation {
  std::string language;  // "fr", "it": the root element's suffix
  std::vector<SVerbisteTemplate> templates;

  const SVerbisteTemplate* Find(const std::string& name) const;
  SVerbisteTemplate* Find(const std::string& name);
};

[[nodiscard]] bool ReadVerbisteConjugation(const std::string& path,
                                           SVerbisteConjugation& conjugation,
                                           std::string& error);

// verbs-xx.xml: the template of each verb, by infinitive.
[[nodiscard]] bool ReadVerbisteVerbs(const std::string& path,
                                     std::map<std::string, std::string>& templateOfVerb,
                                     std::string& error);

struct SVerbClass {
  uint32_t id = 0;
  std::string templateName;
  std::string name;  // empty: the class stays unnamed
};

struct SVerbFix {
  std::string templateName;
  std::string tense;    // "<mood>/<tense>"
  uint32_t person = 0;  // 1-based
  std::string text;
};

struct SVerbTemplateCopy {
  std::string name;  // "chie:dere"
  std::string from;  // "acclu:dere"
};

struct SVerbClassList {
  std::vector<SVerbClass> classes;
  std::vector<SVerbFix> fixes;
  std::vector<SVerbTemplateCopy> copies;

  const SVerbClass* FindClass(uint32_t id) const;
};

[[nodiscard]] bool ReadVerbClassList(const std::string& path, SVerbClassList& list,
                                     std::string& error);

// Word-list lines ("Verb <class> <infinitive>\n", UTF-8, in the layout of
// data/morphology/<language>/words.txt) for every verb of verbiste's list
// whose template the class list makes a class of, so that a dictionary
// import can give such a verb its class by name. A verb filed under a
// template that the list copies, and whose infinitive ends in the copy's
// whole name (richiedere for chie:dere copied from acclu:dere), takes the
// copy's class.
std::string WriteVerbWordList(const SVerbClassList& list,
                              const std::map<std::string, std::string>& templateOfVerb);

// Adds the list's templates of our own, then puts the list's fixes into
// the templates; false when a copy names a template the conjugation does
// not have or a name it has already, or a fix names a template, tense or
// person it does not have.
[[nodiscard]] bool ApplyVerbFixes(const SVerbClassList& list, SVerbisteConjugation& conjugation,
                                  std::string& error);

// --- Our verb grid -------------------------------------------------------------
//
// The form groups of a verb class as the language modules ask for them:
// group 1 the participles (form 1 the present participle in French, the
// gerund in Italian; forms 2 to 5 the past participle masculine singular,
// feminine singular, masculine plural, feminine plural; form 6 the
// infinitive), groups 2 to 8 the present, simple past, imperfect, future,
// conditional, present subjunctive and imperfect (past) subjunctive by
// person and number, group 9 the imperative by person and number with form
// 1 the negative second person singular (French: the affirmative form, and
// the present subjunctive for the third persons; Italian: the infinitive),
// and in French group 10 the present participle used as an adjective, which
// stays invariable.
struct SGridCell {
  enum EKind : uint8_t { kForm, kInfinitive, kNone, kReference } kind = kNone;
  std::string text;  // kForm: the text after the radical; kReference: "#1F1"
};

using CVerbGrid = std::vector<std::vector<SGridCell>>;  // [group - 1][form - 1]

// The grid of a template in the conjugation's language ("fr" or "it").
[[nodiscard]] bool BuildVerbGrid(const SVerbisteTemplate& t, const std::string& language,
                                 CVerbGrid& grid, std::string& error);

// The verb part of a morphology source: the rows and, after "pos Verb",
// the classes of the list. Rows equal in stems and endings are written
// once. Each row's stem pattern takes off only the end of the template's
// ending that its forms change, so that endings shared by many templates
// ("ai as a ons ez ont" on the whole infinitive) are one row and one text.
// `rowsBefore` is the number of rows the source defines ahead of this part:
// a row that would be number 255 (which the group table reads as "no
// forms") is taken by a padding row no class names.
[[nodiscard]] bool WriteVerbSource(const SVerbisteConjugation& conjugation,
                                   const SVerbClassList& list, uint32_t rowsBefore,
                                   std::string& source, std::string& error);
