/*
 * Holds an edited entry as a tree, with a headword above word classes and these above translation
 * lines, and checks each part before it is saved. SetSession passes the session down the tree, and
 * the typed getters walk it up and down, giving null where the expected kind is missing. A
 * translation line is turned into text by ComposeLine and back into fields by ParseLine, so the
 * two must agree on the format. No Validate calls that of its children, so each section has to be
 * validated by itself; show decides whether messages and questions appear.
 */
#include "workbench/editor/EntrySections.h"

#include <cassert>
#include <vector>

#include "workbench/common/CommandLine.h"
#include "workbench/common/Messages.h"
#include "workbench/common/PairSession.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntryValidation.h"
#include "workbench/editor/NameLists.h"

namespace {

// Equal under the string class's comparison, and of the same length.
bool SameLengthAndEqual(const CRefString& left, const CRefString& right) {
  return left.GetLength() == right.GetLength() && left.Compare(right, 0) == kCompareEqual;
}

void ShowMessages(const CEntryMessageList& messages) {
  for (const SEntryMessage& message : messages) {
    if (message.argument.IsEmpty()) {
      ShowMessage(message.id);
    } else {
      ShowMessageWithArgument(message.id, message.argument);
    }
  }
}

// A downcast guarded by the section's kind, so each kind value must belong to one class only. Null
// goes in and comes out as null, which lets the getters pass on a missing parent or child without
// a test.
template <typename T>
T* As(CEntrySection* section, int32_t kind) {
  return section != nullptr && section->GetKind() == kind ? static_cast<T*>(section) : nullptr;
}

// Which message the add-mode look-up picked, if any.
enum class EHeadwordHit { kNone, kOwn, kOther, kEvery };

struct SHeadwordHit {
  EHeadwordHit kind = EHeadwordHit::kNone;
  // For a hit in the own chain member: the item whose table holds the word
  // (the main table's under a user table for the installation's word).
  int32_t holdingItem = -1;
};

// Looks the headword up in every chain member of the session once (an
// overlay's two items are one member) and picks the message: a hit in the
// section's own member wins over one elsewhere; a hit in every member, when
// there are several, wins over both.
SHeadwordHit FindHeadwordElsewhere(const CPairSession& session, int32_t ownItem,
                                   const CRefString& headword) {
  const CWideString word = headword.ToWide();
  const int32_t ownMember = session.GetDictionaryMember(ownItem);
  const int32_t count = session.GetDictionaryCount();
  std::vector<int32_t> asked;
  int32_t hits = 0;
  SHeadwordHit picked;
  for (int32_t item = 0; item < count; ++item) {
    const int32_t member = session.GetDictionaryMember(item);
    if (member < 0) continue;
    bool seen = false;
    for (const int32_t other : asked) seen = seen || other == member;
    if (seen) continue;
    asked.push_back(member);
    if (!session.HasHeadword(member, word)) continue;
    ++hits;
    // A hit in the own member overwrites an earlier kOther, while kOther is set only over kNone.
    // The outcome therefore does not depend on the order of the dictionaries.
    if (member == ownMember) {
      picked.kind = EHeadwordHit::kOwn;
      picked.holdingItem = GetItemHoldingHeadword(session, ownItem, word);
    } else if (picked.kind == EHeadwordHit::kNone) {
      picked.kind = EHeadwordHit::kOther;
    }
  }
  // Example: items 0 and 1 are member 0 and item 2 is member 1, so two members are asked. A word
  // in both gives 2 hits of 2 and becomes kEvery. In a session with one member, 1 hit of 1 stays
  // kOwn, because the last test wants more than one member.
  if (hits > 0 && hits == static_cast<int32_t>(asked.size()) && asked.size() > 1) {
    picked.kind = EHeadwordHit::kEvery;
  }
  return picked;
}

// The message for a headword that is being added but is there already.
// Found in the table it would be added to, it names that dictionary; found
// in the installation's table under it, it names the installation's and
// says how the word is changed instead: editing it stores the user's
// version over the installation's.
CRefString HeadwordHitMessage(const CPairSession& session, const SHeadwordHit& hit, int32_t ownItem,
                              const CRefString& headword) {
  EStringId id = kStrHeadwordInOwnDictionary;
  if (hit.kind == EHeadwordHit::kOther) id = kStrHeadwordInOtherDictionary;
  if (hit.kind == EHeadwordHit::kEvery) id = kStrHeadwordInEveryDictionary;
  // Example: the word goes to user item 1 but is held by main item 0. The message then names item
  // 0's dictionary and the hint names item 1's. With an unknown holder (-1) the plain message
  // about the own dictionary is used.
  const bool installationsWord =
      hit.kind == EHeadwordHit::kOwn && hit.holdingItem >= 0 && hit.holdingItem != ownItem;
  CRefString message = GetResString(id);
  ReplacePlaceholder(message, '%', headword);
  ReplacePlaceholder(message, '#',
                     session.GetDictionaryTitle(installationsWord ? hit.holdingItem : ownItem));
  if (installationsWord) {
    CRefString hint = GetResString(kStrChangeInstalledWord);
    ReplacePlaceholder(hint, '#', session.GetDictionaryTitle(ownItem));
    message += "\n\n";
    message += hint;
  }
  return message;
}

}  // namespace

