/*
 * Checks the printf engine by exact output. Tables pair a format and its arguments with the whole
 * expected text, and ExpectAll sends each row through Sprintf, while a few tests call Sprint,
 * Sprintln, the appending forms and the quoting helpers directly. Lists and records reach the
 * engine as an untyped pointer plus a descriptor, a ListType or RecordType, whose callbacks hand
 * back sizes, names and elements as Values. The sample objects behind those pointers are
 * namespace-scope constants, so they stay alive while the tests run.
 */
#include "format/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace format {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Compares equal to 0.0, so only the sign bit sets it apart; the %v row in the Floats test expects
// "-0" for it.
const double kNegativeZero = -0.0;

// The type name is given because %T and the bad-verb texts print it, as in "%!s(int32=5)".
// Surrogates and numbers above the last code point are let through, which the %c and %q rows rely
// on.
Value Rune(char32_t c) { return Value(std::int64_t{c}, "int32"); }
// Goes in as unsigned, which shows under %#v: Byte(7) prints as 0x7, while the signed -3 prints as
// -3.
Value Byte(std::uint8_t b) { return Value(std::uint64_t{b}, "uint8"); }

// A list kind over std::vector<T>, each element converted to a Value.
template <typename T>
const ListType* VectorType(std::string_view name) {
  // One descriptor exists for each T, built on the first call, and its address stays valid
  // afterwards. A name passed in a later call for the same T is ignored, so an element type must
  // be used with one name only.
  static const ListType type{
      name,
      [](const void* list) { return static_cast<const std::vector<T>*>(list)->size(); },
      [](const void* list, std::size_t i) { return Value((*static_cast<const std::vector<T>*>(list))[i]); },
  };
  return &type;
}

// The blank inside the second word makes element borders visible: %v gives [a b c], while %q gives
// ["a" "b c"].
const std::vector<std::string> kWords{"a", "b c"};
const std::vector<std::string> kNoWords;
// The negative element is no code point, so %c and %q must turn it into U+FFFD while %d and %x
// keep its sign.
const std::vector<int> kInts{1, -2, 30};
// Mixes kinds with nil first. Inside a list nil prints as plain <nil> even under %d, whereas a
// top-level nil gives %!d(<nil>).
const std::vector<Value> kAnys{Value(), 1, "a"};

// The callbacks cast the pointer back to std::vector<T>, so the descriptor's T must match the
// vector whose address is passed. The compiler can't check this through const void*.
Value Words() { return Value::List(VectorType<std::string>("[]string"), &kWords); }
Value EmptyWords() { return Value::List(VectorType<std::string>("[]string"), &kNoWords); }
Value Ints() { return Value::List(VectorType<int>("[]int"), &kInts); }
Value Anys() { return Value::List(VectorType<Value>("[]interface {}"), &kAnys); }

struct ProviderDetails {
  std::string name;
};

// The member order matters to the braced initializer of kExperiment. The initializers on the bool,
// int and double are what let the const kEmptyExperiment be declared without a value.
struct ExperimentRecord {
  std::string name;
  std::vector<std::string> keywords;
  bool auxiliary_app_check = false;
  ProviderDetails provider;
  int replicas = 0;
  double ratio = 0;
};

const RecordType kProviderType{
    "types.ProviderDetails",
    1,
    [](std::size_t) { return std::string_view("Name"); },
    [](const void* record, std::size_t) { return Value(static_cast<const ProviderDetails*>(record)->name); },
};

// Position is the field index, which must agree with the cases in ExperimentField. A name added
// here without a case there would print the ratio, because the switch falls through to its
// default.
constexpr std::string_view kExperimentFields[] = {"Name",     "Keywords", "AuxiliaryAppCheck",
                                                  "Provider", "Replicas", "Ratio"};

// Turns a field index into a Value. The list and the nested record are passed on as pointers into
// the record itself, so the record has to outlive the Values made from it.
Value ExperimentField(const void* record, std::size_t i) {
  const auto& e = *static_cast<const ExperimentRecord*>(record);
  switch (i) {
    case 0: return Value(e.name);
    case 1: return Value::List(VectorType<std::string>("[]string"), &e.keywords);
    case 2: return Value(e.auxiliary_app_check);
    case 3: return Value::Record(&kProviderType, &e.provider);
    case 4: return Value(e.replicas);
    // Index 5, and also anything above it; the field count in kExperimentType is what bounds the
    // index.
    default: return Value(e.ratio);
  }
}

const RecordType kExperimentType{
    "types.Experiment",
    std::size(kExperimentFields),
    [](std::size_t i) { return kExperimentFields[i]; },
    ExperimentField,
};

// Every field differs from its default, so a skipped or swapped field shows up in the output. The
// ratio 0.5 is a power of two, which keeps its %x form short: 0x1p-01.
const ExperimentRecord kExperiment{"pod-delete", {"pod", "k8s"}, true, {"Quelm"}, 3, 0.5};
// Empty fields still keep their separators, so %v gives "{ [] false {} 0 0}" with a blank after
// the opening brace.
const ExperimentRecord kEmptyExperiment;
// The quote mark in the second name tells raw from escaped output: %v prints y"z and %q prints
// "y\"z".
const std::vector<ProviderDetails> kProviders{{"x"}, {"y\"z"}};

Value Experiment() { return Value::Record(&kExperimentType, &kExperiment); }
Value EmptyExperiment() { return Value::Record(&kExperimentType, &kEmptyExperiment); }
Value Provider() { return Value::Record(&kProviderType, &kExperiment.provider); }

