#include "util/singleton.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

class Counted : public util::IGetInstance<Counted> {
public:
    static inline int constructions = 0;

private:
    friend class util::IGetInstance<Counted>;
    Counted() { ++constructions; }
};

TEST(Singleton, GetInstanceConstructsOnceAndReturnsTheSameObject) {
    Counted& first = Counted::GetInstance();
    Counted& second = Counted::GetInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Counted::constructions, 1);
}

// Asks for itself from inside its own constructor, as the script manager does
// when it registers its functions.
class SelfReferencing : public util::IGetInstance<SelfReferencing> {
public:
    static inline int constructions = 0;
    static inline SelfReferencing* seenDuringConstruction = nullptr;

private:
    friend class util::IGetInstance<SelfReferencing>;
    SelfReferencing() {
        ++constructions;
        seenDuringConstruction = &SelfReferencing::GetInstance();
    }
};

TEST(Singleton, CallFromInsideTheConstructorGetsTheObjectUnderConstruction) {
    SelfReferencing& instance = SelfReferencing::GetInstance();
    EXPECT_EQ(SelfReferencing::seenDuringConstruction, &instance);
    EXPECT_EQ(SelfReferencing::constructions, 1);
}

class FailsOnce : public util::IGetInstance<FailsOnce> {
public:
    static inline int attempts = 0;

private:
    friend class util::IGetInstance<FailsOnce>;
    FailsOnce() {
        if (++attempts == 1) {
            throw std::runtime_error("first construction fails");
        }
    }
};

TEST(Singleton, ThrowingConstructorLeavesItAbsentAndTheNextCallTriesAgain) {
    EXPECT_THROW(FailsOnce::GetInstance(), std::runtime_error);
    FailsOnce& instance = FailsOnce::GetInstance();
    EXPECT_EQ(FailsOnce::attempts, 2);
    EXPECT_EQ(&instance, &FailsOnce::GetInstance());
}

// Three singletons that write their destruction to standard error, for the
// shutdown-order test that runs in a child process.
template <char Name>
class Tracer : public util::IGetInstance<Tracer<Name>> {
public:
    ~Tracer() override { std::fprintf(stderr, "~%c", Name); }

private:
    friend class util::IGetInstance<Tracer<Name>>;
    Tracer() = default;
};

// B's constructor first creates C, so C's construction completes before B's.
class MakesC : public util::IGetInstance<MakesC> {
public:
    ~MakesC() override { std::fprintf(stderr, "~B"); }

private:
    friend class util::IGetInstance<MakesC>;
    MakesC() { Tracer<'C'>::GetInstance(); }
};

TEST(SingletonDeathTest, DestroyedInReverseOrderOfCompletedConstruction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Tracer<'A'>::GetInstance();
            MakesC::GetInstance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^~B~C~A$");
}

}  // namespace

namespace {

// Built once and told about on standard error, for the exit tests below.
class Announced : public util::IGetInstance<Announced> {
public:
    ~Announced() override { std::fprintf(stderr, "~A"); }

private:
    friend class util::IGetInstance<Announced>;
    Announced() { std::fprintf(stderr, "+A"); }
};

void AskForAnnouncedAgain() {
    Announced::GetInstance();
    std::fprintf(stderr, "returned a destroyed instance");
}

// Asked for by an exit handler that runs after the instance was destroyed:
// it is not built a second time; the program says so and stops.
TEST(SingletonDeathTest, ADestroyedSingletonIsNotBuiltAgainAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(&AskForAnnouncedAgain);
            Announced::GetInstance();
            std::exit(0);
        },
        testing::ExitedWithCode(1),
        "^\\+A~Azarvok: .*Announced was asked for after it was destroyed at exit; it is not "
        "built again, and the program stops here\n$");
}

void TellWhoIsAlive() {
    std::fprintf(stderr, "hook(%d%d)", Tracer<'A'>::IsAlive() ? 1 : 0,
                 Tracer<'B'>::IsAlive() ? 1 : 0);
}

// The hook runs once, before the first singleton goes, with every one alive.
TEST(SingletonDeathTest, TheHookRunsOnceBeforeTheFirstSingletonIsDestroyed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            util::SetBeforeSingletonsDestroyed(&TellWhoIsAlive);
            Tracer<'A'>::GetInstance();
            Tracer<'B'>::GetInstance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^hook\\(11\\)~B~A$");
}

}  // namespace