// ---------------------------------------------------------------- the base

bool CEntrySection::Validate(bool) { return true; }

// Reaches the whole subtree by recursion, but not the siblings of this section. Null is allowed;
// the checks that need a session are then left out.
void CEntrySection::SetSession(CPairSession* session) {
  session_ = session;
  for (CEntrySection* child = GetFirstChildSection(); child != nullptr;
       child = child->GetNextSection()) {
    child->SetSession(session);
  }
}

// The cast is unchecked, here and in the three getters below, so the tree may hold nothing but
// CEntrySection nodes.
CEntrySection* CEntrySection::GetParentSection() const {
  return static_cast<CEntrySection*>(GetParent());
}

CEntrySection* CEntrySection::GetFirstChildSection() const {
  return static_cast<CEntrySection*>(GetFirstChild());
}

CEntrySection* CEntrySection::GetNextSection() const {
  return static_cast<CEntrySection*>(GetNextSibling());
}

CEntrySection* CEntrySection::GetPreviousSection() const {
  return static_cast<CEntrySection*>(GetPreviousSibling());
}

void CEntrySection::AppendChild(CEntrySection* child) {
  // The child must be unlinked, since one still hanging in another place would tie two trees
  // together. The assertion vanishes in builds with NDEBUG, so callers have to keep the rule
  // themselves. The child's session is not set here either.
  assert(child != nullptr && child->GetParent() == nullptr && child->GetNext() == nullptr &&
         child->GetPrevious() == nullptr);
  CTreeItem* first = GetFirstChild();
  if (first == nullptr) {
    SetFirstChild(child);
  } else {
    first->AppendSibling(child);
  }
}

// Counts direct children, not the levels below them.
int32_t CEntrySection::GetChildCount() const {
  int32_t count = 0;
  for (CEntrySection* child = GetFirstChildSection(); child != nullptr;
       child = child->GetNextSection()) {
    ++count;
  }
  return count;
}

// ---------------------------------------------------------------- headwords

CWordClassSection* CHeadwordSection::GetWordClassSection() {
  // Only the first child is looked at; further word classes are reached through GetNextSection.
  return As<CWordClassSection>(GetFirstChildSection(), kSectionWordClass);
}

CTranslationSection* CHeadwordSection::GetTranslationSection() {
  CWordClassSection* wordClass = GetWordClassSection();
  return wordClass != nullptr ? wordClass->GetTranslationSection() : nullptr;
}

void CHeadwordSection::SetEntry(const CDictionaryEntry& entry) {
  entry_.Assign(entry);
  // The copied entry is kept without its readings, because word classes and translations are held
  // by sections of their own.
  entry_.GetReadings().RemoveAll();
}

// Copies the section's own values; the children, the text as read and the kept entry stay as they
// were.
void CHeadwordSection::Assign(const CHeadwordSection& other) {
  dictionaryIndex_ = other.dictionaryIndex_;
  text_ = other.text_;
  addMode_ = other.addMode_;
}

bool CHeadwordSection::IsEqual(const CHeadwordSection& other) const {
  // Add mode is copied by Assign but not compared: it says how the section is being edited, not
  // which headword it holds.
  return dictionaryIndex_ == other.dictionaryIndex_ && SameLengthAndEqual(text_, other.text_);
}