const ListType kProviderListType{
    "[]types.ProviderDetails",
    [](const void* list) { return static_cast<const std::vector<ProviderDetails>*>(list)->size(); },
    [](const void* list, std::size_t i) {
      // Takes the address of the element stored in the vector. A local copy would be gone by the
      // time the record's fields are read.
      return Value::Record(&kProviderType, &(*static_cast<const std::vector<ProviderDetails>*>(list))[i]);
    },
};
Value Providers() { return Value::List(&kProviderListType, &kProviders); }

// The empty inner list checks that %#v still writes its type: [][]string{[]string{"a"},
// []string{}}.
const std::vector<std::vector<std::string>> kNested{{"a"}, {}};
const ListType kNestedType{
    "[][]string",
    [](const void* list) { return static_cast<const std::vector<std::vector<std::string>>*>(list)->size(); },
    [](const void* list, std::size_t i) {
      // Must stay a reference, since the Value returned below keeps the address of one of its
      // elements.
      const auto& outer = *static_cast<const std::vector<std::vector<std::string>>*>(list);
      return Value::List(VectorType<std::string>("[]string"), &outer[i]);
    },
};
Value Nested() { return Value::List(&kNestedType, &kNested); }

// One table row. The views refer to string literals and take their length up to the first NUL, so
// neither text can contain a NUL byte.
struct Case {
  std::string_view format;
  std::vector<Value> args;
  std::string_view want;
};

// EXPECT_EQ lets the remaining rows run after a mismatch. All rows report the same source line, so
// the format is added to the message to tell them apart.
void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Sprintf(c.format, std::span<const Value>(c.args)), c.want) << "format: " << c.format;
  }
}

// Each word picks its own form under %#q: gen and the tab go between backquotes, while the word
// holding a backquote and the newline need double quotes with escapes.
const std::vector<std::string> kHelpWords{"gen", "a`b", "\n", "\t"};

TEST(SprintfTest, MessageForms) {
  // An empty string adds no text but still uses up its %s, so the first row ends without an EXTRA
  // report. In the last row %x depends on the argument: the number 255 gives ff, while the text hi
  // gives its bytes, 6869.
  ExpectAll({
      {"unknown command %q for %q%s", {"gen", "quelm-sdk", ""}, "unknown command \"gen\" for \"quelm-sdk\""},
      {"Unknown help topic %#q", {Value::List(VectorType<std::string>("[]string"), &kHelpWords)},
       "Unknown help topic [`gen` \"a`b\" \"\\n\" `\t`]"},
      {"Unknown help topic %#q", {"foo"}, "Unknown help topic `foo`"},
      {"line %d: cannot unmarshal %s%s into %s", {3, "!!str `", "abc`", "int"},
       "line 3: cannot unmarshal !!str `abc` into int"},
      {"100%%", {}, "100%"},
      {"%v %v %v", {true, Value(), -7}, "true <nil> -7"},
      {"%x %X %x", {255, 255, "hi"}, "ff FF 6869"},
  });
}

// Go would print an address for %p of a slice; values here have none. No
// value is an error either, so %w rejects a list or record whole, as Go
// does, rather than element by element.
TEST(SprintfTest, PointerAndWrapVerbsAreBadOnEveryValue) {
  // The value inside the error text is printed as %v would print it, and '#' doesn't switch it to
  // Go syntax. The width 3 changes nothing for the record because its only field is already
  // longer.
  ExpectAll({
      {"%p", {Words()}, "%!p([]string=[a b c])"},
      {"%p", {Provider()}, "%!p(types.ProviderDetails={Quelm})"},
      {"%#p", {Words()}, "%!p([]string=[a b c])"},
      {"%w|%3w", {Words(), Provider()}, "%!w([]string=[a b c])|%!w(types.ProviderDetails={Quelm})"},
  });
}

TEST(SprintfTest, AppendsAndTakesArgumentLists) {
  std::string out = "prefix:";
  const Value args[] = {1, "a"};
  // Each call adds to what is there: "1 a" from the format, then "1a" without a blank because one
  // operand is a string, then "1 a" and a newline.
  AppendPrintf(&out, "%d %s", args);
  AppendPrint(&out, args);
  AppendPrintln(&out, args);
  EXPECT_EQ(out, "prefix:1 a1a1 a\n");

  const std::vector<Value> list{2, "b"};
  // The vector stands for the whole argument list, not for one list argument, so its two elements
  // feed the two verbs.
  EXPECT_EQ(Sprintf("%v-%v", list), "2-b");
  EXPECT_EQ(Sprint(list), "2b");
  EXPECT_EQ(Sprintf("%s", std::string("made")), "made");
  EXPECT_EQ(Sprintf("%v", Value(std::string("owned"))), "owned");
}

