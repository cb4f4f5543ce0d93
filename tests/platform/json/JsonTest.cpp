/*
 * Exercises a table-driven JSON reader and writer through three sample types, which describe their
 * members in static field tables found by type. Expected output and error messages are fixed as
 * literal text. For reading, the tests call the full reader directly through the detail namespace
 * and hold both the quick reader and the public Read functions against its result, comparing
 * records by writing them back to JSON. The quick reader may refuse a text, but whatever it
 * accepts has to give the same record. The last tests use the tables alone, to find, read and
 * assign members by name at run time.
 */
#include "platform/json/FieldTable.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

#include "platform/core/Culture.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Sample {

using namespace Platform::Json;

// Serves both as the optional member Main and as the element of Lines, so one type covers nesting
// by member and by array index in values and in error paths.
struct Line {
    Platform::Decimal Value;
    std::optional<std::string> Text;
};

// Its members differ in how null is treated: Name, Main, Lines and Label accept it, while Count,
// Flag, Amount and When have no empty state, and the reader reports null for Count, Flag and When
// as an error.
class Record {
public:
    std::int32_t Count = 0;
    std::optional<std::string> Name;
    bool Flag = false;
    Platform::Decimal Amount;
    Platform::DateTime When;
    std::optional<Line> Main;
    std::optional<std::vector<Line>> Lines;

    // A label that was never set, or was set to null, shows as the fallback, so the written JSON
    // holds text for it and never null. Reading that JSON back stores the fallback as a real
    // label, which writes the same again.
    const std::string& Label() const { return label_ ? *label_ : Fallback; }
    void SetLabel(std::optional<std::string> value) { label_ = std::move(value); }
    // Built from Name and Count at each call and returned by value, so it follows later changes to
    // them; with Name "new" and Count 42 it gives "new#42".
    std::string Summary() const { return Name.value_or("") + "#" + std::to_string(Count); }

    // Label returns a reference, so the fallback must be an object that outlives the call; a
    // temporary string built there would leave the caller with a dangling reference.
    static inline const std::string Fallback = "fallback";

private:
    std::optional<std::string> label_;
};

// Lies in the namespace of the record type, which is associated with Tag<Line>, so an unqualified
// call from other code can find this overload through its argument.
const FieldTable& FieldTableOf(Tag<Line>) {
    // Built at the first call and kept until the program ends, so references to the table and
    // pointers to its fields stay usable across tests.
    static const FieldTable table("Line", Tag<Line>{}, {Member<&Line::Value>("Value"), Member<&Line::Text>("Text")});
    return table;
}

const FieldTable& FieldTableOf(Tag<Record>) {
    // The order of this list is the order in which members are written, and the expected texts in
    // the tests rely on it. Label goes through a getter and setter because its field is private,
    // and Summary has a getter alone, which makes it read-only.
    static const FieldTable table("Record", Tag<Record>{},
                                  {
                                      Member<&Record::Count>("Count"),
                                      Member<&Record::Name>("Name"),
                                      Member<&Record::Flag>("Flag"),
                                      Member<&Record::Amount>("Amount"),
                                      Member<&Record::When>("When"),
                                      Member<&Record::Main>("Main"),
                                      Member<&Record::Lines>("Lines"),
                                      Property<&Record::Label, &Record::SetLabel>("Label"),
                                      ReadOnly<&Record::Summary>("Summary"),
                                  });
    return table;
}

// Members under names of lengths around the eight-byte words a key is matched in.
struct Named {
    // The zero defaults matter: the test documents number their values from 1, so a zero left
    // after reading means that the member's key was not matched.
    std::int32_t A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
};

const FieldTable& FieldTableOf(Tag<Named>) {
    // The names have 1, 5, 6, 13, 14 and 22 bytes. With both quotes, 6, 14 and 22 come to 8, 16
    // and 24, exact multiples of a word, while 5 and 13 fall one byte short of one. Each name is
    // also the start of the next, so matching too few bytes would pick the wrong member.
    static const FieldTable table("Named", Tag<Named>{},
                                  {
                                      Member<&Named::A>("a"),
                                      Member<&Named::B>("abcde"),
                                      Member<&Named::C>("abcdef"),
                                      Member<&Named::D>("abcdefghijklm"),
                                      Member<&Named::E>("abcdefghijklmn"),
                                      Member<&Named::F>("abcdefghijklmnopqrstuv"),
                                  });
    return table;
}

} // namespace Sample

namespace {

using namespace Platform::Json;
using Platform::DateTime;
using Platform::Decimal;
using Sample::Line;
using Sample::Named;
using Sample::Record;

// Supplies a value for every settable member, chosen so that a loss of range, scale, escaping or
// the difference between null and empty shows up in the written text.
Record FullRecord() {
    Record r;
    // The smallest 32-bit integer, written as a subtraction because the literal 2147483648 does
    // not fit in an int.
    r.Count = -2147483647 - 1;
    r.Name = "Quote\" back\\ slash\n tab\t bell\x07 \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";
    r.Flag = true;
    r.Amount = Decimal::Parse("-12.3400");
    // A tick is a ten-millionth of a second, so 1234500 ticks are 0.12345 seconds. The expected
    // text ends in 30.12345, without the two trailing zeros of the full seven digits.
    r.When = DateTime(2024, 3, 1, 13, 45, 30).AddTicks(1234500);
    r.Main = Line{Decimal::Parse("0.00"), std::nullopt};
    // The large value is 2^96 - 1, the greatest a decimal can hold. Its text is empty but present,
    // and must be written as "" where the absent text of Main is written as null.
    r.Lines = std::vector<Line>{{Decimal::Parse("1.50"), "a"}, {Decimal::Parse("79228162514264337593543950335"), ""}};
    r.SetLabel("label");
    return r;
}

TEST(JsonWriterTest, WritesEveryFieldInOrderWithExactValues) {
    // A default record shows that absent members are written as null and not left out, and that a
    // time without a fraction gets no decimal point.
    EXPECT_EQ(Write(Record()),
              R"({"Count":0,"Name":null,"Flag":false,"Amount":0,"When":"0001-01-01T00:00:00","Main":null,)"
              R"("Lines":null,"Label":"fallback","Summary":"#0"})");
    EXPECT_EQ(Write(FullRecord()),
              R"({"Count":-2147483648,"Name":"Quote\" back\\ slash\n tab\t bell\u0007 )"
              "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"
              R"(","Flag":true,"Amount":-12.3400,"When":"2024-03-01T13:45:30.12345",)"
              R"("Main":{"Value":0.00,"Text":null},"Lines":[{"Value":1.50,"Text":"a"},)"
              R"({"Value":79228162514264337593543950335,"Text":""}],"Label":"label",)"
              R"("Summary":"Quote\" back\\ slash\n tab\t bell\u0007 )"
              "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"
              R"(#-2147483648"})");
}

