#include "net/transport/memory_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "net_helpers.h"

using nettest::Bytes;

TEST(MemoryLink, CarriesMessagesInOrderBothWays) {
  auto [a, b] = MakeMemoryLinkPair();
  EXPECT_EQ(a->Status(), Link::State::Open);
  EXPECT_EQ(b->Status(), Link::State::Open);
  EXPECT_EQ(a->CloseReason(), "");
  std::vector<std::uint8_t> message;
  EXPECT_FALSE(b->Receive(message));

  a->Send(Bytes("one"));
  a->Send({});
  a->Send(Bytes("three"));
  b->Send(Bytes("back"));
  ASSERT_TRUE(b->Receive(message));
  EXPECT_EQ(message, Bytes("one"));
  ASSERT_TRUE(b->Receive(message));
  EXPECT_TRUE(message.empty());
  ASSERT_TRUE(b->Receive(message));
  EXPECT_EQ(message, Bytes("three"));
  EXPECT_FALSE(b->Receive(message));
  ASSERT_TRUE(a->Receive(message));
  EXPECT_EQ(message, Bytes("back"));
}

// What was sent before the close still arrives; after it, nothing does.
TEST(MemoryLink, ClosingTellsTheOtherEndWhy) {
  auto [a, b] = MakeMemoryLinkPair();
  a->Send(Bytes("last words"));
  b->Send(Bytes("unread"));
  a->Close("the match is over");
  a->Send(Bytes("too late"));
  b->Send(Bytes("too late"));

  EXPECT_EQ(a->Status(), Link::State::Closed);
  EXPECT_EQ(b->Status(), Link::State::Closed);
  EXPECT_EQ(a->CloseReason(), "the match is over");
  EXPECT_EQ(b->CloseReason(), "the match is over");
  std::vector<std::uint8_t> message;
  ASSERT_TRUE(b->Receive(message));
  EXPECT_EQ(message, Bytes("last words"));
  EXPECT_FALSE(b->Receive(message));
  EXPECT_FALSE(a->Receive(message));  // the closing end drops what it had not read

  b->Close("a second reason");  // already closed: no change
  EXPECT_EQ(a->CloseReason(), "the match is over");
}

TEST(MemoryLink, AnEndThatGoesAwayClosesTheOther) {
  auto [a, b] = MakeMemoryLinkPair();
  a.reset();
  EXPECT_EQ(b->Status(), Link::State::Closed);
  EXPECT_FALSE(b->CloseReason().empty());
}

TEST(MemoryLink, WakesTheReceivingEndForMessagesAndTheClose) {
  auto [a, b] = MakeMemoryLinkPair();
  int woken = 0;
  b->SetWakeUp([&] { ++woken; });
  a->Send(Bytes("x"));
  a->Send(Bytes("y"));
  b->Send(Bytes("to a"));  // wakes a, which asked for nothing
  EXPECT_EQ(woken, 2);
  a->Close();
  EXPECT_EQ(woken, 3);
  b->Close();
  EXPECT_EQ(woken, 3);
}

// One end on another thread, as the relay's end is: every message arrives,
// in order, and the close after them.
TEST(MemoryLink, OneEndOnAnotherThread) {
  constexpr int kCount = 20000;
  auto [game, relay] = MakeMemoryLinkPair();
  std::atomic<int> wakes{0};
  relay->SetWakeUp([&] { ++wakes; });
  std::thread sender([&game = *game] {
    for (int i = 0; i < kCount; ++i) game.Send({std::uint8_t(i), std::uint8_t(i >> 8)});
    game.Close("done");
  });
  int next = 0;
  bool in_order = true;
  std::vector<std::uint8_t> message;
  ASSERT_TRUE(nettest::WaitUntil([&] {
    while (relay->Receive(message)) {
      in_order = in_order && message.size() == 2 && message[0] == std::uint8_t(next) &&
                 message[1] == std::uint8_t(next >> 8);
      ++next;
    }
    return next == kCount && relay->Status() == Link::State::Closed;
  }));
  sender.join();
  EXPECT_TRUE(in_order);
  EXPECT_EQ(relay->CloseReason(), "done");
  EXPECT_EQ(wakes, kCount + 1);
}