// Sprint puts a blank between two operands only when neither is a string. Sprintln puts one
// between all neighbours and ends with a newline.
TEST(SprintTest, SpacesBetweenOperands) {
  struct PrintCase {
    std::vector<Value> args;
    std::string_view print;
    std::string_view println;
  };
  // For 1, "a", 2 both pairs include a string, so Sprint gives 1a2. Two empty strings give nothing
  // from Sprint but a lone blank and a newline from Sprintln. Nil doesn't count as a string, so
  // two nils are separated, and a record beside a string is not.
  const PrintCase cases[] = {
      {{Value(), Value()}, "<nil> <nil>", "<nil> <nil>\n"},
      {{"a", Value()}, "a<nil>", "a <nil>\n"},
      {{1, "a", 2}, "1a2", "1 a 2\n"},
      {{1.5, 2, true}, "1.5 2 true", "1.5 2 true\n"},
      {{Words(), Words()}, "[a b c] [a b c]", "[a b c] [a b c]\n"},
      {{"", ""}, "", " \n"},
      {{Experiment(), "x"}, "{pod-delete [pod k8s] true {Quelm} 3 0.5}x", "{pod-delete [pod k8s] true {Quelm} 3 0.5} x\n"},
      {{}, "", "\n"},
  };
  for (const PrintCase& c : cases) {
    EXPECT_EQ(Sprint(c.args), c.print);
    EXPECT_EQ(Sprintln(c.args), c.println);
  }
  // Arguments passed one by one follow the same rule: only the pairs 1, 2 and true, 3.5 lack a
  // string, so only they get a blank.
  EXPECT_EQ(Sprint("a", 1, 2, "b", "c", true, 3.5), "a1 2bctrue 3.5");
}

TEST(QuoteTest, GoStrconvForms) {
  EXPECT_EQ(Quote("a\"b\n\x01\x7f\\\xff\u00e9\u200b"), "\"a\\\"b\\n\\x01\\x7f\\\\\\xff\u00e9\\u200b\"");
  EXPECT_EQ(QuoteRune('x'), "'x'");
  EXPECT_EQ(QuoteRune('\''), "'\\''");
  // A surrogate and a negative number are not code points, so both are quoted as U+FFFD.
  EXPECT_EQ(QuoteRune(0xD800), "'\ufffd'");
  EXPECT_EQ(QuoteRune(-1), "'\ufffd'");
  // A tab may stand between backquotes. A backquote would end the raw string, and a newline,
  // invalid UTF-8 or a byte order mark also forces the escaped form.
  EXPECT_TRUE(CanBackquote("a\tb \u00e9"));
  EXPECT_FALSE(CanBackquote("a`b"));
  EXPECT_FALSE(CanBackquote("a\nb"));
  EXPECT_FALSE(CanBackquote("\xff"));
  EXPECT_FALSE(CanBackquote("\ufeff"));
}

// Expected outputs below are those of Go 1.19's fmt.Sprintf on the same
// format and Go values of the same types.

TEST(SprintfTest, Strings) {
  // Width and precision count code points: two three-byte characters under %6s get four blanks,
  // and %.2s keeps two whole characters. Precision cuts before quoting, so %.3q of abcdef gives
  // "abc". For %x precision counts bytes instead, and %.2x of abc gives 6162. Most expected
  // non-ASCII text is written as octal bytes, because an octal escape ends after three digits,
  // while \x would swallow any hex digit that follows.
  ExpectAll({
      {"%s|%v|%q|%#q|%x|%X", {"héllo", "héllo", "héllo", "héllo", "héllo", "héllo"}, "h\303\251llo|h\303\251llo|\"h\303\251llo\"|`h\303\251llo`|68c3a96c6c6f|68C3A96C6C6F"},
      {"[%5s][%-5s][%05s][%.2s][%5.1s][%.0s]", {"abc", "abc", "abc", "日本語", "日本語", "x"}, "[  abc][abc  ][00abc][\346\227\245\346\234\254][    \346\227\245][]"},
      {"[%6s][%-6s]", {"日本", "日本"}, "[    \346\227\245\346\234\254][\346\227\245\346\234\254    ]"},
      {"%q|%+q|%#q|%#+q", {"日本\t", "日本\t", "日本", "日本"}, "\"\346\227\245\346\234\254\\t\"|\"\\u65e5\\u672c\\t\"|`\346\227\245\346\234\254`|`\346\227\245\346\234\254`"},
      {"%#q|%#q|%#q", {"a`b", "a\nb", "\xef\xbb\xbf"}, "\"a`b\"|\"a\\nb\"|\"\\ufeff\""},
      {"[%10q][%-10q][%010q][%.3q]", {"ab", "ab", "ab", "abcdef"}, "[      \"ab\"][\"ab\"      ][000000\"ab\"][\"abc\"]"},
      {"%q", {"\a\b\f\n\r\t\v\x01\x7f\\\"'"}, "\"\\a\\b\\f\\n\\r\\t\\v\\x01\\x7f\\\\\\\"'\""},
      {"%q|%q|%+q", {"\xff\xfe", "\xed\xa0\x80", "\xf0\x9f\x98\x80\u200b"}, "\"\\xff\\xfe\"|\"\\xed\\xa0\\x80\"|\"\\U0001f600\\u200b\""},
      {"%q|%q", {"\u00ad", "\U000e0001"}, "\"\\u00ad\"|\"\\U000e0001\""},
      // Assigned after Unicode 13.0, so not printable for the Go release followed.
      {"%q|%q|%q|%#U", {"\u0870", Rune(0x870), "\u08a0\u0870", Rune(0x870)}, "\"\\u0870\"|'\\u0870'|\"\u08a0\\u0870\"|U+0870"},
      {"% x|%#x|%# x|%# X|%.2x|%8x|%-8x|%08x", {"abc", "abc", "abc", "abc", "abc", "ab", "ab", "ab"}, "61 62 63|0x616263|0x61 0x62 0x63|0X61 0X62 0X63|6162|    6162|6162    |00006162"},
      {"[%x][%5x][% x][%#x]", {"", "", "", ""}, "[][     ][][]"},
      {"%#v|%#v|%T", {"a\"b", "`x`", "s"}, "\"a\\\"b\"|\"`x`\"|string"},
      {"%s", {"\xff"}, "\377"},
      {"[%3s]", {"\xff"}, "[  \377]"},
  });
}