TEST(JsonWriterTest, DecimalsIgnoreTheCurrentCulture) {
    auto previous = Platform::Culture::Current();
    // German notation uses a comma as the decimal separator. Were it used here, 1234,50 would read
    // as two items in JSON.
    Platform::Culture::SetCurrent(Platform::Culture::FromName("de-DE").value());
    Line line{Decimal::Parse("1234.50"), std::nullopt};
    EXPECT_EQ(Write(line), R"({"Value":1234.50,"Text":null})");
    // The current culture outlives this test, so it has to be put back for the tests that run
    // after it. The check above is an EXPECT, which lets a mismatch continue to this line.
    Platform::Culture::SetCurrent(*previous);
}

TEST(JsonWriterTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    struct Case {
        std::string Input;
        std::string Expected;
    };
    // A lone lead byte gives one replacement character, and the overlong and surrogate sequences
    // give one for each of their two or three bytes. The literal with \xFF is split because b is a
    // hex digit and would join the escape. The last input passes its length, since a plain C
    // string would end at the zero byte.
    const std::vector<Case> cases = {
        {"a\xFF"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},
        {"\xC3", "\"\xEF\xBF\xBD\""},                     // cut short
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},     // overlong
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, // surrogate
        {"\x7F", "\"\x7F\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
    };
    for (const auto& c : cases) {
        std::string out;
        WriteString(out, c.Input);
        EXPECT_EQ(out, c.Expected);
    }
}

// What the full reader makes of a text: the record written back, or its error message.
std::string FullReading(std::string_view json) {
    try {
        Record r;
        // Calls the full reader itself and not Read, so the result can serve as the yardstick for
        // both Read and the quick reader.
        detail::ReadRecord(json, &r, TableOf<Record>());
        return Write(r);
    } catch (const JsonException& e) {
        // A written record begins with a brace, so the prefix keeps an error from ever comparing
        // equal to a record. Callers that compare their own caught errors have to add the same
        // prefix.
        return std::string("error: ") + e.what();
    }
}

// The quick reader may give up on any text, but what it does read must be exactly what the full reader reads.
// True when it read the text.
bool QuickReadsAsFullReader(std::string_view json) {
    Record r;
    // After a refusal the contents of r are not looked at, since a refusal makes no promise about
    // them.
    if (!detail::QuickReadRecord(json, &r, TableOf<Record>()))
        return false;
    // If the quick reader accepts a text that the full reader rejects, FullReading returns an
    // error text and this comparison fails, so wrong acceptance is caught as well as wrong values.
    EXPECT_EQ(Write(r), FullReading(json)) << json;
    return true;
}

TEST(JsonReaderTest, RoundTripKeepsEveryValueAndScale) {
    std::string json = Write(FullRecord());
    Record back = Read<Record>(json);
    // Comparing the written texts covers all members at once, including Label and Summary, without
    // needing an equality operator on Record.
    EXPECT_EQ(Write(back), json);
    // The scale tells -12.3400 from -12.34, a difference that a comparison of the numbers alone
    // need not show.
    EXPECT_EQ(back.Amount.Scale(), 4);
    EXPECT_EQ(back.Lines->at(0).Value.ToString(Platform::Culture::Invariant()), "1.50");

    // Texts of every length from empty to past a string's own buffer and the quick reader's inline blocks, each
    // byte different from its neighbours, through both readers: a text is copied by its length.
    std::string text;
    for (int length = 0; length <= 40; ++length) {
        Record r;
        r.Name = text;
        // White space after the closing brace is legal JSON. The 40 spaces keep readable bytes
        // behind the text even when it is short, so block-wise reading is reached at every length.
        const std::string json = Write(r) + std::string(40, ' ');
        EXPECT_EQ(Read<Record>(json).Name, text) << json;
        Record full;
        // Read may be served by either reader, so the full one is called separately to be sure
        // that it copies these lengths too.
        detail::ReadRecord(json, &full, TableOf<Record>());
        EXPECT_EQ(full.Name, text) << json;
        // Growing the text at the end of the pass keeps it exactly length bytes long at the start
        // of the next: empty at 0, "a" at 1, and at 27 the letters a to z followed by a again.
        text += static_cast<char>('a' + length % 26);
    }
}

TEST(JsonReaderTest, MissingUnknownAndNullMembers) {
    // The unknown members hold nested objects, arrays, an escape and an exponent, all of which
    // must be stepped over correctly for Count between them to be found. Members that the text
    // leaves out keep their defaults.
    Record r = Read<Record>(R"({"Unknown":{"a":[1,2,{"b":null}],"c":"\u00e4"},"Count":7,"Extra":[true,false,-1.5e3]})");
    EXPECT_EQ(r.Count, 7);
    EXPECT_FALSE(r.Name.has_value());
    EXPECT_EQ(r.Label(), "fallback");

    // Null goes to Label through its setter and clears it, so the getter shows the fallback again.
    r = Read<Record>(R"({"Name":null,"Main":null,"Lines":null,"Label":null})");
    EXPECT_FALSE(r.Name.has_value());
    EXPECT_FALSE(r.Main.has_value());
    EXPECT_FALSE(r.Lines.has_value());
    EXPECT_EQ(r.Label(), "fallback");

    // Read-only members are written but never read; a repeated member takes its last value.
    r = Read<Record>(R"({"Summary":"ignored","Count":1,"Count":2,"Lines":[],"Name":"caf\u00e9 \"x\""})");
    EXPECT_EQ(r.Count, 2);
    // An empty array gives a list that is present with no elements, unlike null. The ASSERT ends
    // the test before the next line would dereference an absent list.
    ASSERT_TRUE(r.Lines.has_value());
    EXPECT_TRUE(r.Lines->empty());
    EXPECT_EQ(r.Name, "caf\xC3\xA9 \"x\"");
    EXPECT_EQ(r.Summary(), "caf\xC3\xA9 \"x\"#2");

    // White space is allowed around every token, and a date without a time means midnight.
    r = Read<Record>(" { \"When\" : \"2024-03-01\" , \"Amount\" : 1.50 } \n");
    EXPECT_EQ(r.When, DateTime(2024, 3, 1));
    EXPECT_EQ(r.Amount.ToString(Platform::Culture::Invariant()), "1.50");
}