bool CHeadwordSection::Validate(bool show) {
  const CRefString text = Trimmed(text_);
  CEntryMessageList messages;
  // A headword still spelt as it was read skips the text check, so an existing entry can be saved
  // even if today's rules would refuse its spelling. In add mode there is no such exemption.
  const bool asRead =
      !addMode_ && !readText_.IsEmpty() && SameLengthAndEqual(text, Trimmed(readText_));
  bool ok = asRead || CheckHeadwordText(text, IsDeveloperMode(), messages);
  // Tested even after a bad text, so both messages can appear in one go.
  if (GetFirstChildSection() == nullptr) {
    messages.push_back(SEntryMessage{kStrHeadwordWithoutClass, CRefString()});
    ok = false;
  }
  if (show) ShowMessages(messages);

  const CPairSession* session = GetSession();
  // The look-up waits until the text has passed, so nobody is asked about a headword that is
  // refused anyway.
  if (addMode_ && ok && session != nullptr) {
    const SHeadwordHit hit = FindHeadwordElsewhere(*session, dictionaryIndex_, text);
    if (hit.kind != EHeadwordHit::kNone) {
      const CRefString message = HeadwordHitMessage(*session, hit, dictionaryIndex_, text);
      // With show off, a hit in another dictionary leaves ok true because the question cannot be
      // put. Hits in the own member or in every member fail either way.
      if (hit.kind == EHeadwordHit::kOther) {
        // Adding beside another dictionary's entry is allowed once asked.
        if (show) ok = AskYesNo(message, true);
      } else {
        if (show) ShowErrorText(message);
        ok = false;
      }
    }
  }
  // The trimmed text is stored even when the check fails, so the section then holds exactly the
  // text that was checked.
  text_ = text;
  return ok;
}

// ---------------------------------------------------------------- word classes

CHeadwordSection* CWordClassSection::GetHeadwordSection() {
  return As<CHeadwordSection>(GetParentSection(), kSectionHeadword);
}

CTranslationSection* CWordClassSection::GetTranslationSection() {
  return As<CTranslationSection>(GetFirstChildSection(), kSectionTranslation);
}

// Children are not copied, so the translations of the other section stay behind.
void CWordClassSection::Assign(const CWordClassSection& other) {
  wordClass_ = other.wordClass_;
  gender_ = other.gender_;
  pattern_ = other.pattern_;
}

bool CWordClassSection::IsEqual(const CWordClassSection& other) const {
  return wordClass_ == other.wordClass_ && gender_ == other.gender_ && pattern_ == other.pattern_;
}

bool CWordClassSection::IsEmpty() const {
  const CEntrySection* first = GetFirstChildSection();
  if (first == nullptr) return true;
  // Two or more children make the section count as filled, even if they are blank lines; a single
  // blank translation still counts as empty.
  if (first->GetNextSection() != nullptr) return false;
  return first->GetKind() == kSectionTranslation &&
         static_cast<const CTranslationSection*>(first)->IsEmpty();
}

bool CWordClassSection::Validate(bool show) {
  bool ok = true;
  CHeadwordSection* headword = GetHeadwordSection();
  CTranslationSection* first = GetTranslationSection();
  const CPairSession* session = GetSession();
  // The pattern question is dropped if a pattern is already chosen, if headword or session is
  // missing, or if the first translation has a source phrase.
  const bool decided = pattern_ != kPatternNotChosen || headword == nullptr || session == nullptr ||
                       (first != nullptr && !first->GetSourcePhrase().IsEmpty());
  if (!decided) {
    const CWideString word = Trimmed(headword->GetText()).ToWide();
    const int32_t patterns = session->GetInflectionPatternCount(word, wordClass_, gender_);
    // No pattern at all leaves pattern_ unchosen and passes, one is filled in silently, and
    // several fail until the user picks. The filling in happens with show off too, so a silent
    // check can change the section.
    if (patterns == 1) {
      // The one pattern is the class byte the ending rules propose (255
      // when none applies), which is what the record stores.
      pattern_ = session->MatchesEndingRule(word, wordClass_, gender_);
    } else if (patterns > 1) {
      if (show) ShowMessage(kStrMorphologyMissing);
      ok = false;
    }
  }
  // The engine would guess a missing gender from the ending, and agree
  // articles and adjectives with the guess; the user knows better.
  if (wordClass_ == kWordClassNoun && gender_ == kGenderNone && SourceMarksGender(session)) {
    if (show) ShowMessage(kStrNounWithoutGender);
    ok = false;
  }
  // Each test runs whatever the earlier ones found, so one pass can show several messages.
  if (first == nullptr) {
    if (show) ShowMessage(kStrClassWithoutTranslation);
    ok = false;
  }
  return ok;
}