// The lowest int64 is its own negation in two's complement. Integer negates it as unsigned, which
// gives 9223372036854775808, and then writes the minus sign separately.
TEST(SprintfTest, Integers) {
  // With %05d, -42 gives one of the five places to the sign, so four digits are written: -0042.
  // With %08.3d the precision wins and blanks fill the rest. A zero under %.0d writes no digit,
  // only the padding if there is a width. The prefix of %#08x comes on top of the eight digits, so
  // 255 takes ten characters. An octal number that already starts with 0 gets no second one: 8
  // under %#.3o is 010. %010U pads with blanks despite the '0' flag.
  ExpectAll({
      {"%d|%v|%+d|% d|%x|%X|%o|%O|%b|%#x|%#X|%#o|%#b", {42, 42, 42, 42, 255, 255, 8, 8, 5, 255, 255, 8, 5}, "42|42|+42| 42|ff|FF|10|0o10|101|0xff|0XFF|010|0b101"},
      {"%d|%x|%o|%b|%+d|% d|%#x|%O", {-42, -255, -8, -5, -42, -42, -255, -8}, "-42|-ff|-10|-101|-42|-42|-0xff|-0o10"},
      {"[%5d][%-5d][%05d][%-05d][%+05d][% 05d][%05d]", {42, 42, 42, 42, 42, 42, -42}, "[   42][42   ][00042][42   ][+0042][ 0042][-0042]"},
      {"[%.3d][%.3d][%8.3d][%08.3d][%.0d][%5.0d][%.0d][%#.3o][%#o]", {7, -7, 7, 7, 0, 0, 3, 8, 0}, "[007][-007][     007][     007][][     ][3][010][0]"},
      {"%d|%x|%d|%X", {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max()}, "-9223372036854775808|-8000000000000000|18446744073709551615|FFFFFFFFFFFFFFFF"},
      {"%v|%#v|%#v|%#v|%v|%T|%T|%T", {5u, 5u, 255u, Byte(7), -3, 3, 3u, Byte(1)}, "5|0x5|0xff|0x7|-3|int|uint|uint8"},
      {"%#v|%+v|%#x|%#08x|%#-8x|", {-3, 3, 0u, 255, 255}, "-3|3|0x0|0x000000ff|0xff    |"},
      {"%b|%o|%x", {0, 0, 0}, "0|0|0"},
      {"%c|%c|%c|%c|%c|%c", {'x', Rune(0x65e5), Rune(0x1F600), Rune(0xD800), Rune(0x110000), -1}, "x|\346\227\245|\360\237\230\200|\357\277\275|\357\277\275|\357\277\275"},
      {"[%3c][%-3c][%03c]", {Rune('x'), Rune('x'), Rune('x')}, "[  x][x  ][00x]"},
      {"%q|%q|%q|%+q|%#q|%q|%q|%q|%q", {Rune('x'), Rune('\''), Rune('"'), Rune(0xe9), Rune('y'), Rune('\n'), Rune(0x7f), Rune(0x10FFFF), Rune(0x110000)}, "'x'|'\\''|'\"'|'\\u00e9'|'y'|'\\n'|'\\x7f'|'\\U0010ffff'|'\357\277\275'"},
      {"[%5q][%-5q][%05q]", {Rune('x'), Rune('x'), Rune('x')}, "[  'x']['x'  ][00'x']"},
      {"%U|%#U|%#U|%U|%.6U|%#.2U|%U|%#U|[%10U][%-10U][%010U]", {Rune('x'), Rune('x'), Rune(0x1F600), Rune(0x10FFFF), Rune('x'), Rune('x'), -1, Rune('\n'), Rune('x'), Rune('x'), Rune('x')}, "U+0078|U+0078 'x'|U+1F600 '\360\237\230\200'|U+10FFFF|U+000078|U+0078 'x'|U+FFFFFFFFFFFFFFFF|U+000A|[    U+0078][U+0078    ][    U+0078]"},
      {"%d|%c|%q|%x", {Rune('A'), 65, 65, Rune('A')}, "65|A|'A'|41"},
      {"%x|%X|%x", {Value(std::int64_t{-128}, "int8"), Value(std::uint64_t{200}, "uint8"), Value(std::int64_t{100000}, "int64")}, "-80|C8|186a0"},
      {"%v|%d", {std::uint64_t{1} << 63, std::int64_t{-1}}, "9223372036854775808|-1"},
  });
}