TEST(JsonReaderTest, NumbersBeyondNineteenDigitsStayExact) {
    // The number has 10 digits before the point and 19 after it, 29 in all, more than a 64-bit
    // integer can hold.
    Record r = Read<Record>(R"({"Amount":1234567890.1234567890123456789})");
    EXPECT_EQ(r.Amount.ToString(Platform::Culture::Invariant()), "1234567890.1234567890123456789");
    // The value is less than half a unit in the 28th decimal place, the last one a decimal has, so
    // it rounds to zero. The scale of 28 remains and the minus sign is gone.
    r = Read<Record>(R"({"Amount":-0.000000000000000000000000000049999})");
    EXPECT_EQ(r.Amount.ToString(Platform::Culture::Invariant()), "0.0000000000000000000000000000");
}

TEST(JsonReaderTest, DecimalsKeepTheValueAndScaleOfTheGeneralParser) {
    // Short numbers take a quicker path than long ones or exponents; both must give the same decimal.
    for (const char* number : {"0", "-0", "0.00", "-0.0", "7", "-12.3400", "1.50", "0.05", "10", "100.000",
                               "9999999999999999999", "-999999999.9999999999", "0.000000000000000001",
                               "99999999999999999999", "0.0000000000000000001", "1234567890.12345678901", "1e2",
                               "-1.5E-3", "79228162514264337593543950335"}) {
        // Decimal::Parse sets the expected value, so the list needs no results written by hand.
        const Decimal expected = Decimal::Parse(number);
        const Record r = Read<Record>(std::string(R"({"Amount":)") + number + "}");
        EXPECT_EQ(r.Amount, expected) << number;
        // Scale and text are checked besides the value, so that 100.000 cannot pass as 100.
        EXPECT_EQ(r.Amount.Scale(), expected.Scale()) << number;
        EXPECT_EQ(r.Amount.ToString(Platform::Culture::Invariant()), expected.ToString(Platform::Culture::Invariant()))
            << number;
    }
}

TEST(JsonReaderTest, MembersMatchByTheirUnescapedNames) {
    Record r = Read<Record>(R"({"N\u0061me":"escaped","Count":3,"\u0043ount":4,"Flag":true})");
    EXPECT_EQ(r.Name, "escaped");
    EXPECT_EQ(r.Count, 4);
    EXPECT_TRUE(r.Flag);
    // A repeated text member takes its last value, whether longer, shorter or null.
    r = Read<Record>(R"({"Name":"a text longer than a short string","Name":"b"})");
    EXPECT_EQ(r.Name, "b");
    r = Read<Record>(R"({"Name":"a text longer than a short string","Name":null})");
    EXPECT_FALSE(r.Name.has_value());
}

TEST(JsonReaderTest, WrongValuesNameTheRecordAndMember) {
    struct Case {
        const char* Json;
        const char* Message;
    };
    // A message begins with the record type and member that refused the value and ends with the
    // path from the root. For a bad Value inside Lines these differ: Line.Value, but
    // $.Lines[0].Value. An array element that is no object at all is charged to the member that
    // owns the list. Range cases lie one past the limit, such as 2147483648 for an integer whose
    // maximum is 2147483647.
    const std::vector<Case> cases = {
        {R"({"Count":"5"})", "Record.Count: expected a number, found a string (at $.Count)"},
        {R"({"Count":null})", "Record.Count: expected a number, found null (at $.Count)"},
        {R"({"Count":1.5})", "Record.Count: expected a 32-bit integer, found '1.5' (at $.Count)"},
        {R"({"Count":1e2})", "Record.Count: expected a 32-bit integer, found '1e2' (at $.Count)"},
        {R"({"Count":2147483648})", "Record.Count: number out of range for a 32-bit integer: '2147483648' (at $.Count)"},
        {R"({"Count":-2147483649})", "Record.Count: number out of range for a 32-bit integer: '-2147483649' (at $.Count)"},
        {R"({"Count":99999999999999999999999})",
         "Record.Count: number out of range for a 32-bit integer: '99999999999999999999999' (at $.Count)"},
        {R"({"Count":012})", "Record.Count: malformed number '012' (at $.Count)"},
        {R"({"Count":12abc})", "Record.Count: malformed number '12abc' (at $.Count)"},
        {R"({"Flag":null})", "Record.Flag: expected true or false, found null (at $.Flag)"},
        {R"({"Flag":1})", "Record.Flag: expected true or false, found a number (at $.Flag)"},
        {R"({"Amount":1e29})", "Record.Amount: number out of range for a decimal: '1e29' (at $.Amount)"},
        {R"({"Amount":79228162514264337593543950336})",
         "Record.Amount: number out of range for a decimal: '79228162514264337593543950336' (at $.Amount)"},
        {R"({"Amount":"1.5"})", "Record.Amount: expected a number, found a string (at $.Amount)"},
        {R"({"Amount":1.})", "Record.Amount: malformed number '1.' (at $.Amount)"},
        {R"({"Amount":-})", "Record.Amount: malformed number '-' (at $.Amount)"},
        {R"({"When":"yesterday"})", "Record.When: not an ISO 8601 date-time: 'yesterday' (at $.When)"},
        {R"({"When":null})", "Record.When: expected a date-time string, found null (at $.When)"},
        {R"({"Name":5})", "Record.Name: expected a string or null, found a number (at $.Name)"},
        {R"({"Main":[]})", "Record.Main: expected an object, found an array (at $.Main)"},
        {R"({"Lines":{}})", "Record.Lines: expected an array or null, found an object (at $.Lines)"},
        {R"({"Lines":[1]})", "Record.Lines: expected an object, found a number (at $.Lines[0])"},
        {R"({"Lines":[{},null]})", "Record.Lines: expected an object, found null (at $.Lines[1])"},
        {R"({"Lines":[{"Value":"x"}]})", "Line.Value: expected a number, found a string (at $.Lines[0].Value)"},
        {R"({"Main":{"Text":false}})", "Line.Text: expected a string or null, found a boolean (at $.Main.Text)"},
        {R"({"Label":1})", "Record.Label: expected a string or null, found a number (at $.Label)"},
        {"[]", "Record: expected an object, found an array (at $)"},
        {"null", "Record: expected an object, found null (at $)"},
    };
    for (const auto& c : cases) {
        try {
            (void)Read<Record>(c.Json);
            // Reached when the text was accepted; without this line such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << c.Json;
        } catch (const JsonException& e) {
            // The whole message is compared, so a change to its wording, quoting or path format
            // has to be made in the table above as well.
            EXPECT_EQ(std::string(e.what()), c.Message) << c.Json;
        }
    }
}

