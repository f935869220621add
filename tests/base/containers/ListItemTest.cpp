#include "base/containers/ListItem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A list element that records its own destruction.
class CountedItem : public CListItem {
 public:
  explicit CountedItem(int* deaths = nullptr) : deaths_(deaths) {}
  ~CountedItem() override {
    if (deaths_ != nullptr) ++*deaths_;
  }

 private:
  int* deaths_;
};

class CountedNode : public CTreeItem {
 public:
  explicit CountedNode(int* deaths = nullptr) : deaths_(deaths) {}
  ~CountedNode() override {
    if (deaths_ != nullptr) ++*deaths_;
  }

 private:
  int* deaths_;
};

// The chain from its first element, checking the back links on the way.
std::vector<CListItem*> Chain(CListItem* any) {
  CListItem* head = any;
  while (head->GetPrevious() != nullptr) head = head->GetPrevious();
  std::vector<CListItem*> order;
  CListItem* previous = nullptr;
  for (CListItem* item = head; item != nullptr; item = item->GetNext()) {
    EXPECT_EQ(item->GetPrevious(), previous);
    order.push_back(item);
    previous = item;
  }
  return order;
}

TEST(ListItemTest, InsertAfterAndBeforeLinkBothDirections) {
  CListItem a, b, c;
  ListInsertAfter(&a, &c);
  ListInsertBefore(&c, &b);
  EXPECT_EQ(Chain(&b), (std::vector<CListItem*>{&a, &b, &c}));
  EXPECT_EQ(ListLast(&a), &c);
  EXPECT_EQ(ListLast(&c), &c);
  EXPECT_EQ(ListLast(nullptr), nullptr);
}

TEST(ListItemTest, InsertingNullOrItselfChangesNothing) {
  CListItem a, b;
  ListInsertAfter(&a, &b);
  ListInsertAfter(&a, nullptr);
  ListInsertAfter(nullptr, &a);
  ListInsertBefore(&b, nullptr);
  ListInsertAfter(&a, &a);
  ListInsertBefore(&b, &b);
  EXPECT_EQ(Chain(&a), (std::vector<CListItem*>{&a, &b}));
}

TEST(ListItemTest, AppendGoesBehindTheLastElementFromAnywhere) {
  CListItem a, b, c, d;
  a.Append(&b);
  a.AppendToList(&c);
  b.Append(&d);
  EXPECT_EQ(Chain(&a), (std::vector<CListItem*>{&a, &b, &c, &d}));
}

TEST(ListItemTest, UnlinkJoinsNeighboursAndLeavesElementAlone) {
  CListItem a, b, c;
  a.Append(&b);
  a.Append(&c);
  b.Unlink();
  EXPECT_EQ(b.GetNext(), nullptr);
  EXPECT_EQ(b.GetPrevious(), nullptr);
  EXPECT_EQ(Chain(&a), (std::vector<CListItem*>{&a, &c}));
}

TEST(ListItemTest, DeletingAnElementTakesItOffItsList) {
  CListItem a, c;
  int deaths = 0;
  CountedItem* b = new CountedItem(&deaths);
  a.Append(b);
  a.Append(&c);
  delete b;
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Chain(&c), (std::vector<CListItem*>{&a, &c}));
}

TEST(ListItemTest, SwapExchangesPlacesAdjacentOrApart) {
  struct Case {
    int first;
    int second;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {0, 1, {1, 0, 2, 3}},  // adjacent, at the head
      {1, 0, {1, 0, 2, 3}},  // adjacent, given in reverse order
      {1, 2, {0, 2, 1, 3}},  // adjacent, inside
      {3, 2, {0, 1, 3, 2}},  // adjacent, at the tail
      {0, 2, {2, 1, 0, 3}},  // one apart
      {0, 3, {3, 1, 2, 0}},  // the two ends
      {3, 1, {0, 3, 2, 1}},  // apart, given in reverse order
      {2, 2, {0, 1, 2, 3}},  // with itself
  };
  for (const Case& c : cases) {
    CListItem items[4];
    for (int i = 1; i < 4; ++i) items[0].Append(&items[i]);
    items[c.first].Swap(&items[c.second]);
    std::vector<CListItem*> expected;
    for (int index : c.expected) expected.push_back(&items[index]);
    EXPECT_EQ(Chain(&items[0]), expected) << "swap " << c.first << " with " << c.second;
  }
}

TEST(ListItemTest, SwapWithNullChangesNothing) {
  CListItem a, b;
  a.Append(&b);
  a.Swap(nullptr);
  EXPECT_EQ(Chain(&a), (std::vector<CListItem*>{&a, &b}));
}

