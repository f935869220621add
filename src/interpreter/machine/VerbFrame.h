// CVerbFrame: one clause read as a verb with its objects, the object on
// which verb-frame rules work. Building it reads the clause (a `Statement`
// group) into slots, one per object, particle or relative-clause
// antecedent, in clause order; the rules then find a slot by grammatical
// role or preposition, change it (another role, a preposition added,
// replaced or removed), delete it, retext an adverb, or add new objects and
// particles to the clause.
//
// What it promises:
//   - the frame owns its node handles and its slots, never the tree; every
//     change works on the tree in place through CObjectRef, so a frame may
//     outlive the tree's other owners without dangling;
//   - the slot list is fixed by Build: changes never add or remove slots, and
//     a slot keeps the kind, object type and preposition text Build read
//     (later look-ups by text see the old text);
//   - nothing reports an error through exceptions. A clause that does not
//     fit leaves status 1 (the frame is then to be discarded); every other
//     operation does less, or nothing, when the structure it needs is
//     missing;
//   - every walk is bounded: referent chains stop after kMaxReferentDepth
//     steps, and the texts the frame joins from the tree are refused past
//     kMaxVerbFrameText bytes, so a rule cannot make one instruction cost
//     without bound.
//
// The two word analysers are held as counted copies of the interpreter's
// references (they share the analysers). Not copyable.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/ObjectRef.h"

// The frame's own slot kinds, kept in a namespace of their own so that
// they cannot meet the rule language's attribute slots.
namespace verb_frame {

enum : int32_t {
  kSlotNone = 0,
  kSlotNounObject = 200,  // Object/Particle over a NounPhrase
  kSlotPrepObject = 201,  // over PrepositionPhrase = PrepositionBar + NounPhrase
  kSlotAdjectiveObject = 202,
  kSlotBarePreposition = 203,  // over a PrepositionBar alone (a verb particle)
  kSlotRelative = 204,         // a relative clause's antecedent
  kSlotOtherObject = 206,
};

}  // namespace verb_frame

// The longest text the frame joins from a node's words; a longer one is
// refused (answered empty), which also keeps it from matching anything.
inline constexpr uint32_t kMaxVerbFrameText = 4096;

// The slot kind an object type gives (with preposition text x): 0,
// `SX_Indirect` and `SX_Time` are prepositional exactly when x is not
// empty; unknown types give 206.
int32_t SlotKindForObjectType(int32_t objectType, const CRefString& preposition);

// One object of the clause. A value: copies share the node handles.
class CVerbFrameSlot {
 public:
  // An empty slot (kind 0, no nodes).
  CVerbFrameSlot() = default;
  // Reads the slot from its object node (Analyse).
  explicit CVerbFrameSlot(const CObjectRef& node);

  // Reads the object node: kind, object type, preposition and the nodes
  // under it. False, with status 1 and the fields read so far, when the
  // node lacks the children its kind needs (or is empty).
  bool Analyse();
  // The node's children's texts joined by single blanks (word nodes by
  // their `Word` attribute, other nodes by their text); empty when the
  // result would pass kMaxVerbFrameText.
  static CRefString GetWordsText(const CObjectRef& node);

  // Rebuilds the object in the tree as kind k with object type t and
  // preposition x; see VerbFrameChanges.cpp. Keeps the slot's own kind,
  // type and text, but works from the shape the object has now, so that a
  // second change of one slot neither stacks a second phrase on the first
  // nor misses a bar the first took away. Stores the bar and phrase it
  // makes. A slot whose analysis stopped early is left alone. Always true.
  bool Restructure(int32_t objectType, int32_t kind, const CRefString& preposition,
                   const CWordAnalyserRef& source, const CWordAnalyserRef& target);
  // Fills `slot` (made empty first) with a new object built from word
  // texts; the object is not in any tree. Answers `slot`.
  static CVerbFrameSlot& CreateObject(CVerbFrameSlot& slot, int32_t objectType, int32_t kind,
                                      const CRefString& preposition, const CRefString& determiner,
                                      const CRefString& word, const CWordAnalyserRef& source,
                                      const CWordAnalyserRef& target);

  int32_t status = 0;
  int32_t objectType = 0;
  int32_t kind = verb_frame::kSlotNone;
  CRefString preposition;
  CObjectRef object;
  CObjectRef nounPhrase;
  CObjectRef prepositionBar;
  CObjectRef prepositionPhrase;
  CObjectRef relativeBar;
  uint8_t relative = 0;

 private:
  // The slot's kind as the object stands now: a noun or prepositional
  // object that a change turned into the other counts as the other.
  int32_t GetShape() const;
  bool AnalyseObject();
  bool AnalyseAntecedent();
  void MakePlain(int32_t objectType);
  void MakePrepositional(int32_t objectType, const CRefString& preposition,
                         const CWordAnalyserRef& source, const CWordAnalyserRef& target);
};

// The slots in clause order. Growth as the base scheme; a failed growth
// leaves status 3000 and the list emptied.
class CVerbFrameSlotArray : public CGrowableArray<CVerbFrameSlot> {
 public:
  bool Append(const CVerbFrameSlot& slot) {
    if (Add(slot)) return true;
    RemoveAll();
    return false;
  }
  void Clear() { RemoveAll(); }
};