TEST(JsonReaderTest, MalformedAndTruncatedTextIsAnError) {
    // Covers texts cut off at successive points, bad literals and escapes, and content after the
    // closing brace. The two deeply nested inputs are balanced and break no grammar rule, yet must
    // be refused for their depth: following 100000 levels by recursion could exhaust the stack.
    const std::vector<std::string> inputs = {
        "",
        "   ",
        "{",
        R"({"Name")",
        R"({"Name":)",
        R"({"Name":"abc)",
        R"({"Name":"abc")",
        R"({"Name":"abc",)",
        R"({"Name":"abc",})",
        R"({"Name":"a\x"})",
        R"({'Name':"a"})",
        R"({Name:"a"})",
        R"({"Name":"a"]})",
        R"({"Flag":truex})",
        R"({"Flag":tru})",
        R"({"Name":nul})",
        R"({"Unknown":tru})",
        R"({"Unknown":[1,2,]})",
        R"({"Unknown":1.})",
        R"({"Unknown":{"a" 1}})",
        R"({"Unknown":"\uZZZZ"})",
        "{} x",
        "{}{}",
        "{} null",
        "{\"Name\":\"\xFF\"}",
        "{\"Unknown\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
        "{\"Unknown\":" + std::string(1000, '[') + std::string(1000, ']') + "}",
    };
    for (const auto& input : inputs) {
        try {
            (void)Read<Record>(input);
            // The beginning of the input is enough to recognise it and keeps the 200000 brackets
            // of the longest one out of the test log.
            ADD_FAILURE() << "no error for " << input.substr(0, 60);
        } catch (const JsonException& e) {
            // Checks only which record was being read. That name must be there even when the text
            // is empty or the error lies inside an unknown member.
            EXPECT_EQ(e.Record(), "Record") << input.substr(0, 60);
        }
    }
}

TEST(JsonReaderTest, HostileInputNeverCrashes) {
    const std::string valid = R"({"Count":5,"Name":"x\u00e4\n","Flag":true,"Amount":1.25e1,"When":"2024-03-01T10:00:00Z",)"
                              R"("Main":{"Value":1},"Lines":[{"Value":2,"Text":null},{"Value":-3.5}],"Other":[{},[]]})";
    // The text has to be readable as it stands, otherwise the cuts below would all throw for some
    // unrelated reason and prove nothing.
    ASSERT_NO_THROW((void)Read<Record>(valid));
    // The loop stops before the full length, because any shorter piece lacks the final brace and
    // must be an error. The first piece is empty.
    for (std::size_t cut = 0; cut < valid.size(); ++cut) {
        // In a buffer of its exact size, where a look one byte past the end shows under AddressSanitizer.
        const std::vector<char> text(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW((void)Read<Record>(std::string_view(text.data(), text.size())), JsonException) << cut;
    }

    // The fixed seed makes a failing round repeatable. The generator's sequence is set by the C++
    // standard, and taking remainders avoids the library distributions, whose results can differ
    // between implementations.
    std::mt19937 random(12345);
    // Mostly characters that mean something in JSON, so that edits often give nearly valid text,
    // plus two bytes that cannot begin a UTF-8 sequence. The array includes a terminating zero,
    // which the sizeof expression below leaves out.
    const char alphabet[] = "{}[]\":,0123456789.eE+-\\untrlsaf \x80\xFF";
    for (int round = 0; round < 3000; ++round) {
        std::string mutated = valid;
        int edits = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < edits; ++i) {
            // At most four characters are erased from a text of well over a hundred, so the size
            // is never zero and the remainder is defined.
            std::size_t at = random() % mutated.size();
            char ch = alphabet[random() % (sizeof alphabet - 1)];
            switch (random() % 3) {
            case 0: mutated[at] = ch; break;
            case 1: mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), ch); break;
            default: mutated.erase(at, 1); break;
            }
        }
        try {
            Record r = Read<Record>(mutated);
            // Success and failure are both compared: if only one of Read and the full reader
            // accepts the text, one side is an error text and the check fails in whichever branch
            // was taken.
            EXPECT_EQ(Write(r), FullReading(mutated)) << mutated; // a whole record, the full reader's
        } catch (const JsonException& e) {
            EXPECT_EQ(std::string("error: ") + e.what(), FullReading(mutated)) << mutated;
        }
        // The result is ignored because refusing a mutated text is allowed; the comparison that
        // matters happens inside the call.
        QuickReadsAsFullReader(mutated);
    }
}