// ---------------------------------------------------------------- translations

CTranslationSection::CTranslationSection(CPairSession* session)
    : CEntrySection(session), codeString_("GNK") {}

CHeadwordSection* CTranslationSection::GetHeadwordSection() {
  CWordClassSection* wordClass = GetWordClassSection();
  return wordClass != nullptr ? wordClass->GetHeadwordSection() : nullptr;
}

CWordClassSection* CTranslationSection::GetWordClassSection() {
  return As<CWordClassSection>(GetParentSection(), kSectionWordClass);
}

// The read_ snapshot is left alone: IsAsRead goes on measuring against what this section itself
// was read with.
void CTranslationSection::Assign(const CTranslationSection& other) {
  lineText_ = other.lineText_;
  attributes_.Assign(other.attributes_);
  translation_ = other.translation_;
  comment_ = other.comment_;
  sourcePhrase_ = other.sourcePhrase_;
  flag_ = other.flag_;
  codeString_ = other.codeString_;
  timeStamp_ = other.timeStamp_;
  targetClass_ = other.targetClass_;
}

// The time stamp, code string and target class count here, unlike in IsAsRead, which looks at the
// parts read_ holds.
bool CTranslationSection::IsEqual(const CTranslationSection& other) const {
  // Set equality is one-sided; both ways make it a real equality.
  return attributes_.Equals(other.attributes_) && other.attributes_.Equals(attributes_) &&
         SameLengthAndEqual(translation_, other.translation_) &&
         SameLengthAndEqual(comment_, other.comment_) &&
         SameLengthAndEqual(sourcePhrase_, other.sourcePhrase_) &&
         SameLengthAndEqual(codeString_, other.codeString_) && flag_ == other.flag_ &&
         timeStamp_ == other.timeStamp_ && targetClass_.IsEqual(other.targetClass_);
}

bool CTranslationSection::IsEmpty() const {
  // Attributes and flag do not count, so a line that carries nothing else is still empty.
  return translation_.IsEmpty() && comment_.IsEmpty() && sourcePhrase_.IsEmpty();
}

// Gives 0 when the line hangs under no word class.
uint8_t CTranslationSection::WordClassAbove() const {
  const CEntrySection* parent = GetParentSection();
  return parent != nullptr && parent->GetKind() == kSectionWordClass
             ? static_cast<const CWordClassSection*>(parent)->GetWordClass()
             : uint8_t(0);
}

// The word class above is part of the snapshot, so a line stops being as read when its class is
// changed or it moves under another one, even with its own text untouched.
void CTranslationSection::MarkAsRead() {
  read_.held = true;
  read_.wordClass = WordClassAbove();
  read_.flag = flag_;
  read_.translation = translation_;
  read_.comment = comment_;
  read_.sourcePhrase = sourcePhrase_;
  read_.attributes.Assign(attributes_);
}

bool CTranslationSection::IsAsRead() const {
  // Set equality is one-sided; both ways make it a real equality.
  return read_.held && read_.wordClass == WordClassAbove() && read_.flag == flag_ &&
         SameLengthAndEqual(read_.translation, translation_) &&
         SameLengthAndEqual(read_.comment, comment_) &&
         SameLengthAndEqual(read_.sourcePhrase, sourcePhrase_) &&
         read_.attributes.Equals(attributes_) && attributes_.Equals(read_.attributes);
}

// Example: source phrase "in time", translation "punctual" and comment "rare" give "in time :
// punctual  (rare)". Developer mode adds the flag in braces and the attributes in square brackets,
// which are written even when there are none, as ParseLine reads the line that way.
CRefString CTranslationSection::ComposeLine() {
  CRefString line;
  if (!sourcePhrase_.IsEmpty()) {
    line.Append(sourcePhrase_);
    line.AppendText(" : ");
  }
  line.Append(translation_);
  if (!comment_.IsEmpty()) {
    line.AppendText("  (");
    line.Append(comment_);
    line.AppendChar(')');
  }
  if (IsDeveloperMode()) {
    if (!codeString_.IsEmpty() && flag_ != 0) {
      // A bracket as the flag would read back as the end of the flag or
      // the start of a comment or of the attributes.
      if (Find("(){}[]", static_cast<char>(flag_)) != kNotFound) flag_ = '~';
      line.AppendText(" {");
      line.AppendChar(static_cast<char>(flag_));
      line.AppendChar('}');
    }
    line.AppendText(" [");
    line.Append(attributes_.Format());
    line.AppendChar(']');
  }
  return line;
}

