#include "processing_gate.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

class Gate : public testing::Test {
 protected:
  int replays = 0;
  ProcessingGate gate{[this] { ++replays; }};
};

TEST_F(Gate, OpenGateAdmitsAndReplaysNothing) {
  EXPECT_TRUE(gate.Admit());
  EXPECT_TRUE(gate.Admit());
  { auto hold = gate.Close(); }
  EXPECT_EQ(replays, 0) << "nothing was held back";
}

TEST_F(Gate, NotificationsWhileHeldComeAgainOnceWhenTheLastHoldEnds) {
  {
    auto creating = gate.Close();
    EXPECT_FALSE(gate.Admit());
    {
      auto nested = gate.Close();  // a gallery operation inside the creation
      EXPECT_FALSE(gate.Admit());
      EXPECT_FALSE(gate.Admit());
    }
    EXPECT_EQ(replays, 0) << "replayed while still held";
    EXPECT_TRUE(gate.Held());
  }
  EXPECT_EQ(replays, 1) << "a burst comes again once";
  EXPECT_FALSE(gate.Held());
  EXPECT_TRUE(gate.Admit());
  { auto again = gate.Close(); }
  EXPECT_EQ(replays, 1) << "the replay is not repeated by a later hold";
}

TEST_F(Gate, AMovedHoldEndsOnce) {
  {
    auto first = gate.Close();
    EXPECT_FALSE(gate.Admit());
    ProcessingGate::Hold moved(std::move(first));
    EXPECT_TRUE(gate.Held());
  }
  EXPECT_FALSE(gate.Held());
  EXPECT_EQ(replays, 1);
}

TEST_F(Gate, AReplayThatComesBackIntoTheGateIsAdmitted) {
  // The window's replay posts the notification; when it comes the gate is open again.
  ProcessingGate posting{[&] { replays += posting.Admit() ? 1 : 100; }};
  { auto hold = posting.Close(); EXPECT_FALSE(posting.Admit()); }
  EXPECT_EQ(replays, 1);
}

}  // namespace
}  // namespace vantrel