TEST(ListOwnerTest, DeletingOwnerDeletesEveryChild) {
  int deaths = 0;
  CListItem before, after;
  CListOwner* owner = new CListOwner;
  before.Append(owner);
  before.Append(&after);
  CountedItem* first = new CountedItem(&deaths);
  owner->SetFirstChild(first);
  ListInsertAfter(first, new CountedItem(&deaths));
  ListInsertAfter(first, new CountedItem(&deaths));
  first->Append(new CountedItem(&deaths));
  EXPECT_TRUE(owner->IsAlive());

  delete owner;
  EXPECT_EQ(deaths, 4);
  EXPECT_EQ(Chain(&before), (std::vector<CListItem*>{&before, &after}));
}

// root
//   a
//     a1
//     a2
//   b
//   c
struct SampleTree {
  int deaths = 0;
  CountedNode* root = new CountedNode(&deaths);
  CountedNode* a = new CountedNode(&deaths);
  CountedNode* a1 = new CountedNode(&deaths);
  CountedNode* a2 = new CountedNode(&deaths);
  CountedNode* b = new CountedNode(&deaths);
  CountedNode* c = new CountedNode(&deaths);

  SampleTree() {
    root->SetFirstChild(a);
    a->AppendSibling(b);
    a->AppendSibling(c);
    a->SetFirstChild(a1);
    a1->InsertAfter(a2);
  }
  ~SampleTree() { delete root; }

  std::vector<CTreeItem*> DepthFirst() const {
    std::vector<CTreeItem*> order;
    for (CTreeItem* node = root; node != nullptr; node = node->GetNextInTree())
      order.push_back(node);
    return order;
  }
  std::vector<CTreeItem*> Children(CTreeItem* parent) const {
    std::vector<CTreeItem*> children;
    for (CTreeItem* node = parent->GetFirstChild(); node != nullptr;
         node = node->GetNextSibling()) {
      EXPECT_EQ(node->GetParent(), parent);
      children.push_back(node);
    }
    return children;
  }
};

TEST(TreeItemTest, NextInTreeWalksDepthFirst) {
  SampleTree tree;
  EXPECT_EQ(tree.DepthFirst(),
            (std::vector<CTreeItem*>{tree.root, tree.a, tree.a1, tree.a2, tree.b, tree.c}));
  EXPECT_EQ(tree.c->GetNextInTree(), nullptr);
}

TEST(TreeItemTest, TreeIndexCountsDepthFirstFromTheRoot) {
  SampleTree tree;
  const std::vector<CTreeItem*> order = tree.DepthFirst();
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(order[i]->GetTreeIndex(), static_cast<int32_t>(i));
}

TEST(TreeItemTest, TreeIndexOfChildlessFirstChildsSiblingIsTwo) {
  CTreeItem root;
  CTreeItem* first = new CTreeItem;
  CTreeItem* second = new CTreeItem;
  root.SetFirstChild(first);
  first->AppendSibling(second);
  EXPECT_EQ(root.GetTreeIndex(), 0);
  EXPECT_EQ(first->GetTreeIndex(), 1);
  EXPECT_EQ(second->GetTreeIndex(), 2);
}

TEST(TreeItemTest, AdvanceStepsOrStopsAtTheLastNode) {
  SampleTree tree;
  EXPECT_EQ(tree.root->Advance(0, false), tree.root);
  EXPECT_EQ(tree.a->Advance(2, false), tree.a2);
  EXPECT_EQ(tree.root->Advance(5, false), tree.c);
  // b is the second-last node: three steps run off the end.
  EXPECT_EQ(tree.b->Advance(3, false), nullptr);
  EXPECT_EQ(tree.b->Advance(3, true), tree.c);
  EXPECT_EQ(tree.c->Advance(1, true), tree.c);
}

TEST(TreeItemTest, GetRootFollowsTheParents) {
  SampleTree tree;
  EXPECT_EQ(tree.a2->GetRoot(), tree.root);
  EXPECT_EQ(tree.root->GetRoot(), tree.root);
}

TEST(TreeItemTest, UnlinkingFirstChildPromotesItsNextSibling) {
  SampleTree tree;
  tree.a->Unlink();
  EXPECT_EQ(tree.Children(tree.root), (std::vector<CTreeItem*>{tree.b, tree.c}));
  EXPECT_EQ(tree.a->GetParent(), nullptr);
  EXPECT_EQ(tree.a->GetNextSibling(), nullptr);
  EXPECT_EQ(tree.a->GetPreviousSibling(), nullptr);
  // The unlinked node keeps its own children and takes them with it.
  EXPECT_EQ(tree.Children(tree.a), (std::vector<CTreeItem*>{tree.a1, tree.a2}));
  delete tree.a;
  EXPECT_EQ(tree.deaths, 3);
}