// Halves that are exact in binary round to even: %.0f gives 2 for 2.5 and 4 for 3.5. Other cases
// follow the stored double, not the decimal text: 1.005 is held slightly below its written value,
// so %.2f gives 1.00.
TEST(SprintfTest, Floats) {
  // The shortest form keeps 100000 and 0.0001 plain but writes 1e+06 and 1e-05 with an exponent.
  // Infinities and NaN are padded with blanks even under '0'. A complex number applies the width
  // to each part, so %10v of 1+2i holds two fields of ten, and the imaginary part always carries a
  // sign. For %b the mantissa is an integer: 1.0 is 4503599627370496, or 2 to the 52nd, times 2 to
  // the -52nd.
  ExpectAll({
      {"%v|%v|%v|%v|%v|%v|%v|%v", {1.0, 0.1, 1e6, 1e20, 1e21, 123456789.0, 1e-5, 0.0001}, "1|0.1|1e+06|1e+20|1e+21|1.23456789e+08|1e-05|0.0001"},
      {"%v|%v|%v|%v|%v", {100000.0, 1e-4, 1.5e300, 5e-324, 1.7976931348623157e308}, "100000|0.0001|1.5e+300|5e-324|1.7976931348623157e+308"},
      {"%e|%E|%f|%F|%g|%G", {1234.5678, 1234.5678, 1234.5678, 1234.5678, 1234.5678, 1e-7}, "1.234568e+03|1.234568E+03|1234.567800|1234.567800|1234.5678|1E-07"},
      {"%.2e|%.0e|%.0f|%.0f|%.0f|%.1f|%.3g|%.3g|%.0g|%.10g", {1234.5678, 2.5, 2.5, 3.5, 0.5, 0.25, 100000.0, 1234.5678, 123.0, 1.0/3}, "1.23e+03|2e+00|2|4|0|0.2|1e+05|1.23e+03|1e+02|0.3333333333"},
      {"%e|%f|%g|%v|%e", {0.0, 0.0, 0.0, kNegativeZero, 1e100}, "0.000000e+00|0.000000|0|-0|1.000000e+100"},
      {"%.3g|%.3g|%g|%g|%.20g|%.1g", {0.0, 1.0, 1e21, 1e-300, 0.1, 0.05}, "0|1|1e+21|1e-300|0.10000000000000000555|0.05"},
      {"[%8.3f][%-8.3f][%08.3f][%+08.3f][% 8.3f][%+.3e][% .3e][%08.3f]", {3.14159, 3.14159, 3.14159, 3.14159, 3.14159, 3.14159, 3.14159, -3.14159}, "[   3.142][3.142   ][0003.142][+003.142][   3.142][+3.142e+00][ 3.142e+00][-003.142]"},
      {"%#g|%#.3g|%#e|%#.0e|%#.0f|%#f|%#v|%#g|%#g|%#.4g|%#g", {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0, 123456789.0, 1e-7, 100.0}, "1.00000|1.00|1.000000e+00|1.e+00|1.|1.000000|1|0.00000|1.23456789e+08|1.000e-07|100.000"},
      {"%v|%v|%v|%+v|% v|%f|%e|%g|%x", {kInf, -kInf, kNaN, kNaN, kNaN, kInf, -kInf, kNaN, kInf}, "+Inf|-Inf|NaN|NaN| NaN|+Inf|-Inf|NaN|+Inf"},
      {"[%8v][%-8v][%08v][%08v][%+8v][% 8v]", {kInf, kInf, kInf, kNaN, kNaN, -kInf}, "[    +Inf][+Inf    ][    +Inf][     NaN][     NaN][    -Inf]"},
      {"%x|%X|%x|%.2x|%.0x|%x|%x|%#x|%#.0x|%.1x|%.3X", {1.0, -0.1, 3.0, 1.0/3, 1.5, 5e-324, 0.0, 1.0, 1.0, 0.96875, 1e300}, "0x1p+00|-0X1.999999999999AP-04|0x1.8p+01|0x1.55p-02|0x1p+01|0x1p-1074|0x0p+00|0x1.0000p+00|0x1.p+00|0x1.fp-01|0X1.7E4P+996"},
      {"%b|%b|%b|%b", {1.0, 0.0, -2.5, 5e-324}, "4503599627370496p-52|0p-1074|-5629499534213120p-51|1p-1074"},
      {"%v|%.2f|%+.1e|%g|%#v", {std::complex<double>(1, 2), std::complex<double>(1.5, -2.25), std::complex<double>(0, 1), std::complex<double>(kInf, kNaN), std::complex<double>(1, 0)}, "(1+2i)|(1.50-2.25i)|(+0.0e+00+1.0e+00i)|(+Inf+NaNi)|(1+0i)"},
      {"[%10v][%-12.1f]|%T|%T|%d|%s", {std::complex<double>(1, 2), std::complex<double>(1, 2), std::complex<double>(1, 2), 1.5, std::complex<double>(1, 2), 2.5}, "[(         1        +2i)][(1.0         +2.0        i)]|complex128|float64|%!d(complex128=(1+2i))|%!s(float64=2.5)"},
      {"%.3v|%10.4v|%-10v|%.1f|%.1f|%.2f", {3.14159, 3.14159, 2.5, 0.05, 0.15, 1.005}, "3.14|     3.142|2.5       |0.1|0.1|1.00"},
      {"%.30f|%.25e|%.40g", {0.1, 0.1, 0.1}, "0.100000000000000005551115123126|1.0000000000000000555111512e-01|0.1000000000000000055511151231257827021182"},
      {"%f|%.1f", {1e22, 123456789012345678.0}, "10000000000000000000000.000000|123456789012345680.0"},
      {"%g|%G|%e|%.3E|%v", {1e-10, 1e-10, 1e-100, 6.02e23, 2.0e-308}, "1e-10|1E-10|1.000000e-100|6.020E+23|2e-308"},
  });
}

TEST(SprintfTest, Booleans) {
  // Beyond %t, %v and %T, a verb meant for numbers or text reports the type and value rather than
  // converting true to 1.
  ExpectAll({
      {"%t|%v|[%6t][%-6v]|%d|%s|%q|%T|%#v", {true, false, true, false, true, false, true, true, false}, "true|false|[  true][false ]|%!d(bool=true)|%!s(bool=false)|%!q(bool=true)|bool|false"},
  });
}