// A key is matched in words, not byte by byte: one changed byte anywhere in a name makes it another member's,
// unknown here, whichever word that byte falls in; the same with white space before or after the colon.
TEST(JsonReaderTest, QuickReaderMatchesKeysWhole) {
    auto values = [](const Named& n) { return std::vector<std::int32_t>{n.A, n.B, n.C, n.D, n.E, n.F}; };
    // Gives the keys the values 1, 2, 3 and so on in order, so the keys a and abcde become
    // {"a":1,"abcde":2} and a value shows which key it came from.
    auto document = [](const std::vector<std::string>& keys, const char* colon) {
        std::string json = "{";
        // The parentheses around the quoted key make that part a std::string first; adding the
        // comma literal directly to the quote literal would try to add two pointers, which does
        // not compile.
        for (std::size_t i = 0; i < keys.size(); ++i)
            json += (i ? "," : "") + ("\"" + keys[i] + "\"") + colon + std::to_string(i + 1);
        return json + "}";
    };
    std::vector<std::string> keys;
    // The names are taken from the table, in its order, so position i in keys belongs to position
    // i in the result of values. They are copied into strings because the test alters them.
    for (const Field& field : TableOf<Named>().Fields())
        keys.emplace_back(field.Name());
    for (const char* colon : {":", " :", ": ", ":\n"}) {
        Named plain;
        // A refusal fails the test here, since falling back to the full reader would hide a key
        // that the quick one cannot match.
        ASSERT_TRUE(detail::QuickReadRecord(document(keys, colon), &plain, TableOf<Named>())) << colon;
        EXPECT_EQ(values(plain), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6})) << colon;
    }
    for (std::size_t member = 0; member < keys.size(); ++member) {
        for (std::size_t at = 0; at < keys[member].size(); ++at) {
            std::vector<std::string> changed = keys;
            // No name contains an X, so the changed key cannot turn into another member's name.
            // Changing the last byte of abcde gives abcdX, whose value 2 must be skipped, leaving
            // B at 0.
            changed[member][at] = 'X';
            const std::string json = document(changed, ":");
            Named quick, full;
            // An unknown key is no reason to give up: the quick reader is expected to step over
            // its value and carry on.
            ASSERT_TRUE(detail::QuickReadRecord(json, &quick, TableOf<Named>())) << json;
            detail::ReadRecord(json, &full, TableOf<Named>());
            EXPECT_EQ(values(quick), values(full)) << json;
            // Also catches the case where both readers wrongly accept the changed key, which the
            // comparison between them would let through.
            EXPECT_EQ(values(quick)[member], 0) << json;
        }
    }
}