class CVerbFrame {
 public:
  // A frame of no clause: status 1, no slots; every operation does nothing.
  CVerbFrame();
  // Keeps the clause and shares the two analysers, then builds; a failed
  // build leaves status 1.
  CVerbFrame(const CObjectRef& clause, const CWordAnalyserRef& source,
             const CWordAnalyserRef& target);
  CVerbFrame(const CVerbFrame&) = delete;
  CVerbFrame& operator=(const CVerbFrame&) = delete;
  virtual ~CVerbFrame();

  // --- Reading the clause (VerbFrame.cpp) ---
  // Reads the clause into slots, dropping whatever an earlier build read
  // (the status is the caller's to set). False when the clause is no `Statement`,
  // has no `VerbPhrase`, a verb phrase inside the verb phrase, a relative
  // bar whose surroundings do not fit, or when the slot list ran out of
  // memory.
  bool Build();
  // The first slot with object type t (t not 0); or, for t 0 and a text,
  // the first whose preposition text is exactly x (never a bare
  // preposition); or for `SX_Direct` with the particle flag, the object
  // behind an English particle. A passive clause answers `SX_Direct` with
  // its subject when nothing else is found. Sets the current slot (-1 when
  // nothing is found).
  bool FindSlot(int32_t objectType, const CRefString& preposition, uint8_t particle);
  // The current slot's object node; empty without a current slot.
  const CObjectRef& GetCurrentSlotNode() const;
  // Looks for the adverb whose `Word` is exactly x in the adverb group right
  // after the verb; it becomes the current adverb (emptied first).
  bool FindAdverb(const CRefString& text);
  // True when an English particle was read and its text is exactly x.
  bool IsParticle(const CRefString& text) const;
  // The first word node under the verb through primary referents; empty
  // when the chain ends without one or runs past kMaxReferentDepth.
  CObjectRef GetVerbWord() const;

  // --- Changes (VerbFrameChanges.cpp) ---
  // Gives the current slot's object type t and preposition x, rebuilding
  // its subtree; nothing without a current slot.
  void Make(int32_t objectType, const CRefString& preposition);
  // Detaches the current slot's object (never a relative antecedent).
  void DeleteCurrentSlot();
  // Detaches the current adverb.
  void DeleteAdverb();
  // Removes the English particle: a prepositional object becomes a plain
  // direct object, a bare preposition is detached.
  void DeleteParticle();
  // Gives the current adverb's word the target text T.
  void MakeAdverb(const CRefString& text);

  // --- New objects and particles (VerbFrameObjects.cpp) ---
  // Builds an object from texts and inserts it by its object type. For an
  // English target "oneself" becomes the reflexive of the subject (this
  // moves the current slot).
  void AddObject(int32_t objectType, const CRefString& preposition, const CRefString& determiner,
                 const CRefString& word);
  // Builds a particle object for T and places it by the verb's
  // "Separable"/"AlwaysSeparated" features and the direct object.
  void AddParticle(const CRefString& text);

  // --- What the frame read ---
  int32_t GetStatus() const { return status_; }
  const CObjectRef& GetClause() const { return clause_; }
  const CObjectRef& GetVerbPhrase() const { return verbPhrase_; }
  const CObjectRef& GetVerb() const { return verb_; }
  const CVerbFrameSlotArray& GetSlots() const { return slots_; }
  bool IsPassive() const { return passive_ != 0; }
  int32_t GetCurrentSlot() const { return currentSlot_; }
  const CObjectRef& GetCurrentAdverb() const { return currentAdverb_; }
  bool HasParticle() const { return particleMark_ != 0; }
  int32_t GetParticleSlot() const { return particleSlot_; }
  const CWordAnalyserRef& GetSourceAnalyser() const { return source_; }
  const CWordAnalyserRef& GetTargetAnalyser() const { return target_; }

 private:
  bool ReadRelativeAntecedent();
  bool AppendSlot(const CObjectRef& node, bool justAfterVerb);
  bool FindSlotOnce(int32_t objectType, const CRefString& preposition, uint8_t particle);
  // The verb, or the adverb group right after it; empty without a verb.
  CObjectRef GetVerbAnchor() const;

  int32_t status_ = 0;
  CObjectRef clause_;
  CObjectRef verbPhrase_;
  CObjectRef verb_;
  CVerbFrameSlotArray slots_;
  uint8_t passive_ = 0;
  int32_t currentSlot_ = -1;
  CObjectRef currentAdverb_;
  CWordAnalyserRef source_;
  CWordAnalyserRef target_;
  uint8_t particleMark_ = 0;
  int32_t particleSlot_ = -1;
};

// A preposition word node for x: the target analyser's word kept to its
// preposition readings, an alternative chosen twice with the source
// analyser, expanded. A word the analyser does not know still gives a node.
CObjectRef MakePrepositionWordNode(const CRefString& text, const CWordAnalyserRef& source,
                                   const CWordAnalyserRef& target);
// The node itself when it is a word node, else the first word node down its
// chain of primary referents; empty when the chain ends without one or runs
// past kMaxReferentDepth steps.
CObjectRef FollowPrimaryToWord(const CObjectRef& node);