TEST(SprintfTest, Nil) {
  // Nil has no type, so its error reads %!d(<nil>) without the usual "type=" part. Width still
  // pads it under %v, and '+' and '#' leave it unchanged.
  ExpectAll({
      {"%v|%d|%s|%T|%q|[%6v][%-6v]|%#v|%+v|%x", {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()}, "<nil>|%!d(<nil>)|%!s(<nil>)|<nil>|%!q(<nil>)|[ <nil>][<nil> ]|<nil>|<nil>|%!x(<nil>)"},
  });
}

// Verb, flags, width and precision apply to each element, never to the list as a whole.
TEST(SprintfTest, Lists) {
  // Under %5s both words are padded to five, then joined by a blank inside the brackets. An
  // unsuitable verb is reported once per element, so the empty list prints [] under %d with no
  // error. In Go syntax the separator is a comma and a blank, and a nil element is written as
  // interface {}(nil) because the list's name alone doesn't give its type.
  ExpectAll({
      {"%v|%s|%q|%#q|%x|%X|% x|%d|%T|%#v|%+v", {Words(), Words(), Words(), Words(), Words(), Words(), Words(), Words(), Words(), Words(), Words()}, "[a b c]|[a b c]|[\"a\" \"b c\"]|[`a` `b c`]|[61 622063]|[61 622063]|[61 62 20 63]|[%!d(string=a) %!d(string=b c)]|[]string|[]string{\"a\", \"b c\"}|[a b c]"},
      {"[%5s]|[%-4v]|%.1s", {Words(), Words(), Words()}, "[[    a   b c]]|[[a    b c ]]|[a b]"},
      {"%v|%d|%x|%#v|%+v|%5d|%q|%s|%T|%c", {Ints(), Ints(), Ints(), Ints(), Ints(), Ints(), Ints(), Ints(), Ints(), Ints()}, "[1 -2 30]|[1 -2 30]|[1 -2 1e]|[]int{1, -2, 30}|[1 -2 30]|[    1    -2    30]|['\\x01' '\357\277\275' '\\x1e']|[%!s(int=1) %!s(int=-2) %!s(int=30)]|[]int|[\001 \357\277\275 \036]"},
      {"%v|%#v|%T|%d", {EmptyWords(), EmptyWords(), EmptyWords(), EmptyWords()}, "[]|[]string{}|[]string|[]"},
      {"%v|%+v|%#v|%s|%q|%T", {Providers(), Providers(), Providers(), Providers(), Providers(), Providers()}, "[{x} {y\"z}]|[{Name:x} {Name:y\"z}]|[]types.ProviderDetails{types.ProviderDetails{Name:\"x\"}, types.ProviderDetails{Name:\"y\\\"z\"}}|[{x} {y\"z}]|[{\"x\"} {\"y\\\"z\"}]|[]types.ProviderDetails"},
      {"%v|%#v|%d", {Anys(), Anys(), Anys()}, "[<nil> 1 a]|[]interface {}{interface {}(nil), 1, \"a\"}|[<nil> 1 %!d(string=a)]"},
  });
}

TEST(SprintfTest, Records) {
  // The directive goes down to every leaf, through the nested list and record. A field that can't
  // take the verb reports its own error while the others print normally: %d still gives 3 for the
  // replicas. Zero padding works the same way, so %08v turns true into 0000true and 0.5 into
  // 000000.5, while the brackets and braces get none.
  ExpectAll({
      {"%v", {Experiment()}, "{pod-delete [pod k8s] true {Quelm} 3 0.5}"},
      {"%+v", {Experiment()}, "{Name:pod-delete Keywords:[pod k8s] AuxiliaryAppCheck:true Provider:{Name:Quelm} Replicas:3 Ratio:0.5}"},
      {"%#v", {Experiment()}, "types.Experiment{Name:\"pod-delete\", Keywords:[]string{\"pod\", \"k8s\"}, AuxiliaryAppCheck:true, Provider:types.ProviderDetails{Name:\"Quelm\"}, Replicas:3, Ratio:0.5}"},
      {"%s", {Experiment()}, "{pod-delete [pod k8s] %!s(bool=true) {Quelm} %!s(int=3) %!s(float64=0.5)}"},
      {"%d", {Experiment()}, "{%!d(string=pod-delete) [%!d(string=pod) %!d(string=k8s)] %!d(bool=true) {%!d(string=Quelm)} 3 %!d(float64=0.5)}"},
      {"%q", {Experiment()}, "{\"pod-delete\" [\"pod\" \"k8s\"] %!q(bool=true) {\"Quelm\"} '\\x03' %!q(float64=0.5)}"},
      {"%x", {Experiment()}, "{706f642d64656c657465 [706f64 6b3873] %!x(bool=true) {5175656c6d} 3 0x1p-01}"},
      {"%T|%p", {Experiment(), Experiment()}, "types.Experiment|%!p(types.Experiment={pod-delete [pod k8s] true {Quelm} 3 0.5})"},
      {"%v", {EmptyExperiment()}, "{ [] false {} 0 0}"},
      {"%+v", {EmptyExperiment()}, "{Name: Keywords:[] AuxiliaryAppCheck:false Provider:{Name:} Replicas:0 Ratio:0}"},
      {"%#v", {EmptyExperiment()}, "types.Experiment{Name:\"\", Keywords:[]string{}, AuxiliaryAppCheck:false, Provider:types.ProviderDetails{Name:\"\"}, Replicas:0, Ratio:0}"},
      {"[%6v]|%08v", {Experiment(), Experiment()}, "[{pod-delete [   pod    k8s]   true { Quelm}      3    0.5}]|{pod-delete [00000pod 00000k8s] 0000true {000Quelm} 00000003 000000.5}"},
      {"%v|%+v|%#v", {Provider(), Provider(), Provider()}, "{Quelm}|{Name:Quelm}|types.ProviderDetails{Name:\"Quelm\"}"},
  });
}

