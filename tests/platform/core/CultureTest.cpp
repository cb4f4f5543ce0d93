/*
 * Checks how a culture is looked up by name, chosen from the process environment and replaced as
 * the current one. Environment variables and the current culture belong to the whole process, so
 * the tests that change them put the earlier values back for whatever runs next.
 */
#include "platform/core/Culture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using Platform::Culture;

namespace {

TEST(CultureTest, NamesFromLocalesAndTags) {
    EXPECT_EQ(Culture::FromName("de-DE")->DecimalSeparator, ",");
    // Encoding and modifier are cut off, the underscore becomes a hyphen and letter case is
    // normalised before the lookup.
    EXPECT_EQ(Culture::FromName("de_DE.UTF-8")->Name, "de-DE");
    EXPECT_EQ(Culture::FromName("de_DE.UTF-8@euro")->Name, "de-DE");
    EXPECT_EQ(Culture::FromName("DE-de")->Name, "de-DE");
    EXPECT_EQ(Culture::FromName("de")->Name, "de-DE");
    EXPECT_EQ(Culture::FromName("de_AT")->Name, "de-DE"); // the language's main region
    EXPECT_EQ(Culture::FromName("en_GB")->ShortDatePattern, "dd/MM/yyyy");
    EXPECT_EQ(Culture::FromName("en")->Name, "en-US");
    for (const char* invariant : {"", "C", "POSIX", "C.UTF-8"})
        EXPECT_EQ(Culture::FromName(invariant)->Name, "") << invariant;
    // An unsupported language gives no result, which differs from the invariant culture. One and
    // three letters are refused as a language part.
    EXPECT_FALSE(Culture::FromName("ja_JP.UTF-8").has_value());
    EXPECT_FALSE(Culture::FromName("d").has_value());
    EXPECT_FALSE(Culture::FromName("deu_DE").has_value());
}

class EnvironmentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Saves first and clears afterwards. An unset variable is kept as nullopt, so that
        // TearDown can tell it from one set to an empty text.
        for (const char* name : Names)
            Saved[Index(name)] = Get(name);
        for (const char* name : Names)
            unsetenv(name);
    }
    void TearDown() override {
        for (const char* name : Names) {
            auto& value = Saved[Index(name)];
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    static constexpr const char* Names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    static int Index(const char* name) {
        for (int i = 0; i < 3; ++i)
            if (std::string(Names[i]) == name)
                return i;
        return 0;
    }
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        // Copied at once, because a later setenv or unsetenv may invalidate the pointer getenv
        // returned.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::optional<std::string> Saved[3];
};

TEST_F(EnvironmentFixture, ProcessLocaleChoosesTheCulture) {
    // The variables are added from weakest to strongest and stay set, so each step shows the new
    // one overriding those before it.
    EXPECT_EQ(Culture::FromEnvironment().Name, "");
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name, "fr-FR");
    setenv("LC_NUMERIC", "nl_NL.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name, "nl-NL");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name, "de-DE");
    // An unsupported LC_ALL still wins: the result is invariant and does not fall back to the
    // nl_NL in LC_NUMERIC.
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name, "");
}

TEST(CultureTest, CurrentCanBeReplaced) {
    auto previous = Culture::Current();
    // A copy, so changing the separator leaves the shared invariant culture alone.
    Culture custom = Culture::Invariant();
    custom.DecimalSeparator = "|";
    Culture::SetCurrent(custom);
    EXPECT_EQ(Culture::Current()->DecimalSeparator, "|");
    EXPECT_EQ(previous->DecimalSeparator.empty(), false); // the old value stays valid for its holders
    Culture::SetCurrent(*previous);
}

} // namespace
