#include "ViewTestSupport.h"

#include "platform/forms/Label.h"
#include "views/DetailGridView.h"
#include "app/Texts.h"

#include <string>
#include <vector>

namespace ViewTests {
namespace {

using namespace Platform::Forms;
using KVAR::ApiModels::ItemRecord;

class DetailGridViewTest : public ViewTest {
protected:
    DetailGridViewTest() {
        view = std::make_shared<DetailGridView>();
        Show(view);
    }

    // The label texts in the order the grid holds them: caption 1, value 1, caption 2, value 2, ...
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (auto& label : driver.FindAll<Label>())
            texts.push_back(label->Text());
        return texts;
    }

    std::shared_ptr<DetailGridView> view;
};

TEST_F(DetailGridViewTest, UnsetItemShowsTheCaptionsAndADefaultRecord) {
    EXPECT_EQ(Shown(), (std::vector<std::string>{Texts::DetailGridNumberCaption, "", Texts::DetailGridCreatedCaption,
                                                 ItemRecord().CreatedAt.ToString(Texts::DetailGridCreatedFormat),
                                                 Texts::DetailGridNameCaption, "", Texts::DetailGridLocationCaption,
                                                 ""}));
}

TEST_F(DetailGridViewTest, SettingTheItemWhileShownUpdatesAllFourValues) {
    auto item = std::make_shared<ItemRecord>();
    item->Number = "A-17";
    item->CreatedAt = Platform::DateTime(2024, 3, 9, 14, 30);
    item->Code = "C7";
    item->Name = "Pump station";
    item->Location = "North yard";
    view->SetItem(item);

    auto texts = Shown();
    EXPECT_EQ(texts[1], "A-17");
    EXPECT_EQ(texts[3], "2024-03-09") << "formatted with the view's date format";
    EXPECT_EQ(texts[5], "Pump station");
    EXPECT_EQ(texts[7], "North yard");
}

TEST_F(DetailGridViewTest, EmptyPropertyGivesAnEmptyValueUnderItsCaption) {
    auto item = std::make_shared<ItemRecord>();
    item->Number = "";
    item->Name = "Valve";
    item->Location = std::nullopt;
    view->SetItem(item);
    auto texts = Shown();
    EXPECT_EQ(texts[0], Texts::DetailGridNumberCaption);
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(texts[6], Texts::DetailGridLocationCaption);
    EXPECT_EQ(texts[7], "");
}

} // namespace
} // namespace ViewTests