void CTranslationSection::ParseLine(const CRefString& line) {
  translation_ = CRefString();
  comment_ = CRefString();
  sourcePhrase_ = CRefString();
  CRefString text = Trimmed(line);

  // Comments are cut out before the colon is looked for, so a colon inside one splits nothing: "a
  // (b: c)" gives the comment "b: c" and the translation "a". Each round deletes one pair, which
  // ends the loop; "x (a) (b)" collects "a b". An empty pair is removed without adding anything.
  for (;;) {
    const int32_t open = Find(text, '(');
    const int32_t close = Find(text, ')');
    if (open == kNotFound || close == kNotFound || close <= open) break;
    const CRefString inner =
        Trimmed(text.Mid(static_cast<uint32_t>(open + 1), static_cast<uint32_t>(close - open - 1)));
    if (!inner.IsEmpty()) {
      if (!comment_.IsEmpty()) comment_.AppendChar(' ');
      comment_.Append(inner);
    }
    text.Delete(static_cast<uint32_t>(open), static_cast<uint32_t>(close - open + 1));
  }

  // The first colon divides the line, so "a : b : c" gives the source phrase "a" and the
  // translation "b : c". Without a colon the source phrase stays empty.
  const int32_t colon = Find(text, ':');
  if (colon != kNotFound) {
    sourcePhrase_ = Trimmed(text.Left(static_cast<uint32_t>(colon)));
    text = text.Mid(static_cast<uint32_t>(colon + 1), 0xFFFF);
  }

  // Outside developer mode ComposeLine does not show the flag and attributes, so their stored
  // values must survive the parsing. Braces and brackets are then ordinary text of the
  // translation.
  if (IsDeveloperMode()) {
    const int32_t open = Find(text, '{');
    const int32_t close = open != kNotFound ? Find(text, '}', static_cast<uint32_t>(open)) : kNotFound;
    if (close != kNotFound) {
      const char flag = text.GetAt(static_cast<uint32_t>(open + 1));
      // For "{}" the character after the opening brace is the closing one, so the old flag is kept
      // while the pair is still removed from the text.
      if (flag != '{' && flag != '}') flag_ = static_cast<uint8_t>(flag);
      text.Delete(static_cast<uint32_t>(open), static_cast<uint32_t>(close - open + 1));
    }
    CRefString attributeText;
    const int32_t bracket = Find(text, '[');
    if (bracket != kNotFound) {
      // All that follows the bracket leaves the translation: "x [a" and "x [a]" both give the
      // attribute text "a" and the translation "x".
      attributeText = text.Mid(static_cast<uint32_t>(bracket + 1), 0xFFFF);
      text = text.Left(static_cast<uint32_t>(bracket));
      const int32_t closing = Find(attributeText, ']');
      if (closing != kNotFound) attributeText = attributeText.Left(static_cast<uint32_t>(closing));
      TrimBlanks(attributeText);
    }
    // A line without brackets says the line has no attributes.
    attributes_.Assign(CFeatureSpecSet(attributeText));
  }
  // Whatever the steps above did not cut out is the translation, which is why it is set last.
  translation_ = Trimmed(text);
}

bool CTranslationSection::Validate(bool show) {
  // The line is composed first because the check works on the composed text, and lineText_ is
  // thereby renewed even for a line that is not checked.
  lineText_ = ComposeLine();
  // An untouched line passes unchecked, so an old entry that breaks the present rules does not
  // block saving a change elsewhere in it.
  if (IsAsRead()) return true;
  const CWordClassSection* wordClass = GetWordClassSection();
  CEntryMessageList messages;
  const bool ok = CheckTranslationLine(lineText_, wordClass != nullptr ? wordClass->GetWordClass() : 0,
                                       IsDeveloperMode(), messages);
  if (show) ShowMessages(messages);
  return ok;
}