TEST(JsonReaderTest, QuickReaderReadsWhatTheFullReaderReads) {
    // As the value of an unknown member, 257 nested arrays are still read by the quick reader. One
    // more level around them, array or object, makes 258 and is left to the full reader.
    const std::string deep256 = std::string(256, '[') + std::string(256, ']');
    const std::string deep257 = std::string(257, '[') + std::string(257, ']');
    // Puts raw bytes between the quotes without escaping them, so malformed UTF-8 reaches the
    // reader unchanged.
    auto name = [](std::string_view text) { return "{\"Name\":\"" + std::string(text) + "\"}"; };
    const std::string long64(64, '-');
    struct Case {
        std::string Json;
        bool Quick; // the quick reader is expected to read it itself
    };
    // False says only that the quick reader must leave the text alone; what the text then yields
    // is decided by the full reader. Inputs with a zero byte pass their length, as in 14 for the
    // text with a, zero and b, because the literal would otherwise end early. Extreme exponents
    // differ by sign: 1e-400 is read, while 1e400 is refused.
    const std::vector<Case> cases = {
        // Plain texts the quick reader must take on its own.
        {R"({})", true},
        {" \t\r\n{ \"Count\" : -7 , \"Name\" : \"n\" } \n", true},
        {R"({"Count":2147483647,"Flag":false,"Amount":-0.0,"When":"2024-03-01T10:00:00Z"})", true},
        {R"({"Count":-2147483648,"Amount":7922816251426433759.3543950335})", true},
        {R"({"Amount":79228162514264337593543950335})", true},
        {R"({"Amount":-1.5E-3})", true},
        {R"({"Amount":1e+2})", true},
        {R"({"Amount":1234567890.1234567890123456789})", true},
        {R"({"Name":"\" \\ \/ \b \f \n \r \t end"})", true},
        {"{\"Name\":\"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\"}", true},
        // Repeated members: the last one counts, a record or list starts afresh.
        {R"({"Count":1,"Count":2,"Name":"a text longer than a short string","Name":"b"})", true},
        {R"({"Name":"a","Name":null,"Label":"x","Label":null})", true},
        {R"({"Main":{"Text":"a"},"Main":{"Value":1}})", true},
        {R"({"Lines":[{"Value":1},{"Value":2}],"Lines":[{"Text":"t"}]})", true},
        {R"({"Main":{"Value":1},"Main":null,"Lines":[],"Lines":null})", true},
        // Members out of order, unknown, read-only, or with names that only match unescaped.
        {R"({"Lines":[],"Flag":true,"Count":3,"Summary":"ignored","Unknown":{"a":[1,-2.5e-3,{"b":null}],"c":"\u00e4\""}})",
         true},
        {R"({"\"Count\"":1,"Count\\":2,"":3})", true},
        {R"({"N\u0061me":"escaped"})", true},
        {R"({"Name":"caf\u00e9","Other":"\ud83d\ude00"})", true},
        {R"({"Name":"\u00C4\u00e4 \u20AC \uD83D\uDE00 \u0041\u007f"})", true},
        {R"({"Name":"\u0000"})", true},
        {R"({"Unknown":"\uD83D"})", false},
        {R"({"Unknown":"\uDE00\uD83D"})", false},
        {R"({"Unknown":"\u00g0"})", false},
        {R"({"Name":"\ud800"})", false},
        {R"({"Name":"\udc00"})", false},
        {R"({"Name":"\ud800\u0041"})", false},
        // Nesting: the full reader walks unknown values no deeper than its limit.
        {"{\"Unknown\":" + deep256 + "}", true},
        {"{\"Unknown\":" + deep257 + "}", true},
        {"{\"Unknown\":[" + deep257 + "]}", false},
        {"{\"Unknown\":{\"a\":" + deep257 + "}}", false},
        // Values the converters or the table refuse: the full reader gives the message.
        {R"({"Count":1e2})", false},
        {R"({"Count":1.0})", false},
        {R"({"Count":2147483648})", false},
        {R"({"Count":-0})", true},
        {R"({"Count":123456789,"Name":"a"})", true},
        {R"({"Count":-123456789})", true},
        {R"({"Count":1234567890})", true},
        {R"({"Count":-2147483648})", true},
        {R"({"Count":-2147483649})", false},
        {R"({"Count":012})", false},
        {R"({"Count":1-2})", false},
        {R"({"Count":-})", false},
        {R"({"Count":"5"})", false},
        {R"({"Amount":1e29})", false},
        {R"({"Amount":1e-400})", true},
        {R"({"Amount":1e400})", false},
        {R"({"When":"yesterday"})", false},
        {R"({"Flag":null})", false},
        {R"({"Main":[]})", false},
        {R"({"Lines":[{},null]})", false},
        {R"({"Lines":[{"Value":"x"}]})", false},
        {R"({"Label":1})", false},
        {R"([])", false},
        {R"(null)", false},
        // Malformed text of every kind is the full reader's to report.
        {"", false},
        {"{} x", false},
        {"{}{}", false},
        {"{}\f", false},
        {"{\f}", false},
        {std::string("{}\0", 3), false},
        {std::string("{\"Name\":\"a\0b\"}", 14), false},
        {std::string("{\"Na\0me\":1}", 11), false},
        {"{\"Name\":\"\xFF\"}", false},
        {"{\"Unknown\":\"\xED\xA0\x80\"}", false},
        {"{\"\xC0\xAF\":1}", false},
        {"{\"Name\":\"a\tb\"}", false},
        // UTF-8 at the edges of each sequence's ranges, in short texts and in one past the short ones' length.
        {name("\xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF"), true},
        {name("\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF"), true},
        {name("\xC1\xBF"), false},         // overlong
        {name("\xE0\x9F\xBF"), false},     // overlong
        {name("\xF0\x8F\xBF\xBF"), false}, // overlong
        {name("\xED\xA0\x80"), false},     // surrogate
        {name("\xF4\x90\x80\x80"), false}, // past U+10FFFF
        {name("\xF5\x80\x80\x80"), false},
        {name("a\x80"), false},
        {name("\xC3\x28"), false},
        {name("\xE2\x28\xA1"), false},
        {name("\xF0\x9F\x98"), false},     // cut short by the quote
        {name("\xF0\x9F\x98\x80\\n\xE2\x82"), false},
        {name(long64 + "\xC3\xA4"), true},
        {name(long64 + "\xC3"), false},
        // Strings long enough to be scanned in blocks, with what must be found past the first block.
        {"{\"Name\":\"0123456789abcdefghij\\\"klmnopqrstuvwxyz\xC3\xA4\"}", true},
        {"{\"Name\":\"0123456789abcdefghij\tb\"}", false},
        {"{\"Name\":\"0123456789abcdefghij\x7F\"}", true},
        {"{\"Name\":\"0123456789abcdefghij\xC3\"}", false},
        {"{\"Unknown\":\"0123456789abcdefghij\xE2\x82\"}", false},
        {"{\"Name\":\"0123456789abcdefghij", false},
        // The same with enough text after them to be read in two blocks at once: the quote as the first byte
        // of the second block and as the last, and the bytes the first quote must not be taken past.
        {"{\"Name\":\"0123456789abcdef\",\"Count\":1,\"Unknown\":\"--------------------------------\"}", true},
        {"{\"Name\":\"0123456789abcdefghijklmnopqrstu\",\"Unknown\":\"--------------------------------\"}", true},
        {"{\"Name\":\"0123456789abcdefghijklmnopqrstuv\",\"Unknown\":\"--------------------------------\"}", true},
        {"{\"Name\":\"0123456789abcdefghij\xC3\xA4\",\"Unknown\":\"--------------------------------\"}", true},
        {"{\"Name\":\"0123456789abcdefghij\xC3\",\"Unknown\":\"--------------------------------\"}", false},
        {"{\"Name\":\"0123456789abcdefghij\tb\",\"Unknown\":\"--------------------------------\"}", false},
        {"{\"Name\":\"0123456789abcdefghij\\\"k\",\"Unknown\":\"--------------------------------\"}", true},
        {R"({"Unknown":[1,2,]})", false},
        {R"({"Unknown":012})", false},
        {R"({"Unknown":-})", false},
        {R"({"Unknown":1.})", false},
        {R"({"Unknown":.5})", false},
        {R"({"Unknown":+1})", false},
        {R"({"Unknown":"\x"})", false},
        {R"({"Unknown":"\u12"})", false},
        {R"({"Unknown":tru})", false},
        {R"({"Unknown":True})", false},
        {R"({"Name":"abc)", false},
        {R"({'Name':"a"})", false},
    };
    for (const auto& c : cases) {
        // Two checks in one: the helper compares any record that was read, and the flag it returns
        // shows whether the quick reader took the text itself. Losing speed on a supported text
        // therefore fails here too.
        EXPECT_EQ(QuickReadsAsFullReader(c.Json), c.Quick) << c.Json.substr(0, 80);
        try {
            // Read has to give the full reader's result for every case, whichever reader was
            // expected to handle it.
            EXPECT_EQ(Write(Read<Record>(c.Json)), FullReading(c.Json)) << c.Json.substr(0, 80);
        } catch (const JsonException& e) {
            EXPECT_EQ(std::string("error: ") + e.what(), FullReading(c.Json)) << c.Json.substr(0, 80);
        }
    }

    // The same for lists and optional records at the top level.
    auto fullList = [](std::string_view json) {
        try {
            std::vector<Line> lines;
            detail::ReadRecordList(json, &lines, TableOf<Line>(), &detail::AppendTo<Line>, &detail::ReserveIn<Line>);
            return WriteList(lines);
        } catch (const JsonException& e) {
            return std::string("error: ") + e.what();
        }
    };
    for (const char* json : {"[]", " [ {} , {\"Value\":1.50,\"Text\":\"t\"} ] ", "[{\"Value\":1},{\"Value\":true}]",
                             "[{},7]", "[{}] x", "[{}", "{}", "null", "[{\"Text\":\"\\u00e4\"}]"}) {
        std::vector<Line> quick;
        // No outcome is demanded here: a refusal is accepted, and only a list that was read is
        // compared.
        if (detail::QuickReadRecordList(json, &quick, TableOf<Line>(), &detail::AppendTo<Line>,
                                        &detail::ReserveIn<Line>)) {
            EXPECT_EQ(WriteList(quick), fullList(json)) << json;
        }
        try {
            EXPECT_EQ(WriteList(ReadList<Line>(json)), fullList(json)) << json;
        } catch (const JsonException& e) {
            EXPECT_EQ(std::string("error: ") + e.what(), fullList(json)) << json;
        }
    }
    // One member's lists in a row, each shorter or longer than the one before: every list holds its own
    // elements, however many the one before had.
    const std::string lists = R"([{"Lines":[{"Value":1},{"Value":2},{"Value":3}]},{"Lines":[{"Value":4}]},)"
                              R"({"Lines":[]},{"Lines":[{"Value":5},{"Value":6},{"Value":7},{"Value":8},{"Value":9}]},)"
                              R"({"Lines":null},{"Lines":[{"Value":10},{"Value":11}]}])";
    std::vector<Record> quickRecords;
    ASSERT_TRUE(detail::QuickReadRecordList(lists, &quickRecords, TableOf<Record>(), &detail::AppendTo<Record>,
                                            &detail::ReserveIn<Record>));
    std::vector<std::string> values;
    for (const Record& r : quickRecords) {
        // Keeps a null list apart from an empty one, which gives an empty text.
        std::string text = r.Lines ? "" : "absent";
        // value_or returns a copy that lives as long as the loop, and an absent list simply loops
        // zero times.
        for (const Line& line : r.Lines.value_or(std::vector<Line>{}))
            text += line.Value.ToString(Platform::Culture::Invariant()) + " ";
        values.push_back(text);
    }
    // The lists have 3, 1, 0, 5, no and 2 elements. A leftover from a longer list, or one lost
    // while growing, would show in the numbers.
    EXPECT_EQ(values, (std::vector<std::string>{"1 2 3 ", "4 ", "", "5 6 7 8 9 ", "absent", "10 11 "}));
    std::vector<Record> fullRecords;
    detail::ReadRecordList(lists, &fullRecords, TableOf<Record>(), &detail::AppendTo<Record>, &detail::ReserveIn<Record>);
    EXPECT_EQ(WriteList(quickRecords), WriteList(fullRecords));

    std::vector<Line> quick;
    EXPECT_TRUE(detail::QuickReadRecordList(R"([{"Value":1},{"Text":"b"}])", &quick, TableOf<Line>(),
                                            &detail::AppendTo<Line>, &detail::ReserveIn<Line>));
    EXPECT_EQ(quick.size(), 2u);
    for (const char* json : {" null ", "{\"Text\":\"t\"}", "null x", "nul", "[]", "{\"Text\":1}"}) {
        // A new object for each text, so nothing read from an earlier one can affect the
        // comparison.
        Line line;
        const auto result = detail::QuickReadOptionalRecord(json, &line, TableOf<Line>());
        // Giving up is allowed for any of these texts, including the malformed ones, and leaves
        // nothing to compare.
        if (result == detail::QuickResult::GaveUp)
            continue;
        std::optional<Line> full;
        // What the quick reader accepted the full one must accept as well, so an exception is a
        // failure. The lambda is called on the spot and turns the returned flag into an optional,
        // where false means that the text was null.
        ASSERT_NO_THROW(full = [&] {
            Line l;
            return detail::ReadOptionalRecord(json, &l, TableOf<Line>()) ? std::optional<Line>(l) : std::nullopt;
        }()) << json;
        // Apart from giving up, the quick reader tells a record from null, and that answer must
        // agree with the full reader's.
        EXPECT_EQ(result == detail::QuickResult::Record, full.has_value()) << json;
        if (full) {
            EXPECT_EQ(Write(line), Write(*full)) << json;
        }
    }
}

