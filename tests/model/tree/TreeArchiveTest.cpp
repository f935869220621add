// Parse trees on the archive: node references and the records of every
// node class, shared nodes, and the archives that must be refused.
#include "model/tree/TreeArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/AllocationFailure.h"
#include "base/core/Status.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"
#include "support/RefStringText.h"

namespace tree_archive_test {

// Expected bytes, spelled out from the stored layout.
class CBytes {
 public:
  CBytes& Byte(uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  CBytes& Int(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(bits >> shift));
    return *this;
  }
  CBytes& Append(const std::vector<uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // A reference without a record: tag and identity.
  CBytes& Ref(int32_t identity, int32_t tag = 0) { return Int(tag).Int(identity); }
  // A new node's reference, class and status and child-link count.
  CBytes& NewNode(int32_t identity, uint8_t classId, int32_t childLinks) {
    return Ref(identity).Byte(classId).Int(0).Int(childLinks);
  }
  const std::vector<uint8_t>& Get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> BytesOf(const CParseArchive& archive) {
  const uint8_t* bytes = archive.GetBytes();
  return bytes == nullptr ? std::vector<uint8_t>()
                          : std::vector<uint8_t>(bytes, bytes + archive.GetSize());
}

std::vector<uint8_t> Write(const CObjectRef& handle) {
  CParseArchive stream;
  CTreeArchive archive(stream);
  EXPECT_TRUE(archive.WriteRef(handle));
  return BytesOf(stream);
}

// Reads one reference from the bytes; the status in `status`.
CObjectRef Read(const std::vector<uint8_t>& bytes, int32_t* status = nullptr) {
  CParseArchive stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  CObjectRef node;
  {
    CTreeArchive archive(stream);
    const bool ok = archive.ReadRef(node);
    EXPECT_EQ(ok, !node.IsEmpty() || archive.IsOk());
  }
  if (status != nullptr) *status = stream.GetStatus();
  return node;
}

CObjectRef Word(const char* source, const char* target, uint8_t category = kPosNoun) {
  CTransWord word;
  word.SetSinglePair(source, category, 0, target, kLanguageEnglish, kLanguageGerman);
  return MakeWordNode(word);
}

CObjectPath Side(int32_t side) {
  CObjectPath path;
  path.side = side;
  return path;
}

TEST(TreeArchiveTest, AnEmptyHandleIsItsTagAndAZeroIdentity) {
  CObjectRef empty;
  empty.SetKey(7);
  EXPECT_EQ(Write(empty), CBytes().Ref(0, 7).Get());
  int32_t status = -1;
  const CObjectRef read = Read(CBytes().Ref(0, 9).Get(), &status);
  EXPECT_TRUE(read.IsEmpty());
  EXPECT_EQ(read.GetKey(), 9);
  EXPECT_EQ(status, 0);
}

TEST(TreeArchiveTest, ALoneEndMarkerTakesFiftyBytesThenEight) {
  const CObjectRef marker = MakeMarkerNode(0);
  CParseArchive stream;
  CTreeArchive archive(stream);
  ASSERT_TRUE(archive.WriteRef(marker));
  const std::vector<uint8_t> expected =
      CBytes().NewNode(1, kClassIdMarker, 0).Ref(0).Ref(0).Ref(0).Ref(0).Byte(0).Get();
  ASSERT_EQ(expected.size(), 50u);
  EXPECT_EQ(BytesOf(stream), expected);
  ASSERT_TRUE(archive.WriteRef(marker));
  EXPECT_EQ(stream.GetSize(), 58u);

  const CObjectRef read = Read(expected);
  EXPECT_EQ(read.GetNodeType(), kNodeKindEnd);
  EXPECT_EQ(read.GetClassId(), kClassIdMarker);
}

TEST(TreeArchiveTest, ARootWithAWordChildStoresTheRootOnce) {
  const CObjectRef root = MakeParseTree();
  root.AppendChild(Word("house", "Haus"));
  const std::vector<uint8_t> bytes = Write(root);
  // Root: reference, class, status, child-link count 1, three empty
  // links; then its first child's reference, record head, and the child's
  // parent link as tag and identity only.
  const std::vector<uint8_t> head = CBytes()
                                        .NewNode(1, kClassIdRoot, 1)
                                        .Ref(0)
                                        .Ref(0)
                                        .Ref(0)
                                        .NewNode(2, kClassIdWord, 0)
                                        .Ref(1)
                                        .Ref(0)
                                        .Ref(0)
                                        .Ref(0)
                                        .Get();
  ASSERT_GT(bytes.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);

  const CObjectRef read = Read(bytes);
  ASSERT_EQ(read.GetNodeType(), kNodeKindRoot);
  EXPECT_EQ(read.GetInternalRefCount(), 1);
  EXPECT_TRUE(read.GetFirstChild().GetParent().IsSame(read));
  EXPECT_EQ(Text(read.Format()), Text(root.Format()));
}

TEST(TreeArchiveTest, WordNodesSharingABodyComeBackApart) {
  const CObjectRef root = MakeParseTree();
  const CObjectRef first = Word("house", "Haus");
  root.AppendChild(first);
  root.AppendChild(MakeWordNode(first.GetTransWord()));
  ASSERT_EQ(root.GetChild(1).GetTransWord().GetBody(), root.GetChild(2).GetTransWord().GetBody());
  const CObjectRef read = Read(Write(root));
  const CTransWord one = read.GetChild(1).GetTransWord();
  const CTransWord two = read.GetChild(2).GetTransWord();
  EXPECT_NE(one.GetBody(), two.GetBody());
  EXPECT_EQ(Text(one.Format()), Text(two.Format()));
  EXPECT_EQ(Text(one.Format()), Text(first.GetTransWord().Format()));
}

// A tree with a node of every class, globals and references.
CObjectRef EveryKind() {
  const CObjectRef root = MakeParseTree();
  root.AppendChild(MakeMarkerNode(1));
  const CObjectRef verb = Word("go", "gehen", kPosVerb);
  verb.SetSlotValueAt(Side(kPathSideTarget), 20, CTaggedValue(CRefString("will")));
  const CObjectRef noun = Word("house", "Haus");
  const CObjectRef group = MakeGroupNode(100, noun);
  group.AppendChild(noun);
  group.AddGroupRef(verb);
  group.SetSlotValueAt(Side(kPathSideTarget), 24, CTaggedValue(1043));
  root.AppendChild(group);
  root.AppendChild(verb);
  root.AppendChild(MakeAuxNode(root, verb, kAuxKindAuxiliary));
  const CObjectRef punct = MakePunctNode(",");
  punct.SetSlotValueAt(Side(kPathSideTarget), 1, CTaggedValue(CRefString(";")));
  root.AppendChild(punct);
  const CObjectRef text = MakeStringNode("literal");
  text.SetSlotValueAt(Side(kPathSideSource), 5, CTaggedValue(3));
  root.AppendChild(text);
  root.AppendChild(MakeNumberNode("21st", kLanguageEnglish));
  root.AppendChild(CObjectRef(new CParseNode));
  root.AppendChild(MakeMarkerNode(0));
  root.SetGlobalVariable(0, CTaggedValue(1008));
  root.SetGlobalVariable(31, CTaggedValue(CRefString("last")));
  return root;
}

TEST(TreeArchiveTest, ATreeOfEveryKindComesBackEqual) {
  const CObjectRef root = EveryKind();
  const std::vector<uint8_t> bytes = Write(root);
  int32_t status = -1;
  const CObjectRef read = Read(bytes, &status);
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(read.IsEmpty());
  EXPECT_EQ(Text(read.Format()), Text(root.Format()));
  for (uint32_t i = 1; i <= 10; ++i) {
    const CObjectRef was = root.GetChild(i);
    const CObjectRef is = read.GetChild(i);
    EXPECT_EQ(is.GetClassId(), was.GetClassId()) << i;
    EXPECT_EQ(is.GetNodeType(), was.GetNodeType()) << i;
    EXPECT_EQ(Text(is.GetText()), Text(was.GetText())) << i;
    EXPECT_EQ(is.GetInternalRefCount(), was.GetInternalRefCount()) << i;
  }
  EXPECT_EQ(read.GetGlobalVariable(0).GetNumber(), 1008);
  EXPECT_EQ(Text(read.GetGlobalVariable(31).GetText()), "last");
  // References come back to the nodes of the new tree.
  EXPECT_TRUE(read.GetTopNode(1).IsSame(read.GetChild(3)));
  EXPECT_EQ(Text(read.GetChild(4).GetText()), "will");
  const CObjectRef group = read.GetChild(2);
  EXPECT_TRUE(group.GetGroupRefs().IsSame(group.GetFirstChild()));
  EXPECT_EQ(group.GetSlotValueAt(Side(kPathSideTarget), 24).GetNumber(), 1043);
  EXPECT_EQ(Text(read.GetChild(5).GetText()), ";");
  EXPECT_EQ(read.GetChild(6).GetSlotValueAt(Side(kPathSideSource), 5).GetNumber(), 3);
  EXPECT_TRUE(read.GetChild(7).TestOpAt(CObjectPath(), CReadingOp(ReadingOpCategory, 20, CTaggedValue(0))));
  EXPECT_EQ(read.GetChild(7).GetSlotValueAt(Side(kPathSideTarget), 62).GetNumber(), 1);
  // Written again, the tree read gives the same bytes.
  EXPECT_EQ(Write(read), bytes);
}

// A group's own values are read into a block of their own, made only for
// a group that stored any; without memory for it the read fails whole.
TEST(TreeArchiveTest, GroupValuesNeedTheirBlockOnlyWhenStored) {
  const CObjectRef root = MakeParseTree();
  const CObjectRef plain = MakeGroupNode(100, CObjectRef());
  const CObjectRef valued = MakeGroupNode(101, CObjectRef());
  valued.SetSlotValueAt(Side(kPathSideSource), 7, CTaggedValue());
  root.AppendChild(plain);
  const std::vector<uint8_t> plainBytes = Write(root);
  root.AppendChild(valued);
  const std::vector<uint8_t> bytes = Write(root);
  {
    CAllocationFailureScope failing(kGroupValueAllocations, 1);
    EXPECT_FALSE(Read(plainBytes).IsEmpty());
    int32_t status = -1;
    EXPECT_TRUE(Read(bytes, &status).IsEmpty());
    EXPECT_EQ(status, kStatusOutOfMemory);
  }
  const CObjectRef read = Read(bytes);
  ASSERT_FALSE(read.IsEmpty());
  // The empty value stored on the group still hides the (empty) primary.
  EXPECT_EQ(read.GetChild(2).GetSlotValueAt(Side(kPathSideSource), 7).GetType(),
            CTaggedValue::kTypeEmpty);
  EXPECT_EQ(Write(read), bytes);
}

TEST(TreeArchiveTest, LongAndDeepTreesAreReadWithoutNesting) {
  const CObjectRef wide = MakeParseTree();
  for (int i = 0; i < 100000; ++i) wide.PrependChild(MakeMarkerNode(i & 1));
  const CObjectRef wideRead = Read(Write(wide));
  ASSERT_FALSE(wideRead.IsEmpty());
  EXPECT_EQ(wideRead.GetInternalRefCount(), 100000);

  const CObjectRef deep = MakeParseTree();
  CObjectRef at = deep;
  for (int32_t i = 0; i < kMaxTreeDepth; ++i) {
    const CObjectRef child = MakeMarkerNode(1);
    at.AppendChild(child);
    at = child;
  }
  const CObjectRef deepRead = Read(Write(deep));
  ASSERT_FALSE(deepRead.IsEmpty());
  CObjectRef bottom = deepRead;
  while (!bottom.GetFirstChild().IsEmpty()) bottom = bottom.GetFirstChild();
  EXPECT_EQ(CObjectRef::CountAncestors(bottom), kMaxTreeDepth);
  // The tree read knows its depth: nothing more goes below its deepest node.
  bottom.AppendChild(MakeMarkerNode(1));
  EXPECT_TRUE(bottom.GetFirstChild().IsEmpty());
}

// A chain of `count` base nodes, each the only child of the one before, as
// the archive stores it.
std::vector<uint8_t> Chain(int32_t count) {
  CBytes bytes;
  for (int32_t i = 1; i <= count; ++i) {
    bytes.NewNode(i, kClassIdBase, i < count ? 1 : 0).Ref(i - 1).Ref(0).Ref(0);
  }
  bytes.Ref(0);
  return bytes.Get();
}

TEST(TreeArchiveTest, ACraftedChainIsReadUpToTheDepthLimit) {
  int32_t status = -1;
  EXPECT_FALSE(Read(Chain(kMaxTreeDepth + 1), &status).IsEmpty());
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Read(Chain(kMaxTreeDepth + 2), &status).IsEmpty());
  EXPECT_EQ(status, kArchiveStatusDamaged);
}

TEST(TreeArchiveTest, DamagedArchivesAreRefused) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      // A and B each the other's parent and only child.
      {"a cycle", CBytes()
                      .NewNode(1, kClassIdBase, 1)
                      .NewNode(2, kClassIdBase, 1)
                      .Ref(1)
                      .Ref(0)
                      .Ref(0)
                      .Ref(1)
                      .Ref(0)
                      .Ref(0)
                      .Ref(2)
                      .Get()},
      // R's child C is also the first child of P, which R's group
      // reference leads to.
      {"a child under two parents", CBytes()
                                        .NewNode(1, kClassIdGroup, 1)
                                        .Ref(0)
                                        .Ref(0)
                                        .Ref(0)
                                        .NewNode(2, kClassIdBase, 0)
                                        .Ref(1)
                                        .Ref(0)
                                        .Ref(0)
                                        .Ref(0)
                                        .Int(0)
                                        .Int(1)
                                        .NewNode(3, kClassIdBase, 1)
                                        .Ref(0)
                                        .Ref(0)
                                        .Ref(0)
                                        .Ref(2)
                                        .Byte(0).Int(0).Int(0).Int(67).Byte(0)
                                        .Byte(0).Int(0).Int(0).Int(67).Byte(0)
                                        .Int(100)
                                        .Get()},
      {"a child-link count above the links", CBytes()
                                                 .NewNode(1, kClassIdBase, 2)
                                                 .Ref(0)
                                                 .Ref(0)
                                                 .Ref(0)
                                                 .NewNode(2, kClassIdBase, 0)
                                                 .Ref(1)
                                                 .Ref(0)
                                                 .Ref(0)
                                                 .Ref(0)
                                                 .Get()},
      {"a child-link count below the links", CBytes()
                                                 .NewNode(1, kClassIdBase, 0)
                                                 .Ref(0)
                                                 .Ref(0)
                                                 .Ref(0)
                                                 .NewNode(2, kClassIdBase, 0)
                                                 .Ref(1)
                                                 .Ref(0)
                                                 .Ref(0)
                                                 .Ref(0)
                                                 .Get()},
      {"a top with a sibling", CBytes()
                                   .NewNode(1, kClassIdBase, 0)
                                   .Ref(0)
                                   .NewNode(2, kClassIdBase, 0)
                                   .Ref(0)
                                   .Ref(0)
                                   .Ref(1)
                                   .Ref(0)
                                   .Ref(0)
                                   .Ref(0)
                                   .Get()},
      // A group that is its own primary referent.
      {"a group referring to itself", CBytes()
                                          .NewNode(1, kClassIdGroup, 0)
                                          .Ref(0)
                                          .Ref(0)
                                          .Ref(0)
                                          .Ref(0)
                                          .Int(0)
                                          .Int(1)
                                          .Ref(1)
                                          .Byte(0).Int(0).Int(0).Int(67).Byte(0)
                                          .Byte(0).Int(0).Int(0).Int(67).Byte(0)
                                          .Int(100)
                                          .Get()},
      {"nine group places", CBytes()
                                .NewNode(1, kClassIdGroup, 0)
                                .Ref(0)
                                .Ref(0)
                                .Ref(0)
                                .Ref(0)
                                .Int(0)
                                .Int(9)
                                .Get()},
      {"class 9", CBytes().Ref(1).Byte(9).Int(0).Int(0).Get()},
      {"class 255", CBytes().Ref(1).Byte(255).Get()},
  };
  for (const auto& c : cases) {
    int32_t status = -1;
    EXPECT_TRUE(Read(c.bytes, &status).IsEmpty()) << c.name;
    EXPECT_EQ(status, kArchiveStatusDamaged) << c.name;
  }
}

