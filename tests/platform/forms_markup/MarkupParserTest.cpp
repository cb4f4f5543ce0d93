/*
 * Checks how form markup text becomes a tree of elements and which errors bad text raises. Whole
 * documents go through MarkupParser::Parse, mostly wrapped by Page, and the tests walk the
 * returned tree by children, attributes, property elements, paths and line numbers. Single
 * attribute values go straight to ParseMarkupValue, which needs no document and so reports no
 * place. The table-driven tests name each case with SCOPED_TRACE, so one failing row does not hide
 * the others.
 */
#include "platform/forms/FormatError.h"
#include "platform/forms/markup/MarkupError.h"
#include "platform/forms/markup/MarkupParser.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

using namespace Platform::Forms;

namespace {

constexpr const char* Namespaces = R"(xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup")";

std::string Page(const std::string& body) {
    return std::string("<ContentPage ") + Namespaces + " x:Class=\"HomePage\">\n" + body + "\n</ContentPage>";
}

TEST(MarkupParserTest, ReadsElementsAttributesPropertyElementsAndLines) {
    auto root = MarkupParser::Parse(Page(R"(  <Grid x:Name="PageGrid" RowSpacing="0" BackgroundColor="White">
    <Grid.RowDefinitions>
      <RowDefinition Height="Auto" x:Name="TopRow"/>
      <RowDefinition Height="*"/>
    </Grid.RowDefinitions>
    <Label Grid.Row="1"
           Text="{Binding Item.Name, Mode=OneWay, StringFormat='{0:N2}'}"
           Style="{StaticResource LabelStyleStrong}"/>
    <Label>Plain text</Label>
  </Grid>)"));

    EXPECT_EQ(root.TypeName, "ContentPage");
    EXPECT_EQ(root.Class, "HomePage");
    EXPECT_EQ(root.Line, 1);
    ASSERT_EQ(root.Children.size(), 1u);

    const auto& grid = root.Children[0];
    EXPECT_EQ(grid.Name, "PageGrid");
    EXPECT_EQ(grid.Line, 2);
    EXPECT_EQ(grid.Path, "ContentPage/Grid#PageGrid");
    // Three attributes are written on the Grid, but x:Name fills the Name field instead of the
    // list, which leaves RowSpacing and BackgroundColor.
    ASSERT_EQ(grid.Attributes.size(), 2u);
    EXPECT_EQ(grid.Attributes[0].Name, "RowSpacing");
    EXPECT_EQ(std::get<std::string>(grid.Attributes[0].Value), "0");

    ASSERT_EQ(grid.PropertyElements.size(), 1u);
    const auto& rows = grid.PropertyElements[0];
    EXPECT_EQ(rows.Owner, "Grid");
    EXPECT_EQ(rows.Name, "RowDefinitions");
    EXPECT_EQ(rows.Line, 3);
    ASSERT_EQ(rows.Elements.size(), 2u);
    // A path step shows the x:Name after a hash when there is one. Otherwise an element with
    // siblings gets its position counted from 1, so the named first row still counts and the
    // unnamed second row is [2].
    EXPECT_EQ(rows.Elements[0].Path, "ContentPage/Grid#PageGrid/Grid.RowDefinitions/RowDefinition#TopRow");
    EXPECT_EQ(rows.Elements[1].Path, "ContentPage/Grid#PageGrid/Grid.RowDefinitions/RowDefinition[2]");

    ASSERT_EQ(grid.Children.size(), 2u);
    const auto& label = grid.Children[0];
    // The property element before it is not a child and does not count, so this label is [1].
    EXPECT_EQ(label.Path, "ContentPage/Grid#PageGrid/Label[1]");
    ASSERT_EQ(label.Attributes.size(), 3u);
    EXPECT_EQ(label.Attributes[0].Owner, "Grid");
    EXPECT_EQ(label.Attributes[0].Name, "Row");
    EXPECT_EQ(label.Attributes[0].Line, 7);
    EXPECT_EQ(label.Attributes[1].Line, 8);
    // The quotes around the format are dropped, but the braces inside them stay and do not end the
    // binding.
    EXPECT_EQ(std::get<BindingMarkup>(label.Attributes[1].Value),
              (BindingMarkup{"Item.Name", std::string("OneWay"), std::string("{0:N2}")}));
    EXPECT_EQ(std::get<StaticResourceMarkup>(label.Attributes[2].Value).Key, "LabelStyleStrong");
    EXPECT_EQ(grid.Children[1].Text, "Plain text");
}

TEST(MarkupParserTest, ReadsLanguageTypesAndOtherNamespaces) {
    auto root = MarkupParser::Parse(R"(<ResourceDictionary xmlns="urn:platform-forms"
        xmlns:x="urn:platform-forms:markup" xmlns:views="urn:app-views">
  <x:String x:Key="MainColumn">  *  </x:String>
  <OnPlatform x:Key="FontFamilyA" x:TypeArguments="x:String">
    <On Platform="iOS" Value="A-Regular"/>
  </OnPlatform>
  <views:BusyOverlayView IsVisible="False"/>
</ResourceDictionary>)");
    ASSERT_EQ(root.Children.size(), 3u);
    EXPECT_TRUE(root.Children[0].IsLanguageType);
    EXPECT_EQ(root.Children[0].TypeName, "String");
    EXPECT_EQ(root.Children[0].Key, "MainColumn");
    // The spaces around the star are trimmed from element text.
    EXPECT_EQ(root.Children[0].Text, "*");
    EXPECT_EQ(root.Children[1].TypeArguments, "x:String");
    EXPECT_FALSE(root.Children[2].IsLanguageType);
    EXPECT_EQ(root.Children[2].TypeName, "BusyOverlayView");
    // The path keeps the prefix that TypeName drops. The index is 3 although this is the first
    // element of its type, because it counts siblings of every type.
    EXPECT_EQ(root.Children[2].Path, "ResourceDictionary/views:BusyOverlayView[3]");
}

struct ValueCase {
    const char* name;
    const char* text;
    MarkupValue expected;
};

TEST(MarkupParserTest, AttributeValueForms) {
    // A leading pair of empty braces makes the rest literal text. Inside an extension a comma
    // separates arguments unless it is quoted, and an unquoted value may hold balanced braces: in
    // the Start case the first closing brace ends the format and the second ends the binding.
    // Empty optionals stand for settings that were not given.
    const ValueCase cases[] = {
        {"plain", "Hello, world", std::string("Hello, world")},
        {"escaped braces", "{}{0} items", std::string("{0} items")},
        {"binding without path", "{Binding}", BindingMarkup{}},
        {"binding positional path", "{Binding Title}", BindingMarkup{"Title", {}, {}}},
        {"binding named path", "{Binding Path=Item.Id, Mode=TwoWay}", BindingMarkup{"Item.Id", "TwoWay", {}}},
        {"quoted format with comma", "{Binding Amount, StringFormat='{0:#,0.00} EUR'}",
         BindingMarkup{"Amount", {}, "{0:#,0.00} EUR"}},
        {"unquoted braced format", "{Binding Start, StringFormat={0:dd.MM.yyyy}}",
         BindingMarkup{"Start", {}, "{0:dd.MM.yyyy}"}},
        {"escaped quote", R"({Binding A, StringFormat='it\'s {0}'})", BindingMarkup{"A", {}, "it's {0}"}},
        {"static resource", "{StaticResource  EntryStyle }", StaticResourceMarkup{"EntryStyle"}},
        {"static resource by key", "{StaticResource Key=EntryStyle}", StaticResourceMarkup{"EntryStyle"}},
        {"on platform", "{OnPlatform iOS=40, Android=45, Default=44}",
         OnPlatformMarkup{{{"iOS", "40"}, {"Android", "45"}}, "44"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseMarkupValue(c.text), c.expected);
    }
}

TEST(MarkupParserTest, MalformedExtensionsAreFormatErrors) {
    // A repeated setting is refused instead of letting the last one win. In the unbalanced case
    // the only closing brace pairs with the one before 0, so the binding itself stays open.
    const char* cases[] = {
        "{Binding Title",                    // no closing brace
        "{Binding Title, Converter=Foo}",    // unknown setting
        "{Binding Title, Mode=OneWay, Mode=TwoWay}",
        "{Binding A, B}",                    // second positional
        "{Binding A, StringFormat='x}",      // unterminated quote
        "{Binding A, StringFormat={0}",      // unbalanced
        "{Binding A,}",                      // empty argument
        "{StaticResource}",                  // no key
        "{StaticResource A, B}",
        "{OnPlatform 40}",
        "{OnPlatform WinPhone=3}",
        "{DynamicResource Key}",             // not part of the language
        "{x:Static Foo.Bar}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseMarkupValue(text), FormatError);
    }
}

// pathPart and reasonPart are searched for as substrings, so wording around them may change. An
// empty pathPart matches any path.
struct ErrorCase {
    const char* name;
    std::string text;
    int line;
    const char* pathPart;
    const char* reasonPart;
};

TEST(MarkupParserTest, MalformedMarkupNamesTheLine) {
    const ErrorCase cases[] = {
        {"not XML", Page("  <Grid>\n    <Label>\n  </Grid>"), 4, "", "not well-formed"},
        {"empty", "", 1, "", "no root element"},
        {"undeclared prefix", Page("  <Grid>\n    <local:View/>\n  </Grid>"), 3, "ContentPage/Grid", "prefix 'local'"},
        {"bad extension", Page("  <Label\n    Text=\"{Binding A, Foo=1}\"/>"), 3, "ContentPage/Label",
         "no setting 'Foo'"},
        {"unknown x attribute", Page("  <Label x:Nmae=\"A\"/>"), 2, "ContentPage/Label", "x:Nmae"},
        {"bad x:Name", Page("  <Label x:Name=\"1st\"/>"), 2, "ContentPage/Label", "not a name"},
        {"property element with attribute", Page("  <Grid>\n    <Grid.RowDefinitions Height=\"1\"/>\n  </Grid>"), 3,
         "ContentPage/Grid/Grid.RowDefinitions", "no attributes"},
        {"mixed content", Page("  <StackLayout>\n    <Label/>\n    loose text\n  </StackLayout>"), 3,
         "ContentPage/StackLayout", "mixes elements and text"},
        {"nested property element", Page("  <Grid>\n    <Grid.RowDefinitions>\n      <Grid.Children/>\n"
                                         "    </Grid.RowDefinitions>\n  </Grid>"),
         4, "Grid.RowDefinitions", "directly inside"},
        {"two dots", Page("  <Label A.B.C=\"1\"/>"), 2, "ContentPage/Label", "names no property"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            MarkupParser::Parse(c.text);
            // Reached only when Parse accepts the text. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const MarkupError& error) {
            EXPECT_EQ(error.Line(), c.line) << error.what();
            EXPECT_NE(error.ElementPath().find(c.pathPart), std::string::npos) << error.what();
            EXPECT_NE(error.Reason().find(c.reasonPart), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("line " + std::to_string(c.line)), std::string::npos);
        }
    }
}

} // namespace