TEST(SprintfTest, BadVerbs) {
  // The modifiers still shape the value inside the error: %5z gives "int=    3" and %.2z cuts
  // 1.2345 to 1.2. The verb is one whole code point, so the two-byte character is reported intact.
  // A '!' after the percent sign is simply another unknown verb.
  ExpectAll({
      {"%z|%d|%s|%!|%\303\274|%t", {3, "x", 5, 1, 2, 1.5}, "%!z(int=3)|%!d(string=x)|%!s(int=5)|%!!(int=1)|%!\303\274(int=2)|%!t(float64=1.5)"},
      {"%5z|%-5z|%+z|%#z|%.2z", {3, "x", 3, "x", 1.2345}, "%!z(int=    3)|%!z(string=x    )|%!z(int=+3)|%!z(string=x)|%!z(float64=1.2)"},
      {"%d|%c|%q|%x|%e", {true, "x", 1.5, true, 3}, "%!d(bool=true)|%!c(string=x)|%!q(float64=1.5)|%!x(bool=true)|%!e(int=3)"},
      {"%p|%p|%p|%p", {1, "s", true, Value()}, "%!p(int=1)|%!p(string=s)|%!p(bool=true)|%!p(<nil>)"},
      {"%w|%w", {"x", 3}, "%!w(string=x)|%!w(int=3)"},
      {"%[1]w|%.2w", {"x", 3}, "%!w(string=x)|%!w(int=03)"},
      {"%s", {Value(std::int64_t{5}, "int32")}, "%!s(int32=5)"},
  });
}

// Errors are written into the output where they occur, and formatting carries on with the rest of
// the format.
TEST(SprintfTest, ArgumentErrors) {
  // A directive without a verb takes no argument, so the 1 is then listed as EXTRA. A negative
  // width from "*" means left-aligned, but a negative precision is rejected, leaving the default
  // six decimals. A rejected width or precision has still used its argument: for "x", 1 the number
  // printed is 1. A width of 10000000 is refused as too large. Each missing "*" value and missing
  // operand is reported separately.
  ExpectAll({
      {"%d %d", {1}, "1 %!d(MISSING)"},
      {"%d", {1, "x", 3, Value(), true}, "1%!(EXTRA string=x, int=3, <nil>, bool=true)"},
      {"a%", {1}, "a%!(NOVERB)%!(EXTRA int=1)"},
      {"%-", {1}, "%!(NOVERB)%!(EXTRA int=1)"},
      {"%5.", {1}, "%!.(int=    1)"},
      {"%5.2", {1}, "%!(NOVERB)%!(EXTRA int=1)"},
      {"%", {}, "%!(NOVERB)"},
      {"%!", {}, "%!!(MISSING)"},
      {"no verbs", {1, 2}, "no verbs%!(EXTRA int=1, int=2)"},
      {"%*d|%-*d|%*d", {5, 1, 5, 2, -5, 3}, "    1|2    |3    "},
      {"%.*f|%.*f|%*.*f", {2, 3.14159, -1, 3.14159, 8, 2, 3.14159}, "3.14|%!(BADPREC)3.141590|    3.14"},
      {"%*d|%.*d", {"x", 1, 1.5, 2}, "%!(BADWIDTH)1|%!(BADPREC)2"},
      {"%*d", {10000000, 1}, "%!(BADWIDTH)1"},
      {"%*d", {5u, 1}, "    1"},
      {"%*d", {}, "%!(BADWIDTH)%!d(MISSING)"},
      {"%.*d", {}, "%!(BADPREC)%!d(MISSING)"},
      {"%d %v", {Value(), Value()}, "%!d(<nil>) <nil>"},
  });
}

// Indexes count from 1, and the directives after one continue from there: after %[2]d a plain %d
// looks for a third argument.
TEST(SprintfTest, ArgumentIndexes) {
  // In %[3]*.[2]*[1]f the width is 12, the precision 8 and the value the integer 5, so the error
  // holds eight digits padded to twelve. An index has to stand right before the verb or a "*"; a
  // width after it makes it a BADINDEX. A bad index uses up nothing, so after %[5]d the next %d
  // prints 1. Once an index is used, leftover arguments are not reported. A second bracket is read
  // as the verb, and the rest is plain text.
  ExpectAll({
      {"%[2]d %[1]d", {1, 2}, "2 1"},
      {"%[2]d %d %[1]d %d", {1, 2}, "2 %!d(MISSING) 1 2"},
      {"%[3]d|%[0]d|%[x]d|%[1d|%[]d|%[", {1, 2}, "%!d(BADINDEX)|%!d(BADINDEX)|%!d(BADINDEX)|%!d(BADINDEX)|%!(NOVERB)"},
      {"%[1]*d|%[2]*[1]d|%[3]*.[2]*[1]f|%.[2]d", {5, 8, 12}, "    8|       5|%!f(int=    00000005)|8"},
      {"%[1]2d|%[1].2d|%[2]*d", {1, 3}, "%!d(BADINDEX)|%!d(BADINDEX)|%!d(MISSING)"},
      {"%[1]d %d", {1, 2, 3}, "1 2"},
      {"%[5]d %d", {1, 2}, "%!d(BADINDEX) 1"},
      {"%[1]d", {1, 2}, "1"},
      {"%[1]", {1}, "%!(NOVERB)"},
      {"%[1][2]d|%[2][1]d", {1, 2}, "%![(int=1)2]d|%![(int=2)1]d"},
      {"%[99999999999]d", {1}, "%!d(BADINDEX)"},
      {"%d %[1]*d", {1, 5}, "1 5"},
  });
}

