/*
 * Checks how a session record starts, copies, moves and resets. Most tests fill one record with
 * values that differ from the start values, pass it through Assign, MoveFrom or Reset, and read
 * fields back. The document run is the dividing line: Assign leaves it where it was, MoveFrom
 * carries it over, and Reset clears it with the rest. Bodies behind handles may be shared after an
 * Assign, so a separate test writes to the copy and looks for changes in the source.
 */
#include "engine/sessions/EngineSession.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

namespace {

// A record with every field away from its start value.
void Fill(CEngineSession& session, const char* word) {
  session.status = 12;
  session.uiLanguage = 7;
  // Records start with inUse at 1, so 0 is the value that shows a copy took place.
  session.inUse = 0;
  ASSERT_TRUE(session.input.AppendPair(word, " "));
  ASSERT_TRUE(session.output.AppendPair(word, ""));
  CWordLinkRef link;
  link.SetWord(word);
  session.wordMap.SetWordLink(0, link);
  ASSERT_TRUE(session.dictionaryOrder.Append(1, 1));
  session.options.SetLanguage(1002);
  session.beginMarker = "<<";
  session.endMarker = ">>";
  session.sentenceCount = 4;
  session.wordCount = 9;
  session.document.state = CDocumentState::kOpen;
  session.document.sourcePath = "in.doc";
  session.document.targetPath = "out.doc";
}

TEST(EngineSessionTest, FreshRecordHasTheStartValues) {
  const CEngineSession session;
  EXPECT_TRUE(session.direction.IsEmpty());
  EXPECT_EQ(session.status, 0);
  EXPECT_EQ(session.uiLanguage, 9);
  EXPECT_EQ(session.inUse, 1);
  EXPECT_EQ(session.input.GetCount(), 0u);
  EXPECT_FALSE(session.wordMap.HasContext());
  EXPECT_TRUE(session.node.IsEmpty());
  EXPECT_TRUE(session.debugRun.IsNull());
  EXPECT_EQ(session.dictionaryOrder.GetCount(), 0u);
  EXPECT_EQ(session.options.GetLanguage(), 1000);
  EXPECT_EQ(session.document.state, CDocumentState::kNone);
  EXPECT_EQ(session.sentenceCount, -1);
  EXPECT_EQ(session.wordCount, -1);
}

TEST(EngineSessionTest, AssignCopiesEveryFieldButTheDocument) {
  CEngineSession source;
  Fill(source, "word");
  CEngineSession target;
  // The target gets a document run of its own first; with an untouched target, a skipped document
  // and a copied empty one would look alike.
  target.document.state = CDocumentState::kTranslating;
  target.document.sourcePath = "mine.doc";
  target.Assign(source);

  EXPECT_EQ(target.status, 12);
  EXPECT_EQ(target.uiLanguage, 7);
  EXPECT_EQ(target.inUse, 0);
  EXPECT_EQ(Text(target.input.GetText(0)), "word");
  EXPECT_EQ(Text(target.output.GetText(0)), "word");
  EXPECT_EQ(target.dictionaryOrder.GetCount(), 1u);
  EXPECT_EQ(target.options.GetLanguage(), 1002);
  EXPECT_EQ(Text(target.beginMarker), "<<");
  EXPECT_EQ(Text(target.endMarker), ">>");
  EXPECT_EQ(target.sentenceCount, 4);
  EXPECT_EQ(target.wordCount, 9);
  // Handles share their bodies.
  EXPECT_EQ(target.wordMap.Get(), source.wordMap.Get());
  // The document run stays with the record that had it.
  EXPECT_EQ(target.document.state, CDocumentState::kTranslating);
  EXPECT_EQ(Text(target.document.sourcePath), "mine.doc");
  EXPECT_EQ(source.document.state, CDocumentState::kOpen);
}

TEST(EngineSessionTest, CopiesChangeIndependentlyAfterAssign) {
  CEngineSession source;
  Fill(source, "word");
  CEngineSession target;
  target.Assign(source);
  ASSERT_TRUE(target.input.AppendPair("more", ""));
  // Link 0 came with the Assign, so this adds a second one to the target. The body was shared
  // until now, and the source must still count 1 afterwards.
  target.wordMap.SetWordLink(1, CWordLinkRef());
  target.beginMarker.AppendChar('!');
  EXPECT_EQ(source.input.GetCount(), 1u);
  EXPECT_EQ(source.wordMap.GetWordLinkCount(), 1u);
  EXPECT_EQ(Text(source.beginMarker), "<<");
}

TEST(EngineSessionTest, MoveFromTakesTheDocumentAlong) {
  CEngineSession source;
  Fill(source, "word");
  CEngineSession target;
  target.MoveFrom(source);
  EXPECT_EQ(target.document.state, CDocumentState::kOpen);
  EXPECT_EQ(Text(target.document.sourcePath), "in.doc");
  EXPECT_EQ(Text(target.document.targetPath), "out.doc");
  // The move empties the source's document run, so that two records never stand for the same open
  // document.
  EXPECT_EQ(source.document.state, CDocumentState::kNone);
  EXPECT_EQ(Text(source.document.sourcePath), "");
  EXPECT_EQ(target.uiLanguage, 7);
}

TEST(EngineSessionTest, ResetGivesAFreshRecordDocumentIncluded) {
  CEngineSession session;
  Fill(session, "word");
  session.Reset();
  EXPECT_EQ(session.status, 0);
  EXPECT_EQ(session.uiLanguage, 9);
  EXPECT_EQ(session.inUse, 1);
  EXPECT_EQ(session.input.GetCount(), 0u);
  EXPECT_FALSE(session.wordMap.HasContext());
  EXPECT_EQ(session.dictionaryOrder.GetCount(), 0u);
  EXPECT_EQ(Text(session.beginMarker), "");
  EXPECT_EQ(session.document.state, CDocumentState::kNone);
  EXPECT_EQ(session.sentenceCount, -1);
}

TEST(EngineSessionTest, AssigningARecordToItselfChangesNothing) {
  CEngineSession session;
  Fill(session, "word");
  // Source and target are the same object here. Clearing the target before reading the source
  // would lose the word, and emptying the source after a move would lose the document run.
  session.Assign(session);
  session.MoveFrom(session);
  EXPECT_EQ(Text(session.input.GetText(0)), "word");
  EXPECT_EQ(session.document.state, CDocumentState::kOpen);
}

}  // namespace
