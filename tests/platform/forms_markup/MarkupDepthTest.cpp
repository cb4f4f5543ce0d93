// Nesting depth: markup nested past the bound is a MarkupError naming line and path, however deep it goes,
// instead of a stack overflow.

#include "platform/forms/ContentPage.h"
#include "platform/forms/Init.h"
#include "platform/forms/markup/Markup.h"
#include "platform/forms/markup/MarkupError.h"
#include "platform/forms/markup/MarkupParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Platform::Forms;

namespace {

// A page whose content is `levels` StackLayouts, one inside the other, one per line.
std::string NestedPage(int levels) {
    std::string text = R"(<ContentPage xmlns="urn:platform-forms">)";
    for (int i = 0; i < levels; ++i)
        text += "\n<StackLayout>";
    for (int i = 0; i < levels; ++i)
        text += "</StackLayout>";
    return text + "</ContentPage>";
}

TEST(MarkupDepthTest, NestingPastTheBoundIsAnErrorNamingLineAndPath) {
    Init();
    const int bound = MarkupParser::MaxDepth;
    EXPECT_NO_THROW(Markup::Load(*std::make_shared<ContentPage>(), NestedPage(bound - 1)));

    for (const int levels : {bound, 10'000}) {
        auto page = std::make_shared<ContentPage>();
        try {
            Markup::Load(*page, NestedPage(levels));
            ADD_FAILURE() << levels << " levels loaded";
        } catch (const MarkupError& error) {
            EXPECT_EQ(error.Line(), bound + 1) << error.what(); // the root is on line 1
            EXPECT_NE(error.Reason().find("nest deeper than " + std::to_string(bound)), std::string::npos)
                << error.what();
            EXPECT_TRUE(error.ElementPath().starts_with("ContentPage/StackLayout/StackLayout")) << error.what();
        }
        EXPECT_EQ(page->Content(), nullptr);
    }
}

} // namespace
