/*
 * Checks order, waiting and ownership in MessageQueue with a payload that counts its living
 * instances. Posting threads hand payloads over by unique_ptr, the test thread takes the messages
 * out, and the count falls when a received message or the queue itself is destroyed. The count is
 * static and shared by the tests, so the ownership tests set it to zero before they post.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/MessageQueue.h"

namespace tavrix {
namespace {

// Counts how many payloads are alive, so a lost or doubly freed one shows.
struct Payload {
  // Atomic because payloads are made in the posting thread and freed in the receiving one.
  static inline std::atomic<int> alive{0};
  explicit Payload(int v) : value(v) { ++alive; }
  ~Payload() { --alive; }
  int value;
};

using Queue = MessageQueue<Payload>;

TEST(MessageQueueTest, MessagesFromOneThreadArriveInOrder) {
  Queue queue;
  constexpr unsigned kCount = 2000;
  std::thread poster([&] {
    for (unsigned i = 0; i < kCount; ++i)
      queue.Post(kWmCommand, i, std::make_unique<Payload>(static_cast<int>(i)));
    // Quit is posted last by the same thread, so if order is kept all 2000 commands have been read
    // when it arrives.
    queue.Post(kWmQuit, 0);
  });
  unsigned expected = 0;
  for (;;) {
    // The message lives for one turn of the loop, so its payload is freed before the next Get and
    // the count is zero at the end.
    Queue::Message m = queue.Get();
    if (m.message == kWmQuit) break;
    ASSERT_EQ(m.command, expected);
    ASSERT_NE(m.payload, nullptr);
    EXPECT_EQ(m.payload->value, static_cast<int>(expected));
    ++expected;
  }
  poster.join();
  EXPECT_EQ(expected, kCount);
  EXPECT_EQ(Payload::alive, 0);
}

TEST(MessageQueueTest, EachPostersOrderIsKeptAmongSeveral) {
  Queue queue;
  constexpr int kPosters = 4;
  constexpr int kEach = 500;
  std::vector<std::thread> posters;
  // p is captured by value because the loop changes it while the threads already run.
  for (int p = 0; p < kPosters; ++p)
    posters.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i)
        queue.Post(kWmCommand, static_cast<unsigned>(p), std::make_unique<Payload>(i));
    });
  std::vector<int> next(kPosters, 0);
  // The command carries the poster's number and the payload its place in that poster's series.
  // Posters may interleave freely, but each series must count up by one. Reading exactly 4 * 500 =
  // 2000 messages ends the loop without a quit message.
  for (int n = 0; n < kPosters * kEach; ++n) {
    Queue::Message m = queue.Get();
    ASSERT_LT(m.command, static_cast<unsigned>(kPosters));
    EXPECT_EQ(m.payload->value, next[m.command]++);
  }
  for (auto& t : posters) t.join();
  EXPECT_EQ(queue.Size(), 0u);
  for (int p = 0; p < kPosters; ++p) EXPECT_EQ(next[p], kEach);
}

TEST(MessageQueueTest, GetWaitsForAPost) {
  Queue queue;
  std::atomic<bool> received{false};
  unsigned command = 0;
  std::thread waiter([&] {
    // Get must return with the message whether it starts before or after the Post. command is a
    // plain variable, read by the test only after join.
    command = queue.Get().command;
    received = true;
  });
  queue.Post(kWmCommand, 24987);
  waiter.join();
  EXPECT_TRUE(received);
  EXPECT_EQ(command, 24987u);
}

TEST(MessageQueueTest, PeekLooksWithoutRemoving) {
  Queue queue;
  EXPECT_FALSE(queue.Peek(kWmQuit));
  // On an empty queue TryGet returns without a value at once, where Get would wait.
  EXPECT_FALSE(queue.TryGet().has_value());
  queue.Post(kWmCommand, 1);
  queue.Post(kWmQuit, 0);
  // The quit message stands behind the command, so Peek has to search the whole queue and not just
  // its front.
  EXPECT_TRUE(queue.Peek(kWmQuit));
  EXPECT_TRUE(queue.Peek(kWmCommand));
  EXPECT_FALSE(queue.Peek(0x0400));
  EXPECT_EQ(queue.Size(), 2u);
  auto first = queue.TryGet();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->message, kWmCommand);
  EXPECT_EQ(first->command, 1u);
  EXPECT_TRUE(queue.Peek(kWmQuit));
  EXPECT_EQ(queue.Get().message, kWmQuit);
  EXPECT_FALSE(queue.Peek(kWmQuit));
}

TEST(MessageQueueTest, PayloadOwnershipTravelsWithTheMessage) {
  Payload::alive = 0;
  Queue queue;
  auto payload = std::make_unique<Payload>(7);
  // The address is kept to show that the receiver gets the same object, not a copy.
  Payload* sent = payload.get();
  queue.Post(kWmCommand, 1, std::move(payload));
  EXPECT_EQ(Payload::alive, 1);
  {
    Queue::Message m = queue.Get();
    EXPECT_EQ(m.payload.get(), sent);
    EXPECT_EQ(Payload::alive, 1);
  }
  EXPECT_EQ(Payload::alive, 0) << "the receiver frees the payload";
}

TEST(MessageQueueTest, PendingPayloadsAreFreedWithTheQueue) {
  Payload::alive = 0;
  {
    Queue queue;
    for (int i = 0; i < 5; ++i) queue.Post(kWmCommand, 1, std::make_unique<Payload>(i));
    queue.Post(kWmQuit, 0);
    // The quit message has no payload, so six messages are pending but five payloads are alive.
    EXPECT_EQ(Payload::alive, 5);
  }
  EXPECT_EQ(Payload::alive, 0);
}

}  // namespace
}  // namespace tavrix
