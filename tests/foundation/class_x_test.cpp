#include "foundation/class_x.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace class_x_test {

namespace {

// Counts constructions, cleanups and destructions so tests see leaks and double releases.
struct Probe : tClassX {
  static inline int alive = 0;
  static inline int cleanups = 0;
  Probe() { ++alive; }
  ~Probe() override { --alive; }
  void Cleanup() override { ++cleanups; }
};

struct Outer : tClassX {
  Probe inner;  // embedded: marked 'A'
};

TEST(ClassX, HeapObjectStartsAtZeroAndDiesAtLastRelease) {
  Probe::alive = Probe::cleanups = 0;
  auto* probe = new Probe;
  EXPECT_TRUE(probe->IsHeapObject());
  EXPECT_EQ(probe->RefCount(), 0);
  probe->AddRef();
  probe->AddRef();
  EXPECT_EQ(probe->Release(), 1);
  EXPECT_EQ(Probe::alive, 1);
  EXPECT_EQ(probe->Release(), 0);
  EXPECT_EQ(Probe::alive, 0);
  EXPECT_EQ(Probe::cleanups, 1);
}

TEST(ClassX, StackAndEmbeddedObjectsAreNeverFreedByHolders) {
  Probe::alive = Probe::cleanups = 0;
  {
    Probe onStack;
    EXPECT_FALSE(onStack.IsHeapObject());
    EXPECT_EQ(onStack.RefCount(), 1);
    onStack.AddRef();
    onStack.Release();
    EXPECT_EQ(onStack.RefCount(), 1);
    EXPECT_EQ(Probe::alive, 1);
  }
  EXPECT_EQ(Probe::alive, 0);

  auto* outer = new Outer;
  EXPECT_TRUE(outer->IsHeapObject());
  EXPECT_FALSE(outer->inner.IsHeapObject());
  EXPECT_EQ(outer->inner.RefCount(), 1);
  outer->AddRef();
  outer->Release();
  EXPECT_EQ(Probe::alive, 0);
}

TEST(ClassX, DestroyIgnoresOtherHolders) {
  Probe::alive = Probe::cleanups = 0;
  auto* probe = new Probe;
  probe->AddRef();
  probe->AddRef();
  probe->AddRef();
  probe->Destroy();
  EXPECT_EQ(Probe::alive, 0);
  EXPECT_EQ(Probe::cleanups, 1);
}

// Root objects built between an allocation and the allocated object's constructor (argument
// temporaries, or anything after arguments that threw) are not the allocated object.
struct Holder : tClassX {
  explicit Holder(const Probe& probe) : seenCount(probe.RefCount()) {}
  int seenCount;
};

const Probe& throw_probe() {
  throw 1;
}

TEST(ClassX, OnlyTheAllocatedObjectTakesTheHeapMark) {
  Probe::alive = 0;
  auto* holder = new Holder(Probe());
  EXPECT_TRUE(holder->IsHeapObject());
  EXPECT_EQ(holder->RefCount(), 0);
  EXPECT_EQ(holder->seenCount, 1);  // the temporary was an 'A' object
  holder->AddRef();
  holder->Release();

  EXPECT_THROW(new Holder(throw_probe()), int);
  Probe onStack;
  EXPECT_FALSE(onStack.IsHeapObject());
  EXPECT_EQ(onStack.RefCount(), 1);
}

// A holder that keeps the object it is given, as collections and descriptors do.
struct Keeper : tClassX {
  explicit Keeper(Probe* kept) : probe(kept) {}
  tRef<Probe> probe;
};

TEST(ClassX, NestedNewExpressionsMarkBothObjects) {
  Probe::alive = 0;
  auto* keeper = new Keeper(new Probe);
  EXPECT_TRUE(keeper->IsHeapObject());
  EXPECT_EQ(keeper->RefCount(), 0);
  EXPECT_TRUE(keeper->probe->IsHeapObject());
  EXPECT_EQ(keeper->probe->RefCount(), 1);  // the keeper's reference only
  keeper->AddRef();
  keeper->Release();  // frees the keeper, which frees the probe
  EXPECT_EQ(Probe::alive, 0);
}

TEST(ClassX, ScopedReferenceReleasesOnExit) {
  Probe::alive = 0;
  {
    tRef<Probe> holder(new Probe);
    EXPECT_EQ(holder->RefCount(), 1);
    tRef<Probe> second = holder;
    EXPECT_EQ(holder->RefCount(), 2);
  }
  EXPECT_EQ(Probe::alive, 0);
}

TEST(ErrorRecord, TakeReturnsPendingCodeOnce) {
  tError error;
  EXPECT_TRUE(error.Checked());
  error.Set(5);
  EXPECT_FALSE(error.Checked());
  EXPECT_EQ(error.Take(), 5);
  EXPECT_TRUE(error.Checked());
  EXPECT_TRUE(error.Read());
  EXPECT_EQ(error.Take(), 0);
}

std::vector<std::string> captured;
void capture(const char* line) {
  captured.emplace_back(line);
}

TEST(Trace, LinesArePaddedTo79Characters) {
  set_debug_output(capture);
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {std::string(200, 'x'), {std::string(79, 'x'), std::string(79, 'x'), std::string(42, 'x')}},
      {"a\n\nb", {"a", "", "b"}},
      {"", {}},
      {"end\n", {"end"}},
  };
  for (const auto& c : cases) {
    captured.clear();
    trace_output(c.text.c_str());
    ASSERT_EQ(captured.size(), c.pieces.size()) << c.text;
    for (size_t index = 0; index < c.pieces.size(); ++index) {
      std::string expected = c.pieces[index];
      expected.resize(79, ' ');
      EXPECT_EQ(captured[index], expected + "\n");
    }
  }
  captured.clear();
  set_trace_switch(false);
  trace_output("hidden");
  set_trace_switch(true);
  EXPECT_TRUE(captured.empty());
  set_debug_output(nullptr);
}

TEST(Trace, TraceOffSwitchesTheSink) {
  EXPECT_EQ(trace_sink(), &trace_output);
  trace_off();
  EXPECT_EQ(trace_sink(), &trace_nothing);
}

}  // namespace

}  // namespace class_x_test