TEST(TreeItemTest, UnlinkingTheOnlyChildLeavesParentWithoutChildren) {
  CTreeItem parent;
  CTreeItem* only = new CTreeItem;
  parent.SetFirstChild(only);
  only->Unlink();
  EXPECT_EQ(parent.GetFirstChild(), nullptr);
  delete only;
}

TEST(TreeItemTest, UnlinkingALaterChildKeepsTheFirst) {
  SampleTree tree;
  tree.b->Unlink();
  EXPECT_EQ(tree.Children(tree.root), (std::vector<CTreeItem*>{tree.a, tree.c}));
  delete tree.b;
}

TEST(TreeItemTest, DeletingANodeRepairsItsParentAndDeletesItsSubtree) {
  SampleTree tree;
  delete tree.a;
  EXPECT_EQ(tree.deaths, 3);
  EXPECT_EQ(tree.Children(tree.root), (std::vector<CTreeItem*>{tree.b, tree.c}));
  delete tree.c;
  EXPECT_EQ(tree.Children(tree.root), (std::vector<CTreeItem*>{tree.b}));
}

TEST(TreeItemTest, DeletingTheRootDeletesEveryNode) {
  int deaths = 0;
  CountedNode* root = new CountedNode(&deaths);
  CountedNode* child = new CountedNode(&deaths);
  root->SetFirstChild(child);
  child->AppendSibling(new CountedNode(&deaths));
  child->SetFirstChild(new CountedNode(&deaths));
  child->GetFirstChild()->SetFirstChild(new CountedNode(&deaths));
  delete root;
  EXPECT_EQ(deaths, 5);
}

TEST(TreeItemTest, SwapOfFirstAndSecondChildMovesTheFirstChildLink) {
  SampleTree tree;
  tree.a->Swap(tree.b);
  EXPECT_EQ(tree.Children(tree.root), (std::vector<CTreeItem*>{tree.b, tree.a, tree.c}));
  tree.a->Swap(tree.b);
  EXPECT_EQ(tree.Children(tree.root), (std::vector<CTreeItem*>{tree.a, tree.b, tree.c}));
  tree.c->Swap(tree.a);
  EXPECT_EQ(tree.Children(tree.root), (std::vector<CTreeItem*>{tree.c, tree.b, tree.a}));
}

TEST(TreeItemTest, SwapAcrossParentsExchangesParentsToo) {
  SampleTree tree;
  tree.a1->Swap(tree.b);
  EXPECT_EQ(tree.Children(tree.root), (std::vector<CTreeItem*>{tree.a, tree.a1, tree.c}));
  EXPECT_EQ(tree.Children(tree.a), (std::vector<CTreeItem*>{tree.b, tree.a2}));
}

TEST(TreeItemTest, InsertBeforeTheFirstChildBecomesTheFirstChild) {
  SampleTree tree;
  CountedNode* front = new CountedNode(&tree.deaths);
  CountedNode* middle = new CountedNode(&tree.deaths);
  tree.a->InsertBefore(front);
  tree.c->InsertBefore(middle);
  EXPECT_EQ(tree.Children(tree.root),
            (std::vector<CTreeItem*>{front, tree.a, tree.b, middle, tree.c}));
}

TEST(TreeItemTest, InsertAfterAndAppendSiblingShareTheParent) {
  SampleTree tree;
  CountedNode* behindA1 = new CountedNode(&tree.deaths);
  CountedNode* last = new CountedNode(&tree.deaths);
  tree.a1->InsertAfter(behindA1);
  tree.a1->AppendSibling(last);
  EXPECT_EQ(tree.Children(tree.a), (std::vector<CTreeItem*>{tree.a1, behindA1, tree.a2, last}));
}

TEST(TreeItemTest, SetFirstChildAdoptsTheWholeChain) {
  CTreeItem root;
  CTreeItem* x = new CTreeItem;
  CTreeItem* y = new CTreeItem;
  CTreeItem* z = new CTreeItem;
  ListInsertAfter(x, y);
  ListInsertAfter(y, z);
  root.SetFirstChild(x);
  EXPECT_EQ(x->GetParent(), &root);
  EXPECT_EQ(y->GetParent(), &root);
  EXPECT_EQ(z->GetParent(), &root);
  EXPECT_EQ(z->GetTreeIndex(), 3);
}

}  // namespace