TEST(JsonReaderTest, ListsOptionalsAndBooleans) {
    EXPECT_TRUE(ReadList<Line>("[]").empty());
    auto lines = ReadList<Line>(R"([{"Value":1},{"Text":"b"}])");
    // Ends the test on a wrong size, because the next line indexes the second element.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Text, "b");
    try {
        (void)ReadList<Line>(R"([{"Value":1},{"Value":true}])");
        ADD_FAILURE();
    } catch (const JsonException& e) {
        // The path of a list read at the top level starts with the element's index, counted from
        // zero, right after the root sign.
        EXPECT_STREQ(e.what(), "Line.Value: expected a number, found a boolean (at $[1].Value)");
    }
    try {
        (void)ReadList<Line>(R"([{},7])");
        ADD_FAILURE();
    } catch (const JsonException& e) {
        // The element itself has the wrong type, so the message names the record type without a
        // member.
        EXPECT_STREQ(e.what(), "Line: expected an object, found a number (at $[1])");
    }
    // Brackets that do not match are reported where reading meets them, with the element and member.
    try {
        (void)ReadList<Record>(R"([{"Count":1},{"Name":"n","Main":{"Value":1]}])");
        ADD_FAILURE();
    } catch (const JsonException& e) {
        // The stray bracket comes after Value has been read, so the path stops at Main and the
        // record named is Line, the one still open at that point.
        EXPECT_STREQ(e.what(), "Line: malformed or truncated JSON (The JSON document has an improper structure: missing "
                               "or superfluous commas, braces, missing keys, etc.) (at $[1].Main)");
    }
    EXPECT_THROW((void)ReadList<Line>("{}"), JsonException);
    // A list must be an array. Null is not taken for an empty list here, although ReadOptional
    // accepts it for a single record.
    EXPECT_THROW((void)ReadList<Line>("null"), JsonException);
    for (const char* bad : {"[{}", "[] x", "[]]", "[{}] {}"})
        EXPECT_THROW((void)ReadList<Line>(bad), JsonException) << bad;

    // White space around null is accepted, but a shortened word or a second value after it is an
    // error.
    EXPECT_FALSE(ReadOptional<Line>(" null ").has_value());
    EXPECT_EQ(ReadOptional<Line>(R"({"Text":"t"})")->Text, "t");
    EXPECT_THROW((void)ReadOptional<Line>("nul"), JsonException);
    EXPECT_THROW((void)ReadOptional<Line>("null null"), JsonException);

    // Only the bare words true and false are accepted, with white space around them. The number 1
    // and the quoted word are refused, as is anything after the first value.
    EXPECT_TRUE(ReadBool("true"));
    EXPECT_FALSE(ReadBool(" false\n"));
    for (const char* bad : {"1", "null", "\"true\"", "truex", "true false", "", "{}"})
        EXPECT_THROW(ReadBool(bad), JsonException) << bad;
}

