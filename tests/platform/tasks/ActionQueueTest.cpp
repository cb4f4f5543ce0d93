#include "platform/tasks/ActionQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// A loop that sleeps outside the queue (Qt's) is woken once per drain it needs: posts while a wake-up is on
// its way add none, a drain runs only what was queued when it began, and what its actions post asks for the
// next drain with one more wake-up.
TEST(ActionQueueTest, WakesOncePerDrainAndLeavesLaterPostsToTheNextOne) {
    int wakes = 0;
    std::vector<std::string> ran;
    ActionQueue queue([&] { ++wakes; });
    queue.Post([&] {
        ran.push_back("A");
        queue.Post([&] { ran.push_back("C"); });
    });
    queue.Post([&] { ran.push_back("B"); });
    EXPECT_EQ(wakes, 1);

    EXPECT_EQ(queue.RunQueued(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(wakes, 2) << "the action posted during the drain wakes the loop again";

    queue.Post([&] { ran.push_back("D"); });
    EXPECT_EQ(wakes, 2) << "a wake-up is still on its way";
    EXPECT_EQ(queue.RunQueued(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(queue.RunQueued(), 0u);
    EXPECT_EQ(wakes, 2);

    queue.Post([] {});
    EXPECT_EQ(wakes, 3) << "an empty drain leaves no wake-up pending";
}

TEST(ActionQueueTest, AnInterruptionEndsOneWaitEvenBeforeItAndIsUsedUp) {
    ActionQueue queue;
    queue.Interrupt();
    queue.Post([] {});
    EXPECT_FALSE(queue.WaitForAction()) << "the interruption comes before a queued action";
    EXPECT_TRUE(queue.WaitForAction()) << "and is used up";
    EXPECT_TRUE(queue.RunOne());
    EXPECT_FALSE(queue.RunOne());
    EXPECT_FALSE(queue.WaitForAction(std::chrono::steady_clock::now()));
}

// Destroying a queued action may post again (a suspended coroutine's cleanup); those are dropped too.
TEST(ActionQueueTest, DroppingActionsDropsWhatTheirDestructionPosts) {
    ActionQueue queue;
    int destroyed = 0;
    struct PostsWhenDestroyed {
        ActionQueue* queue;
        int* destroyed;
        ~PostsWhenDestroyed() {
            ++*destroyed;
            if (*destroyed == 1)
                queue->Post([] {});
        }
    };
    auto guard = std::make_shared<PostsWhenDestroyed>(&queue, &destroyed);
    queue.Post([guard] {});
    guard.reset();
    queue.DropAll();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(queue.RunOne());
}

} // namespace