// The global table of a new root as the writer lays it out: what follows
// the record head (17 bytes), the four links (32) and the empty registry (8).
std::vector<uint8_t> EmptyGlobals() {
  const std::vector<uint8_t> root = Write(MakeParseTree());
  return std::vector<uint8_t>(root.begin() + 57, root.end());
}

// A tree whose group refers to a node of the tree, as the writer writes
// it; the reference is taken out again afterwards, so that the tree in
// memory is freed.
struct SReferringTree {
  CObjectRef root = MakeParseTree();
  CObjectRef group;
  CObjectRef referent;

  std::vector<uint8_t> Written() const {
    const std::vector<uint8_t> bytes = Write(root);
    group.RemoveGroupRef(referent);
    return bytes;
  }
};

enum class EReferent { kRoot, kParent };

// Root R with a child P, and a group G that refers to R or P: G is P's
// child (`underParent`) or R's.
std::vector<uint8_t> GroupReferring(EReferent referent, bool underParent) {
  SReferringTree tree;
  const CObjectRef parent(new CParseNode);
  tree.root.AppendChild(parent);
  tree.referent = referent == EReferent::kRoot ? tree.root : parent;
  tree.group = MakeGroupNode(100, tree.referent);
  (underParent ? parent : tree.root).AppendChild(tree.group);
  return tree.Written();
}