// The reader stores into a plain member at the place its table gives, worked out from the member pointer.
TEST(FieldTableTest, PlainMembersAreFoundWhereTheyLie) {
    Record record;
    const FieldTable& table = TableOf<Record>();
    // Comparing addresses, and not values, shows that a store through the table lands in the
    // member itself. Only plain members have such a place.
    EXPECT_EQ(table.Find("Count")->Storage(&record), &record.Count);
    EXPECT_EQ(table.Find("Name")->Storage(&record), &record.Name);
    EXPECT_EQ(table.Find("Flag")->Storage(&record), &record.Flag);
    EXPECT_EQ(table.Find("Amount")->Storage(&record), &record.Amount);
    EXPECT_EQ(table.Find("When")->Storage(&record), &record.When);
    EXPECT_EQ(table.Find("Main")->Storage(&record), &record.Main);
    EXPECT_EQ(table.Find("Lines")->Storage(&record), &record.Lines);
    // Label and Summary are reached through functions, so there is no address to store to, and
    // null tells the caller to use the accessors.
    EXPECT_EQ(table.Find("Label")->Storage(&record), nullptr);
    EXPECT_EQ(table.Find("Summary")->Storage(&record), nullptr);
    Line line;
    EXPECT_EQ(TableOf<Line>().Find("Text")->Storage(&line), &line.Text);
}

TEST(FieldTableTest, MembersByNameForBindings) {
    Record record = FullRecord();
    // The reference points at the local record and copies nothing, so what is set through it
    // appears in record, and it must not be used after record is gone.
    RecordRef ref = RefTo(record);
    ASSERT_EQ(ref.Table->RecordName(), "Record");
    EXPECT_EQ(ref.Table->Find("Nope"), nullptr);
    EXPECT_EQ(ref.Table->Find("count"), nullptr); // names match exactly

    const Field* count = ref.Table->Find("Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Kind(), FieldKind::Int32);
    // The value must have the exact type that belongs to the field's kind, hence the explicit
    // std::int32_t.
    count->Set(ref.Record, std::int32_t{42});
    EXPECT_EQ(std::get<std::int32_t>(count->Get(ref.Record)), 42);
    EXPECT_EQ(record.Count, 42);

    const Field* name = ref.Table->Find("Name");
    // std::monostate stands for null in both directions: setting it clears the optional, and
    // getting an absent text returns it.
    name->Set(ref.Record, std::monostate());
    EXPECT_FALSE(record.Name.has_value());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(name->Get(ref.Record)));
    name->Set(ref.Record, std::string("new"));
    EXPECT_EQ(record.Name, "new");

    const Field* label = ref.Table->Find("Label");
    label->Set(ref.Record, std::monostate());
    // A cleared label still comes back as text, because the table reads it through Label, which
    // puts the fallback in place of a missing value.
    EXPECT_EQ(std::get<std::string>(label->Get(ref.Record)), "fallback");

    const Field* summary = ref.Table->Find("Summary");
    EXPECT_TRUE(summary->IsReadOnly());
    // Computed when asked for, so it reflects the Name "new" and the Count 42 set above.
    EXPECT_EQ(std::get<std::string>(summary->Get(ref.Record)), "new#42");
    try {
        summary->Set(ref.Record, std::string("x"));
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Record.Summary is read-only");
    }
    try {
        // Text is not converted to a number, even when it would parse as one.
        count->Set(ref.Record, std::string("5"));
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Record.Count holds a 32-bit integer, not a text");
    }
    // Even an integer that a decimal could hold exactly is refused, so a caller has to build the
    // Decimal first.
    EXPECT_THROW(ref.Table->Find("Amount")->Set(ref.Record, std::int32_t{1}), std::invalid_argument);

    // Nested records and lists come back as references into the record, with their own tables.
    const Field* main = ref.Table->Find("Main");
    EXPECT_EQ(main->ElementTable()->RecordName(), "Line");
    // Refers to the Line inside record.Main, which FullRecord has filled, so setting Text through
    // it changes the outer record.
    auto mainRef = std::get<RecordRef>(main->Get(ref.Record));
    mainRef.Table->Find("Text")->Set(mainRef.Record, std::string("through the ref"));
    EXPECT_EQ(record.Main->Text, "through the ref");

    auto list = std::get<ListRef>(ref.Table->Find("Lines")->Get(ref.Record));
    ASSERT_EQ(list.Count, 2u);
    RecordRef second = list.At(1);
    EXPECT_EQ(std::get<Decimal>(second.Table->Find("Value")->Get(second.Record)),
              Decimal::Parse("79228162514264337593543950335"));

    // Whole records and lists can be assigned from references of the same type, and cleared.
    Record other;
    RecordRef otherRef = RefTo(other);
    otherRef.Table->Find("Main")->Set(otherRef.Record, mainRef);
    // The two records own separate vectors, so the assignment copies the elements, and clearing
    // the list of other afterwards leaves the source as it was.
    otherRef.Table->Find("Lines")->Set(otherRef.Record, list);
    EXPECT_EQ(other.Main->Text, "through the ref");
    EXPECT_EQ(other.Lines->size(), 2u);
    otherRef.Table->Find("Lines")->Set(otherRef.Record, std::monostate());
    EXPECT_FALSE(other.Lines.has_value());
    // Main holds a Line and the reference is to a Record. The types are compared at run time, and
    // a mismatch throws instead of copying the wrong kind of object.
    EXPECT_THROW(otherRef.Table->Find("Main")->Set(otherRef.Record, otherRef), std::invalid_argument);
}

} // namespace
