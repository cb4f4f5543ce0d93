#pragma once

// Every fixed text of the app, each defined once and named by its role, in three sections: the words a user
// reads, the names that tie classes, markup, resources and stores together, and the layout values. Texts that
// several screens share are one constant; a text that a screen has "of its own" is its own constant even where
// the words match another.
//
// Each text is a character array: it converts to std::string and std::string_view where a call needs one, and
// comparing two of them by mistake (a pointer comparison) does not compile.
//
// Kept elsewhere, because server access reads them too and cannot include the app:
//   ApiConstants::LoginTokenKey, ApiConstants::PathSeparator and the paths and headers of the servers
//   (services/ApiConstants.h); the record library's ItemDefaultText and display-text separators
//   (contracts/kvar/ItemRecord.h).
//
// Layout choices made once for the whole app (not texts):
//   - Every grid that sets one of its two cell spacings to 0 sets RowSpacing.
//   - LandscapePageWord and CardStatusMatchText are compared in lower case.
namespace Texts {

// =========================================================================================================
// Words a user reads (and the formats that shape them)
// =========================================================================================================

// ---------------------------------------------------------------------------------------------------------
// Alerts, confirmations, buttons and titles shared by several screens
// ---------------------------------------------------------------------------------------------------------

inline constexpr char OkText[] = "OK";
inline constexpr char YesText[] = "Yes";
inline constexpr char NoText[] = "No";
inline constexpr char ConfirmationTitle[] = "Are you sure?";
inline constexpr char BackText[] = "Back";
inline constexpr char ActionSheetCancelText[] = "Cancel";
inline constexpr char LogoutCaption[] = "Log out";
inline constexpr char LogoutTitle[] = "Log out";
inline constexpr char LogoutMessage[] = "Do you want to log out? You will need to sign in again.";
inline constexpr char GreetingPrefix[] = "Hello, ";
inline constexpr char GreetingPlaceholder[] = "Hello";
inline constexpr char PrimaryMenuTitle[] = "KVAR";
inline constexpr char SecondaryAreaTitle[] = "Cargomind";
inline constexpr char PhotoText[] = "Photo";
inline constexpr char PhotoSuccessMessage[] = "The photo was uploaded.";
inline constexpr char PhotoFailureMessage[] = "The photo could not be uploaded. Please try again.";
inline constexpr char CameraUnavailableTitle[] = "No camera";
inline constexpr char CameraUnavailableMessage[] = "This device cannot take photos.";
inline constexpr char UnreachableTitle[] = "No connection";
inline constexpr char BusyText[] = "Please wait...";

// The two login screens share these.
inline constexpr char LoginHeadingText[] = "Sign in";
inline constexpr char UserNamePrompt[] = "User name";
inline constexpr char PasswordPrompt[] = "Password";
inline constexpr char LoginCaption[] = "Log in";
inline constexpr char LoginUnreachableMessage[] = "The server cannot be reached. Check the connection and try again.";
inline constexpr char SignInFailedMessage[] = "Sign-in failed. Check the user name and the password.";
inline constexpr char LoginCancelCaption[] = "Cancel";

// Device services.
inline constexpr char OrientationErrorMessage[] = "The photo records an orientation that does not exist.";

// ---------------------------------------------------------------------------------------------------------
// Reusable views
// ---------------------------------------------------------------------------------------------------------

// Item summary view: captions of ItemRecord.Number, CreatedAt (formatted), Name and Location.
inline constexpr char DetailGridNumberCaption[] = "No.";
inline constexpr char DetailGridCreatedCaption[] = "Created";
inline constexpr char DetailGridNameCaption[] = "Name";
inline constexpr char DetailGridLocationCaption[] = "Location";
inline constexpr char DetailGridCreatedFormat[] = "yyyy-MM-dd";

// Detail card view. A line reads <value><CardLineValueSeparator><first text><CardLineTextSeparator><second text>.
inline constexpr char CardActionButtonText[] = "Mark as done";
inline constexpr char CardActionQuestion[] = "Mark this entry as done?";
inline constexpr char CardDoneStatusText[] = "Done";
inline constexpr char CardLineValueSeparator[] = " ";
inline constexpr char CardLineTextSeparator[] = " - ";
inline constexpr char CardDateTimeFormat[] = "yyyy-MM-dd HH:mm";

// Period and quantity row views. The two date formats differ: a range reads
// "Mon 13 May 2024 to 20 May 2024".
inline constexpr char PeriodLeadPlaceholder[] = "Period";
inline constexpr char PeriodAmountPlaceholder[] = "Amount";
inline constexpr char PeriodTextPlaceholder[] = "Text";
inline constexpr char QuantityNumberHeading[] = "No.";
inline constexpr char QuantityFirstHeading[] = "First";
inline constexpr char QuantitySecondHeading[] = "Second";
inline constexpr char QuantityThirdHeading[] = "Third";
inline constexpr char PeriodStartDateFormat[] = "ddd dd MMM yyyy";
inline constexpr char PeriodEndDateFormat[] = "dd MMM yyyy";
inline constexpr char PeriodRangeSeparator[] = " to ";
inline constexpr char PeriodAmountFormat[] = "N2";

// Form field views.
inline constexpr char DateFieldDefaultCaption[] = "Date";
inline constexpr char FieldDefaultCaption[] = "Value";
inline constexpr char DateFieldFormat[] = "dd MMM yyyy";

// Busy overlay and caption views (the busy text is BusyText above).
inline constexpr char CaptionViewText[] = "Field work";

// Scanner overlay view.
inline constexpr char ScannerOverlayDefaultTopText[] = "Hold the code inside the picture";
inline constexpr char ScannerOverlayDefaultBottomText[] = "The code is read by itself";
inline constexpr char TorchCaption[] = "Light";

// ---------------------------------------------------------------------------------------------------------
// Screens
// ---------------------------------------------------------------------------------------------------------

// Home hub. The first tile (row 3) opens the primary area, the second (row 5) the secondary area.
inline constexpr char HubTitle[] = "Field work";
inline constexpr char HubFooterText[] = "Choose an area to begin";
inline constexpr char OtherAreaTitle[] = "Signed in elsewhere";
inline constexpr char OtherAreaMessage[] = "You are signed in to the other area. Log out there first.";

// Primary and secondary login screens (the shared texts are above).
inline constexpr char SendUserNameCaption[] = "Send my user name";
inline constexpr char SendTitle[] = "User name";
inline constexpr char UserNameSentMessage[] = "Your user name was sent.";
inline constexpr char UserNameNotSentMessage[] = "Your user name could not be sent.";
inline constexpr char MissingUserNameMessage[] = "Please enter your user name first.";

// Primary menu.
inline constexpr char ItemsButtonText[] = "Items";
inline constexpr char OverviewButtonText[] = "Overview";
inline constexpr char TakePhotoButtonText[] = "Take a photo";
inline constexpr char PrimaryMenuCameraMessage[] = "There is no camera on this device to take the photo.";
inline constexpr char PrimaryMenuCameraButtonText[] = "Close";

// Item list.
inline constexpr char ItemListTitle[] = "Items";

// Item detail.
inline constexpr char ItemDetailTitle[] = "Item";
inline constexpr char ItemDetailTitlePrefix[] = "Item ";
inline constexpr char SendText[] = "Send";
inline constexpr char SendQuestion[] = "Send the item's action to the server?";
inline constexpr char SendResultMessage[] = "The action was sent.";

// Overview.
inline constexpr char OverviewTitle[] = "Overview";
inline constexpr char NewRequestText[] = "New request";

// Request form.
inline constexpr char RequestFormTitle[] = "New request";
inline constexpr char RequestFormIntroText[] = "Choose the period, enter the amount and add a remark if needed.";
inline constexpr char StartDateCaption[] = "From";
inline constexpr char EndDateCaption[] = "To";
inline constexpr char AmountCaption[] = "Amount";
inline constexpr char RemarkCaption[] = "Remark";
inline constexpr char SubmitText[] = "Submit";
inline constexpr char SubmitQuestion[] = "Submit this request?";
inline constexpr char SubmitFailureTitle[] = "Not submitted";
inline constexpr char SubmitFailureMessage[] = "The request could not be submitted. Please try again.";
// When the amount is not a number that a request can hold (nothing sent), and when the request could not be
// sent at all (no connection, no answer in time, an answer that cannot be read).
inline constexpr char AmountInvalidTitle[] = "Check the amount";
inline constexpr char AmountInvalidMessage[] = "The amount must be a number, such as 12.50 (with the separators of "
                                               "your language). Nothing was sent.";
inline constexpr char SubmitErrorMessage[] = "The request was not sent: the server could not be reached or its "
                                             "answer could not be read. Please try again.";

// Secondary menu: row 5 starts the code lookup, row 6 the record list. A sheet option reads
// <FirstText><RecordOptionSeparator><SecondText>.
inline constexpr char PickerCaption[] = "List";
inline constexpr char FirstListChoice[] = "First list";
inline constexpr char SecondListChoice[] = "Second list";
inline constexpr char FirstFeatureCaption[] = "Look up a code";
inline constexpr char SecondFeatureCaption[] = "Records";
inline constexpr char RecordListUnreachableMessage[] = "The records cannot be loaded: the server cannot be reached.";
inline constexpr char NoRecordsTitle[] = "No records";
inline constexpr char NoRecordsMessage[] = "There are no records in this list.";
inline constexpr char SheetTitlePrefix[] = "Records: ";
inline constexpr char SheetMessage[] = "Choose a record";
inline constexpr char RecordOptionSeparator[] = " - ";

// Record detail.
inline constexpr char RecordPhotoCaption[] = "Take a photo";
inline constexpr char RetakeCaption[] = "Take another photo";
inline constexpr char RecordSendCaption[] = "Send the photo";
inline constexpr char SendUnreachableMessage[] = "The photo cannot be sent: the server cannot be reached.";
inline constexpr char AnotherPhotoQuestion[] = "Take another photo for this record?";
inline constexpr char SendFailedTitle[] = "Not sent";
inline constexpr char SendFailedMessage[] = "The photo could not be sent. Please try again.";

// Code lookup. A scanned GS1 code reads "(00)340123450000000017": the cleanup keeps letters and digits, the
// prefix goes, and the 18 characters left are looked up. The eight captions name CodeLookupResult's fields.
inline constexpr char LookupAlertTitle[] = "Code";
inline constexpr char WrongLengthMessage[] = " is not a valid code: a code has 18 characters.";
inline constexpr char NotFoundMessageBefore[] = "No record was found for the code ";
inline constexpr char NotFoundMessageAfter[] = ".";
inline constexpr char NoAnswerTitle[] = "No answer";
inline constexpr char NoAnswerMessageBefore[] = "The server gave no answer for the code ";
inline constexpr char NoAnswerMessageAfter[] = ". Please try again later.";
inline constexpr char LookupDescriptionCaption[] = "Description";
inline constexpr char LookupQuantityCaption[] = "Quantity";
inline constexpr char LookupWeightCaption[] = "Weight";
inline constexpr char LookupVolumeCaption[] = "Volume";
inline constexpr char LookupLocationCaption[] = "Location";
inline constexpr char LookupStatusCaption[] = "Status";
inline constexpr char LookupReferenceCaption[] = "Reference";
inline constexpr char LookupRemarkCaption[] = "Remark";
inline constexpr char ScanCaption[] = "Scan a code";
inline constexpr char CodeLookupBackCaption[] = "Close";
inline constexpr char CodeLookupPhotoCaption[] = "Photo of this record";

// Item detail photo upload.
inline constexpr char EntryChoiceTitle[] = "Photo for which entry?";

// Secondary menu scan and photo.
inline constexpr char ScannerTopText[] = "Scan the code of the goods";
inline constexpr char ScannerBottomText[] = "The camera opens for the photo after the scan";

// Code lookup photo upload.
inline constexpr char PhotoKindTitle[] = "Which photo?";
inline constexpr char PhotoKindFirstOption[] = "Damage";
inline constexpr char PhotoKindSecondOption[] = "Delivery";
inline constexpr char LookupPhotoSuccessTitle[] = "Uploaded";
inline constexpr char LookupPhotoSuccessMessage[] = "The photo was uploaded for this record.";
inline constexpr char LookupPhotoFailureTitle[] = "Not uploaded";
inline constexpr char LookupPhotoFailureMessage[] = "The photo could not be uploaded for this record.";
// The title of the alert that reports an error of the camera or of the upload (its message is the error's).
inline constexpr char LookupPhotoErrorTitle[] = "Error";

// =========================================================================================================
// Names: elements, registered properties, resources, files, keys, photo names and upload parts
// =========================================================================================================

// ---------------------------------------------------------------------------------------------------------
// Photo names, upload parts, store keys, area markers, folders, codes
// ---------------------------------------------------------------------------------------------------------

// A photo name is <first piece><separator><local time in PhotoTimeFormat><PhotoFileSuffix>, for example
// "1b2c3-20240513084500.jpg"; the item detail's names use ItemPhotoNameSeparator: "1001_20240513084500.jpg".
inline constexpr char PhotoNameSeparator[] = "-";
inline constexpr char ItemPhotoNameSeparator[] = "_";
inline constexpr char PhotoTimeFormat[] = "yyyyMMddHHmmss";
inline constexpr char PhotoFileSuffix[] = ".jpg";
inline constexpr char PhotoUploadFirstUrlPart[] = "field-photos";
inline constexpr char RandomPrefixFormat[] = "N";
inline constexpr char PrimaryMenuUploadSecondUrlPart[] = "menu";
inline constexpr char ScanUploadSecondUrlPart[] = "scan";

// Item detail photo upload. The upload's second URL part is the entry's reference without
// ReferenceFilterText; its part header is <reference><ReferenceNameSeparator><entry name>.
inline constexpr char ItemPhotoUploadUrlPart[] = "item-photos";
inline constexpr char ReferenceFilterText[] = "/";
inline constexpr char ReferenceNameSeparator[] = " - ";

// Code lookup photo upload: the category sent with each photo kind. The second category is also the starting
// value.
inline constexpr char FirstCategory[] = "damage";
inline constexpr char SecondCategory[] = "delivery";

// CleanInput removes these from a scanned text, in this order, then ItemPhotoNameSeparator: the symbology
// identifier that a scanner may put before a GS1 code, and the group separator that stands for FNC1.
inline constexpr char ScannerSymbologyPrefix[] = "]C1";
inline constexpr char ScannerGroupSeparator[] = "\x1D";

// The code lookup's code: the prefix that goes, and the characters the cleanup removes.
inline constexpr char CodePrefix[] = "00";
inline constexpr char CodeCleanupPattern[] = "[^0-9A-Za-z]";

// The app's storage sub-folder for photo files, under the local storage folder.
inline constexpr char StorageFolderName[] = "Photos";

// The application property dictionary's key of the user's display text (the token's key is
// ApiConstants::LoginTokenKey).
inline constexpr char LoginUserKey[] = "LoginUser";
// The preferences key of the active-area marker, and its two values. SecondaryAreaId also names the folder in
// which the media-capture component keeps the record detail's and the code lookup's photos.
inline constexpr char ActiveAreaKey[] = "ActiveArea";
inline constexpr char PrimaryAreaId[] = "kvar";
inline constexpr char SecondaryAreaId[] = "cargomind";

// The word that lets the interface turn to landscape while the visible page's type name holds it: the
// barcode-scanner page's type name holds it, no page of the app's does. Written in lower case, the case the
// test compares in.
inline constexpr char LandscapePageWord[] = "landscape";

// Device services.
inline constexpr char DeviceOrientationKey[] = "orientation";

// ---------------------------------------------------------------------------------------------------------
// Names shared between classes, markup and resources
// ---------------------------------------------------------------------------------------------------------

// The sixteen keys of the application's resource dictionary.
inline constexpr char FontFamilyA[] = "FontFamilyA";
inline constexpr char FontFamilyB[] = "FontFamilyB";
inline constexpr char FontFamilyC[] = "FontFamilyC";
inline constexpr char FontFamilyD[] = "FontFamilyD";
inline constexpr char EntryStyle[] = "EntryStyle";
inline constexpr char ButtonStyleLight[] = "ButtonStyleLight";
inline constexpr char ButtonStyleGrey[] = "ButtonStyleGrey";
inline constexpr char LabelStyleAccent[] = "LabelStyleAccent";
inline constexpr char LabelStyleStrong[] = "LabelStyleStrong";
inline constexpr char LabelStyleCard[] = "LabelStyleCard";
inline constexpr char LabelStyleValue[] = "LabelStyleValue";
inline constexpr char LabelStyleCaption[] = "LabelStyleCaption";
inline constexpr char LabelStyleLine[] = "LabelStyleLine";
inline constexpr char LabelStyleSection[] = "LabelStyleSection";
inline constexpr char LabelStyleFieldName[] = "LabelStyleFieldName";
inline constexpr char LabelStyleFieldValue[] = "LabelStyleFieldValue";

// The markup name of the code lookup's code label is the resource-key text of LabelStyleStrong: one text.
inline constexpr const auto& CodeLabelName = LabelStyleStrong;

// Markup names and registered property names that several classes share.
inline constexpr char TopRowName[] = "TopRow";                 // HomePage.TopRow, ScannerOverlayView.TopRow
inline constexpr char UserNameEntryName[] = "UserNameEntry";   // both login pages
inline constexpr char PasswordEntryName[] = "PasswordEntry";   // both login pages
inline constexpr char LeadLabelName[] = "LeadLabel";           // both row views
inline constexpr char RowItemPropertyName[] = "Item";          // PeriodRowView.Item, QuantityRowView.Item
inline constexpr char ValuePickerName[] = "ValuePicker";       // DateFieldView, InputFieldView
inline constexpr char ValueEntryName[] = "ValueEntry";         // TextFieldView, InputFieldView
inline constexpr char FieldLabelPropertyName[] = "Label";      // the three form fields' captions and bindings
inline constexpr char FieldTextPropertyName[] = "Text";        // TextFieldView.Text, InputFieldView.Text

// ---------------------------------------------------------------------------------------------------------
// Reusable views
// ---------------------------------------------------------------------------------------------------------

// Page header view. The registered names are also the paths of the tree's bindings.
inline constexpr char HeaderTitlePropertyName[] = "Title";
inline constexpr char HeaderFlagPropertyName[] = "Flag";
inline constexpr char HeaderBarColorPropertyName[] = "BarColor";
inline constexpr char HeaderLogoImageName[] = "LogoImage";
inline constexpr char HeaderLogoImageFile[] = "logo.png";
inline constexpr char HeaderDoubleTappedMessage[] = "HeaderDoubleTapped";
inline constexpr char HeaderTappedMessage[] = "HeaderTapped";

// Item summary view.
inline constexpr char DetailItemPropertyName[] = "Item"; // DetailGridView.Item and DetailCardView.Item

// Detail card view.
inline constexpr char CardColorPropertyName[] = "CardColor";
inline constexpr char CardLinesLayoutName[] = "LinesLayout";
inline constexpr char CardActionButtonName[] = "ActionButton";

// Period and quantity row views.
inline constexpr char AmountLabelName[] = "AmountLabel";
inline constexpr char TextLabelName[] = "TextLabel";
inline constexpr char AmountLabel1Name[] = "AmountLabel1";
inline constexpr char AmountLabel2Name[] = "AmountLabel2";
inline constexpr char AmountLabel3Name[] = "AmountLabel3";

// Form field views.
inline constexpr char IsEditablePropertyName[] = "IsEditable";
inline constexpr char OptionsPropertyName[] = "Options";
inline constexpr char SelectedIndexPropertyName[] = "SelectedIndex";
inline constexpr char TextFieldKeyboardName[] = "Numeric";

// Caption view.
inline constexpr char CaptionViewImageFile[] = "caption.png";

// Scanner overlay view. The registered names are also the label bindings' paths.
inline constexpr char TopTextPropertyName[] = "TopText";
inline constexpr char BottomTextPropertyName[] = "BottomText";

// ---------------------------------------------------------------------------------------------------------
// Screens
// ---------------------------------------------------------------------------------------------------------

// Home hub.
inline constexpr char FirstTileImageFile[] = "tile_primary.png";
inline constexpr char SecondTileImageFile[] = "tile_secondary.png";

// Primary and secondary login screens.
inline constexpr char PrimaryLoginImageFile[] = "login_primary.png";
inline constexpr char SecondaryLoginImageFile[] = "login_secondary.png";

// Primary menu.
inline constexpr char PrimaryMenuPageGridName[] = "PageGrid";
inline constexpr char PrimaryMenuUserLabelName[] = "UserLabel";
inline constexpr char PrimaryMenuBusyOverlayName[] = "BusyOverlay";

// Item list.
inline constexpr char ItemListPageGridName[] = "PageGrid";
inline constexpr char ItemRowsName[] = "ItemRows";

// Item detail. An entry whose status is CardStatusMatchText (any letter case) gets the second card colour.
inline constexpr char ItemDetailPageGridName[] = "PageGrid";
inline constexpr char ItemDetailHeaderName[] = "Header";
inline constexpr char CardsLayoutName[] = "CardsLayout";
inline constexpr char ItemDetailBusyOverlayName[] = "BusyOverlay";
inline constexpr char CardStatusMatchText[] = "done";

// Overview.
inline constexpr char OverviewMainGridName[] = "MainGrid";
inline constexpr char QuantityListName[] = "QuantityList";
inline constexpr char PeriodListName[] = "PeriodList";

// Request form.
inline constexpr char RequestFormMainGridName[] = "MainGrid";
inline constexpr char StartDateFieldName[] = "StartDateField";
inline constexpr char EndDateFieldName[] = "EndDateField";
inline constexpr char AmountFieldName[] = "AmountField";
inline constexpr char RemarkFieldName[] = "RemarkField";

// Secondary menu.
inline constexpr char SecondaryMenuPageGridName[] = "PageGrid";
inline constexpr char SecondaryMenuUserLabelName[] = "UserLabel";
inline constexpr char NumberPickerName[] = "NumberPicker";
inline constexpr char SecondaryMenuBusyOverlayName[] = "BusyOverlay";

// Record detail.
inline constexpr char RecordDetailPageGridName[] = "PageGrid";
inline constexpr char RecordHeadingLabelName[] = "HeadingLabel";
inline constexpr char RecordTextLabelName[] = "TextLabel";
inline constexpr char RecordPhotoButtonName[] = "PhotoButton";
inline constexpr char RecordPhotoPreviewName[] = "PhotoPreview";
inline constexpr char RecordSendButtonName[] = "SendButton";
inline constexpr char RecordBackButtonName[] = "BackButton";
inline constexpr char RecordBusyOverlayName[] = "BusyOverlay";

// Code lookup.
inline constexpr char LookupPageGridName[] = "PageGrid";
inline constexpr char ScanButtonName[] = "ScanButton";
inline constexpr char LookupBackButtonName[] = "BackButton";
inline constexpr char LookupPhotoButtonName[] = "PhotoButton";
inline constexpr char ResultPropertyRegisteredName[] = "LookupResult";
inline constexpr char ResultBindingName[] = "Result";

// =========================================================================================================
// Layout values: the UI framework converts them (grid lengths, font sizes, layout options, alignments,
// colours). A value named as shared is one value app-wide; some serve both as a length and as a font size, or
// as a row height and a column width, and convert in every role.
// =========================================================================================================

// ---------------------------------------------------------------------------------------------------------
// Grid lengths shared by several pages and views
// ---------------------------------------------------------------------------------------------------------

inline constexpr char MainColumnWidth[] = "*";     // the main column, the main proportional row
inline constexpr char HeaderRowHeight[] = "Auto";  // the header row; also a width and the card's rows 6 and 7
inline constexpr char ButtonRowHeight[] = "65";    // a 45-high button and its 20 bottom margin
// The hub's top row, the login screens' rows above and below the picture, the card's first two lines and the
// secondary menu's picker row.
inline constexpr char ShortRowHeight[] = "40";
inline constexpr char HubBandRowHeight[] = "84";   // the hub's rows 1, 4 and 7: the footer clears the home indicator
// The hub's tile rows; the card's outer columns (the middle one holds the entry's date, its time on a second line).
inline constexpr char TileAndCardSideLength[] = "1.5*";
inline constexpr char FieldRowHeight[] = "50";     // a form field's row; the scanner overlay's text rows
inline constexpr char ListRowTextHeight[] = "40";  // two lines of a row view's text
inline constexpr char SeparatorRowHeight[] = "1";
inline constexpr char ButtonHeight[] = "45";

// ---------------------------------------------------------------------------------------------------------
// Grid lengths of one page or view
// ---------------------------------------------------------------------------------------------------------

inline constexpr char LoginImageRowHeight[] = "200";
inline constexpr char EntryHeightIos[] = "40";
inline constexpr char HeaderTopRowHeightAndroid[] = "10";
inline constexpr char HeaderRow1Height[] = "44";
inline constexpr char HeaderRow2Height[] = "6";
inline constexpr char HeaderOuterColumnWidth[] = "60";
inline constexpr char DetailGridRowHeight[] = "22";
inline constexpr char DetailGridCaptionColumnWidth[] = "90";
inline constexpr char DetailGridColumn2Width[] = "70";
inline constexpr char CardBodyRowHeight[] = "22";
inline constexpr char PeriodRangeColumnWidth[] = "150"; // a period range on two lines
inline constexpr char PeriodAmountColumnWidth[] = "90";
inline constexpr char ValueColumnWidth[] = "80";   // the quantity row's first two amounts; the text field's entry
// The quantity row's third amount; the scanner overlay's rows 2 and 4.
inline constexpr char NarrowColumnWidth[] = "70";
inline constexpr char LookupValueRowHeight[] = "28";
inline constexpr char LookupCaptionColumnWidth[] = "150"; // the longest caption, "Description", whole

// ---------------------------------------------------------------------------------------------------------
// Layout options and alignments
// ---------------------------------------------------------------------------------------------------------

inline constexpr char HeaderLogoLayoutOption[] = "Start";
inline constexpr char HeaderTitleLayoutOption[] = "Fill";
inline constexpr char CardActionButtonLayoutOption[] = "End";
inline constexpr char CaptionViewLayoutOption[] = "Center";
inline constexpr char ScannerOverlayGridLayoutOption[] = "Fill";
inline constexpr char TorchButtonLayoutOption[] = "EndAndExpand";
inline constexpr char CentreAlignment[] = "Center";

// ---------------------------------------------------------------------------------------------------------
// Fonts: the five style sizes are five different texts
// ---------------------------------------------------------------------------------------------------------

// The title font size: the page header's and the hub's titles, the login screens' heading; also the header's
// top row on iOS and the secondary menu's row 4.
inline constexpr char TitleFontSize[] = "24";
inline constexpr char ButtonFontSize[] = "17";     // both button styles and LabelStyleLine
// The strong, card, value and section label styles; the hub's footer.
inline constexpr char LabelFontSize[] = "14";
inline constexpr char AccentFontSize[] = "20";     // LabelStyleAccent and LabelStyleFieldName
inline constexpr char CaptionFontSize[] = "12";    // LabelStyleCaption
inline constexpr char FieldValueFontSize[] = "16"; // LabelStyleFieldValue
inline constexpr char LoginPlainButtonFontSize[] = "15"; // the login screens' send-user-name and cancel buttons
inline constexpr char StrongFontAttributes[] = "Bold";   // the accent, strong and section label styles

// Font families, per platform.
inline constexpr char FontFamilyAIos[] = "HelveticaNeue";
inline constexpr char FontFamilyAAndroid[] = "sans-serif";
inline constexpr char FontFamilyBIos[] = "HelveticaNeue-Bold";
inline constexpr char FontFamilyBAndroid[] = "sans-serif-medium";
inline constexpr char FontFamilyCIos[] = "HelveticaNeue-Light";
inline constexpr char FontFamilyCAndroid[] = "sans-serif-light";
inline constexpr char FontFamilyDIos[] = "Courier";
inline constexpr char FontFamilyDAndroid[] = "monospace";

// ---------------------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------------------

// The two named colours of the framework on the login screens differ; the others are hex texts whose values are
// fixed (AccentColour is the same colour as HeaderDefaultBarColourHex).
inline constexpr char LoginSeparatorColour[] = "LightGray";
inline constexpr char LoginPlainButtonTextColour[] = "Gray";
inline constexpr char NamedWhite[] = "White";
inline constexpr char HeaderDefaultBarColourHex[] = "#E9A000";
inline constexpr char PeriodHighlightColourHex[] = "#FFF4D6";
inline constexpr char CardColourFirstHex[] = "#FFFFFF";
inline constexpr char CardColourSecondHex[] = "#E3F1E0";
inline constexpr char SecondaryBarColour[] = "#1DBAEA";
inline constexpr char AccentColour[] = "#E9A000";
inline constexpr char DarkBlue[] = "#003B59";
inline constexpr char SeparatorGrey[] = "#CCCCCC";
inline constexpr char HubGrey[] = "#BEC4CC";
inline constexpr char HubBlue[] = "#284A7E";
inline constexpr char HubFooterColour[] = "#3D567A";
inline constexpr char LightButtonBackground[] = "#F0F5F7";
inline constexpr char GreyButtonBorder[] = "#132E3B";
inline constexpr char GreyButtonBackground[] = "#D1D8DB";
inline constexpr char LineTextColour[] = "#011D49";
inline constexpr char FieldNameColour[] = "#292929";
inline constexpr char FieldValueColour[] = "#3B3B3B";
inline constexpr char HeaderBackgroundColour[] = "#BFC4CB";
inline constexpr char BusyOverlayColour[] = "#AB000000";

} // namespace Texts
