/*
 * Gathers display texts, element names, resource keys, formats, sizes and colours as compile-time
 * constants in one namespace. Each is an inline constexpr view of a literal, so many source files
 * can include them and share one definition. Sizes, options and colours are texts too and are
 * converted where they are used, so the compiler does not check their content. A source file that
 * also includes another header defining the same names in this namespace does not compile.
 */
#pragma once

// TEMPORARY: the texts the views need until app/Texts.h is in the tree. Every name here is the name that
// app/Texts.h will give the text; once it lands, this file goes and the views include app/Texts.h.

#include <string_view>

namespace Texts {

// Shared by several screens and views.
inline constexpr std::string_view YesText = "Yes";
inline constexpr std::string_view NoText = "No";
inline constexpr std::string_view ConfirmationTitle = "Are you sure?";
inline constexpr std::string_view BackText = "Back";
// Also the default Title of PageHeaderView, so a header whose title is never set shows it.
inline constexpr std::string_view PrimaryMenuTitle = "Menu";
inline constexpr std::string_view BusyText = "Please wait...";

// Names shared between classes, markup and resources.
inline constexpr std::string_view TopRowName = "TopRow";
inline constexpr std::string_view LeadLabelName = "LeadLabel";
inline constexpr std::string_view RowItemPropertyName = "Item";
inline constexpr std::string_view ValuePickerName = "ValuePicker";
// Named gives the control this name and FindNamedElement looks it up again in the constructor, so
// both have to use this constant.
inline constexpr std::string_view ValueEntryName = "ValueEntry";
inline constexpr std::string_view FieldLabelPropertyName = "Label";
inline constexpr std::string_view FieldTextPropertyName = "Text";
// The value is the key under which the style is looked up, so it has to change together with the
// resource.
inline constexpr std::string_view LabelStyleStrong = "LabelStyleStrong";
inline constexpr std::string_view LabelStyleCard = "LabelStyleCard";
inline constexpr std::string_view LabelStyleValue = "LabelStyleValue";
inline constexpr std::string_view LabelStyleCaption = "LabelStyleCaption";
inline constexpr std::string_view LabelStyleLine = "LabelStyleLine";

// Page header view.
inline constexpr std::string_view HeaderDoubleTappedMessage = "HeaderDoubleTapped";
// Sender and subscriber meet through the message text, so it has to differ from the double tap's.
inline constexpr std::string_view HeaderTappedMessage = "HeaderTapped";
inline constexpr std::string_view HeaderLogoImageFile = "logo.png";
// Two hex digits each for red, green and blue: E9 is 233, A0 is 160 and 00 is 0.
inline constexpr std::string_view HeaderDefaultBarColourHex = "#E9A000";

// Item summary view.
inline constexpr std::string_view DetailGridCaption1 = "No.";
inline constexpr std::string_view DetailGridCaption2 = "Created";
inline constexpr std::string_view DetailGridCaption3 = "Item";
inline constexpr std::string_view DetailGridCaption4 = "Location";
// The 0 stands for the value and the part after the colon is its format, so day 5 of month 3
// starts with 05.03. Capital MM is the month; mm would mean minutes.
inline constexpr std::string_view DetailGridValue2Format = "{0:dd.MM.yyyy}";

// Detail card view.
inline constexpr std::string_view CardActionButtonText = "Confirm";
inline constexpr std::string_view CardActionQuestion = "Send the confirmation for this entry?";
inline constexpr std::string_view CardDoneStatusText = "Confirmed";
// The spaces are part of the text: placed between 3 and Bolt it gives 3 x Bolt.
inline constexpr std::string_view CardLineSeparator1 = " x ";
inline constexpr std::string_view CardLineSeparator2 = " ";
inline constexpr std::string_view CardDataLabel2Format = "{0:dd.MM.yyyy}";

// Period and quantity row views.
inline constexpr std::string_view PeriodLeadPlaceholder = "Period";
inline constexpr std::string_view PeriodAmountPlaceholder = "Amount";
inline constexpr std::string_view PeriodTextPlaceholder = "Text";
inline constexpr std::string_view QuantityHeading1 = "No.";
inline constexpr std::string_view QuantityHeading2 = "First";
inline constexpr std::string_view QuantityHeading3 = "Second";
inline constexpr std::string_view QuantityHeading4 = "Third";
// Has no year, and its last dot belongs to the format: day 5 of month 3 gives 05.03.
inline constexpr std::string_view PeriodStartDateFormat = "dd.MM.";
inline constexpr std::string_view PeriodEndDateFormat = "dd.MM.yyyy";
inline constexpr std::string_view PeriodRangeSeparator = " - ";
// Two decimals with group separators: 1234.5 becomes 1,234.50 in an English culture, and other
// cultures use their own separators.
inline constexpr std::string_view PeriodAmountFormat = "N2";
inline constexpr std::string_view PeriodHighlightColourHex = "#FFF4D6";
inline constexpr std::string_view AmountLabelName = "AmountLabel";
inline constexpr std::string_view TextLabelName = "TextLabel";
inline constexpr std::string_view AmountLabel1Name = "AmountLabel1";
inline constexpr std::string_view AmountLabel2Name = "AmountLabel2";
inline constexpr std::string_view AmountLabel3Name = "AmountLabel3";

// Form field views.
inline constexpr std::string_view DateFieldDefaultCaption = "Date";
inline constexpr std::string_view FieldDefaultCaption = "Value";
// A bare date format without the {0:} wrapper, because it goes straight to the date picker.
inline constexpr std::string_view DateFieldFormat = "dd.MM.yyyy";
inline constexpr std::string_view TextFieldKeyboardName = "Numeric";

// Busy overlay and caption views.
inline constexpr std::string_view CaptionViewText = "Field work";
inline constexpr std::string_view CaptionViewImageFile = "caption.png";

// Scanner overlay view.
inline constexpr std::string_view ScannerOverlayDefaultTopText = "Hold the code inside the picture";
inline constexpr std::string_view ScannerOverlayDefaultBottomText = "The code is read by itself";
inline constexpr std::string_view TorchCaption = "Torch";
inline constexpr std::string_view TopTextPropertyName = "TopText";
inline constexpr std::string_view BottomTextPropertyName = "BottomText";

// Layout texts.
inline constexpr std::string_view MainColumnWidth = "*";
inline constexpr std::string_view HeaderRowHeight = "80";
inline constexpr std::string_view RowHeightR0 = "30";
inline constexpr std::string_view SizeR3 = "90";
inline constexpr std::string_view SizeN = "20";
inline constexpr std::string_view FieldRowHeight = "50";
inline constexpr std::string_view ColumnWidthW4 = "100";
inline constexpr std::string_view ColumnWidthW5 = "120";
inline constexpr std::string_view RowContentHeightH1 = "40";
inline constexpr std::string_view SeparatorRowHeight = "1";
inline constexpr std::string_view CentreAlignment = "Center";
inline constexpr std::string_view FontFamilyBIos = "Helvetica-Bold";
inline constexpr std::string_view HeaderTopRowHeightAndroid = "10";
// The logo in this row has a margin of 5 on every side, so 50 leaves it a height of 40.
inline constexpr std::string_view HeaderRow1Height = "50";
inline constexpr std::string_view HeaderRow2Height = "5";
inline constexpr std::string_view HeaderOuterColumnWidth = "60";
inline constexpr std::string_view HeaderLogoLayoutOption = "Start";
inline constexpr std::string_view HeaderTitleLayoutOption = "Center";
// Three rows of 25 and the separator of 1 make a DetailGridView 76 high.
inline constexpr std::string_view DetailGridRowHeight = "25";
inline constexpr std::string_view DetailGridCaptionColumnWidth = "80";
// With the caption column of 80 and the last column of 80 the fixed widths add up to 230, so at a
// width of 360 the star column gets 130.
inline constexpr std::string_view DetailGridColumn2Width = "70";
inline constexpr std::string_view CardBodyRowHeight = "22";
inline constexpr std::string_view CardActionButtonLayoutOption = "Center";
inline constexpr std::string_view ColumnWidthW1 = "110";
inline constexpr std::string_view ColumnWidthW2 = "90";
inline constexpr std::string_view CaptionViewLayoutOption = "Center";
inline constexpr std::string_view ScannerOverlayGridLayoutOption = "FillAndExpand";
inline constexpr std::string_view TorchButtonLayoutOption = "EndAndExpand";

// Colours the specification gives.
inline constexpr std::string_view DarkBlue = "#003B59";
inline constexpr std::string_view SeparatorGrey = "#CCCCCC";

} // namespace Texts