TEST(SprintfTest, Combinations) {
  // Rows where two rules meet. Zero under %#.0o prints nothing, because Integer returns before
  // adding a prefix. With %#O the leading 0 of '#' and the 0o of the verb both appear, so 8 is
  // 0o010. %+08d of -12 keeps one place for the sign and writes seven digits. Precision also cuts
  // the type name, so %.3T gives typ, but it has no effect on %c.
  ExpectAll({
      {"[%-#10x][%#-10X][% -10x]", {"ab", "ab", "ab"}, "[0x6162    ][0X6162    ][61 62     ]"},
      {"%+.3v|%6.2v|%-6.1q", {Words(), Words(), Words()}, "[a b c]|[     a     b ]|[\"a\"    \"b\"   ]"},
      {"[%10T][%-10T][%.3T][%10T]", {3, Words(), Experiment(), Value()}, "[       int][[]string  ][typ][     <nil>]"},
      {"%q|%+q|%c|%U", {Value(std::int64_t{-5}, "int32"), Rune(0x1F600), Value(std::int64_t{0x41}, "int32"), 0x1F600}, "'\357\277\275'|'\\U0001f600'|A|U+1F600"},
      {"%\303\244|%[2]\303\244|%[1]*\303\244", {}, "%!\303\244(MISSING)|%!\303\244(BADINDEX)|%!(BADWIDTH)%!\303\244(BADINDEX)"},
      {"%.[1]d|%[1].[1]d|%[1]-d", {3}, "3|%!d(BADINDEX)|%!-(int=3)d"},
      {"%-[1]d|%+[1]v|%#[1]v|%#[1]q|%[1]#q", {"x"}, "%!d(string=x)|x|\"x\"|`x`|%!#(string=x)q"},
      {"%5.3[1]d", {42}, "  042"},
      {"%[1]*[2]d %[1]d", {4, 7}, "   7 4"},
      {"%.0s|%.0q|%.0x|%.0c|%.0U", {"abc", "abc", "abc", Rune('x'), Rune('x')}, "|\"\"||x|U+0078"},
      {"%#.0o|%#.0x|%#.1x|%#b|%#O|%#5o", {0, 0, 0, 0, 8, 8}, "||0x0|0b0|0o010|  010"},
      {"%x|%X|%o|%b|%c", {1.5, std::complex<double>(1, -1), 2.5, true, 1.5}, "0x1.8p+00|(0X1P+00-0X1P+00i)|%!o(float64=2.5)|%!b(bool=true)|%!c(float64=1.5)"},
      {"%v|%v|%.2v|%+v", {std::complex<double>(-0.0, -kInf), std::complex<double>(kNaN, 1e21), std::complex<double>(3.14159, 2.71828), std::complex<double>(1, 2)}, "(-0-Infi)|(NaN+1e+21i)|(3.1+2.7i)|(1+2i)"},
      {"%08.2v|%-8.2v|%+08d|%+-8d|% -8d", {3.14159, 3.14159, -12, 12, 12}, "000003.1|3.1     |-0000012|+12     | 12     "},
      {"%0*d|%-0*d|%0-*d", {5, 1, 5, 2, 5, 3}, "00001|2    |3    "},
      {"%s %s", {Words(), Ints()}, "[a b c] [%!s(int=1) %!s(int=-2) %!s(int=30)]"},
      {"%#v|%v", {Nested(), Nested()}, "[][]string{[]string{\"a\"}, []string{}}|[[a] []]"},
  });
}

TEST(SprintfTest, Flags) {
  // '+' beats a blank in either order. A percent sign as the verb ignores flags, width and even an
  // index out of range, and takes no argument, so the closing %v still finds 1. In the last row a
  // width of 0 must not be lowered for the sign: a precision of -1, once converted to an unsigned
  // size, would exceed any digit count and fill the buffer with zeros.
  ExpectAll({
      {"[%+s][% s][%#s][%0-5d][%-+5d][%+ d][% +d]", {"a", "a", "a", 3, 3, 3, 3}, "[a][a][a][3    ][+3   ][+3][+3]"},
      {"%+v|%#v|%+#v|%+q|%+#q", {"é", "é", "é", "é", "é"}, "\303\251|\"\303\251\"|\"\303\251\"|\"\\u00e9\"|`\303\251`"},
      {"%%|%5%|%-5%|%[3]%|%v", {1}, "%|%|%|%|1"},
      // '0' with a width of 0 from "*" pads nothing, also beside a sign.
      {"%+0*d|% 0*x|%+0*O|%+#0*o|%0*d", {0, 5, 0, 255, 0, Value(std::int64_t{24243}, "int16"), 0, 8, 0, -3},
       "+5| ff|+0o57263|+010|-3"},
  });
}

}  // namespace
}  // namespace format
