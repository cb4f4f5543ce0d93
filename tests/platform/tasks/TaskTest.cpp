#include "platform/tasks/Task.h"

#include "platform/tasks/FireAndForget.h"
#include "platform/tasks/UiLoop.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace std::chrono_literals;

namespace {

Task<int> AddLater(Task<int> a, int b) {
    co_return co_await a + b;
}

TEST(TaskTest, Smoke) {
    TaskCompletionSource<int> source;
    auto sum = AddLater(source.GetTask(), 2);
    EXPECT_FALSE(sum.IsCompleted());
    source.SetResult(40);
    EXPECT_EQ(sum.Result(), 42);
    EXPECT_EQ(Task<>::Run([] { return 7; }).Result(), 7);
    Task<>::Delay(5).Wait();
    EXPECT_EQ(Task<>::FromResult(3).Result(), 3);
}

} // namespace
