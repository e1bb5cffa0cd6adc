/*
 * Exercises DelegateList1, which owns IDelegate1 pointers and calls them in the order they were
 * added. F, G and H each append a letter and their argument to the shared calls string, which the
 * fixture clears before every test. That string therefore records both the order and the count of
 * calls. Adding an equal delegate raises a report yet still appends it. Null entries are skipped
 * and removed while Call runs, and the list deletes what it holds when destroyed.
 */
#include "util/delegate.h"

#include <string>

#include <gtest/gtest.h>

#include "support/assert_capture.h"

namespace {

std::string calls;
void F(int arg) {
    calls += "f" + std::to_string(arg);
}
void G(int arg) {
    calls += "g" + std::to_string(arg);
}
void H(int arg) {
    calls += "h" + std::to_string(arg);
}

class DelegateTest : public testing::Test {
protected:
    void SetUp() override { calls.clear(); }
};

TEST_F(DelegateTest, EmptyListCallsNothing) {
    util::DelegateList1<int> list;
    list.Call(1);
    EXPECT_EQ(calls, "");
}

TEST_F(DelegateTest, CallsEveryDelegateInOrderOfAddingOncePerCall) {
    util::DelegateList1<int> list;
    // Add returns the list itself, which lets these calls chain.
    list.Add(util::MakeFuncDelegate(F))
        .Add(util::MakeFuncDelegate(G))
        .Add(util::MakeFuncDelegate(H));
    list.Call(1);
    list.Call(2);
    EXPECT_EQ(calls, "f1g1h1f2g2h2");
}

TEST_F(DelegateTest, DuplicateIsReportedAndStillAppended) {
    AssertCapture capture;
    util::DelegateList1<int> list;
    list.Add(util::MakeFuncDelegate(F));
    EXPECT_TRUE(capture.Empty());
    list.Add(util::MakeFuncDelegate(F));
    // Two separately built delegates wrapping F count as duplicates, so equality comes from their
    // targets and not their addresses.
    EXPECT_TRUE(capture.Only("false", "util/delegate_impl"));
    list.Call(7);
    EXPECT_EQ(calls, "f7f7");
    EXPECT_EQ(list.Size(), 2u);
}

TEST_F(DelegateTest, NullEntriesAreSkippedAndDroppedDuringACall) {
    util::DelegateList1<int> list;
    // After the call only the G entry remains, so Call removes the null entries it passes over.
    list.Add(nullptr).Add(util::MakeFuncDelegate(G)).Add(nullptr);
    list.Call(3);
    EXPECT_EQ(calls, "g3");
    EXPECT_EQ(list.Size(), 1u);
}

TEST_F(DelegateTest, EqualsComparesTargetsAndRejectsNull) {
    util::FuncDelegate1<int> f(F);
    util::FuncDelegate1<int> alsoF(F);
    util::FuncDelegate1<int> g(G);
    EXPECT_FALSE(f.Equals(nullptr));
    EXPECT_TRUE(f.Equals(&alsoF));
    EXPECT_FALSE(f.Equals(&g));
    EXPECT_TRUE(f.MatchesType(typeid(util::FuncDelegate1<int>)));
    // MatchesType compares against the exact dynamic type, so the interface type does not match.
    EXPECT_FALSE(f.MatchesType(typeid(util::IDelegate1<int>)));
}

// A delegate kind other than FuncDelegate1 never equals a function delegate.
class OtherDelegate : public util::IDelegate1<int> {
public:
    bool MatchesType(const std::type_info& type) const override {
        return type == typeid(OtherDelegate);
    }
    void Call(int) override {}
    bool Equals(const util::IDelegate1<int>*) const override { return false; }
};

TEST_F(DelegateTest, OtherDelegateKindsAreNotEqual) {
    util::FuncDelegate1<int> f(F);
    OtherDelegate other;
    EXPECT_FALSE(f.Equals(&other));
}

// The list deletes what it holds.
int destroyed = 0;
class CountsDestruction : public util::FuncDelegate1<int> {
public:
    CountsDestruction() : util::FuncDelegate1<int>(F) {}
    // Counting in the destructor lets the test see the list delete each owned pointer when it
    // leaves scope.
    ~CountsDestruction() override { ++destroyed; }
};

TEST_F(DelegateTest, ListDeletesItsDelegates) {
    destroyed = 0;
    {
        util::DelegateList1<int> list;
        list.Add(new CountsDestruction).Add(new CountsDestruction);
    }
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