// R's children P and G2, with G below P: G2 refers to P, and G to G2, so
// that P holds G, G holds G2 and G2 holds P, though none refers to its
// own ancestor.
std::vector<uint8_t> GroupsReferringRoundThroughAChild() {
  SReferringTree tree;
  const CObjectRef parent(new CParseNode);
  tree.root.AppendChild(parent);
  tree.group = MakeGroupNode(101, parent);
  tree.referent = parent;
  tree.root.AppendChild(tree.group);
  const CObjectRef lower = MakeGroupNode(100, tree.group);
  parent.AppendChild(lower);
  return tree.Written();
}

// Counted references that lead from a node back to itself, other than the
// parent and sibling links a tree cuts: every node on the cycle would stay
// alive after the archive and the reader let go (the sanitizer build's
// leak check sees them). A reference down or across the tree is no cycle.
TEST(TreeArchiveTest, ReferencesThatKeepTheirOwnHolderAliveAreRefused) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool refused;
  } cases[] = {
      {"a root that registers itself",
       CBytes().NewNode(1, kClassIdRoot, 0).Ref(0).Ref(0).Ref(0).Ref(0).Int(1).Int(0).Ref(1)
           .Append(EmptyGlobals()).Get(),
       true},
      {"a group referring to its root", GroupReferring(EReferent::kRoot, false), true},
      {"a group referring to its parent", GroupReferring(EReferent::kParent, true), true},
      {"groups referring round through a child", GroupsReferringRoundThroughAChild(), true},
      {"a group referring to its sibling", GroupReferring(EReferent::kParent, false), false},
      {"a root that registers its child",
       CBytes().NewNode(1, kClassIdRoot, 1).Ref(0).Ref(0).Ref(0)
           .NewNode(2, kClassIdBase, 0).Ref(1).Ref(0).Ref(0).Ref(0)
           .Int(1).Int(0).Ref(2).Append(EmptyGlobals()).Get(),
       false},
  };
  for (const auto& c : cases) {
    int32_t status = -1;
    EXPECT_EQ(Read(c.bytes, &status).IsEmpty(), c.refused) << c.name;
    EXPECT_EQ(status, c.refused ? kArchiveStatusDamaged : 0) << c.name;
  }
}

TEST(TreeArchiveTest, EveryTruncationIsRefused) {
  const std::vector<uint8_t> bytes = Write(EveryKind());
  for (size_t length = 1; length < bytes.size(); length += 7) {
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
    int32_t status = 0;
    EXPECT_TRUE(Read(cut, &status).IsEmpty()) << length;
    EXPECT_NE(status, 0) << length;
  }
}

TEST(TreeArchiveTest, ANodeMetAgainResolvesToTheSameNodeAcrossReads) {
  const CObjectRef root = MakeParseTree();
  const CObjectRef word = Word("a", "b");
  root.AppendChild(word);
  CParseArchive stream;
  {
    CTreeArchive writer(stream);
    ASSERT_TRUE(writer.WriteRef(root));
    ASSERT_TRUE(writer.WriteRef(word));
    EXPECT_EQ(writer.GetNodeCount(), 2u);
  }
  stream.Rewind();
  CTreeArchive reader(stream);
  CObjectRef readRoot;
  CObjectRef readWord;
  ASSERT_TRUE(reader.ReadRef(readRoot));
  ASSERT_TRUE(reader.ReadRef(readWord));
  EXPECT_TRUE(readRoot.GetFirstChild().IsSame(readWord));
}

}  // namespace tree_archive_test
