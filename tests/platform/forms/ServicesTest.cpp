/*
 * Checks two registries with static state: services looked up by interface type, and messages
 * delivered by sender type and message name. Registrations outlive a test unless they are cleared,
 * so the service fixture clears them in TearDown and the messaging test clears its subscriptions
 * at its end.
 */
#include "platform/forms/DependencyService.h"
#include "platform/forms/MessagingCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform::Forms {
namespace {

class IScaler {
public:
    virtual ~IScaler() = default;
    virtual int Scale(int value) = 0;
};

class Doubler : public IScaler {
public:
    int Scale(int value) override { return value * 2; }
};

class DependencyServiceTest : public ::testing::Test {
protected:
    void TearDown() override { DependencyService::Clear(); }
};

TEST_F(DependencyServiceTest, GlobalInstanceIsCreatedOnceAndShared) {
    EXPECT_EQ(DependencyService::Get<IScaler>(), nullptr) << "nothing registered";
    DependencyService::Register<IScaler, Doubler>();
    auto first = DependencyService::Get<IScaler>(DependencyFetchTarget::GlobalInstance);
    auto second = DependencyService::Get<IScaler>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Scale(21), 42);
    // NewInstance bypasses the shared object and builds another.
    EXPECT_NE(DependencyService::Get<IScaler>(DependencyFetchTarget::NewInstance), first);

    auto replacement = std::make_shared<Doubler>();
    DependencyService::RegisterSingleton<IScaler>(replacement);
    // A singleton registered later takes over from both the earlier type registration and the
    // instance already created.
    EXPECT_EQ(DependencyService::Get<IScaler>(), replacement);
}

struct Header {
    int id;
};

TEST(MessagingCenterTest, SubscribersGetTheSenderOfTheirTypeAndMessage) {
    // Only the addresses of these two ints matter: they identify the subscriber, for example when
    // unsubscribing.
    int subscriber = 0;
    int otherSubscriber = 0;
    Header first{1};
    Header second{2};
    std::vector<int> seen;
    std::vector<int> fromSecond;
    MessagingCenter::Subscribe<Header>(&subscriber, "DoubleTapped", [&](Header& sender) { seen.push_back(sender.id); });
    MessagingCenter::Subscribe<Header>(
        &otherSubscriber, "DoubleTapped", [&](Header& sender) { fromSecond.push_back(sender.id); }, &second);
    MessagingCenter::Subscribe<Header, std::string>(&subscriber, "Titled",
                                                    [&](Header&, const std::string& title) { seen.push_back(static_cast<int>(title.size())); });

    MessagingCenter::Send(first, "DoubleTapped");
    MessagingCenter::Send(second, "DoubleTapped");
    MessagingCenter::Send(first, "Tapped");
    MessagingCenter::Send(first, "Titled", std::string("abc"));
    MessagingCenter::Send(first, "Titled"); // no arguments: not the subscription with arguments
    // 1 and 2 are the ids of the two senders and 3 is the length of "abc". "Tapped" and the
    // "Titled" without arguments reach no handler.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fromSecond, std::vector<int>{2});

    MessagingCenter::Unsubscribe<Header>(&subscriber, "DoubleTapped");
    MessagingCenter::Send(first, "DoubleTapped");
    EXPECT_EQ(seen.size(), 3u);
    // The remaining handlers capture locals of this test by reference, so they must be gone before
    // it returns.
    MessagingCenter::Clear();
}

} // namespace
} // namespace Platform::Forms
