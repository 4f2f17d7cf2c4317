/*
 * Runs StrToInt over two tables, one of accepted texts with the 32-bit value each must give and
 * one of refused texts. A refusal must be an EConvertError whose message quotes the input
 * unchanged, spaces and tabs included. Both loops print the text on a failure, so a new case needs
 * just one more table entry.
 */
#include "runtime/str_to_int.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "runtime/errors.h"

namespace fotoschlank {
namespace {

struct Valid {
    const char* text;
    std::int32_t value;
};

TEST(StrToInt_Valid, ReadsDecimalHexAndSigns)
{
    // $FFFFFFFF is read as the bit pattern of -1, so the minus sign in -$FFFFFFFF turns it into 1.
    const Valid cases[] = {
        {"200", 200},
        {" 200", 200},
        {"   1024", 1024},
        {"0", 0},
        {"-0", 0},
        {"+7", 7},
        {"-15", -15},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$C8", 200},
        {"$c8", 200},
        {"xC8", 200},
        {"XC8", 200},
        {"0xC8", 200},
        {"0XC8", 200},
        {"-$10", -16},
        {"+0x10", 16},
        {" $7FFFFFFF", 2147483647},
        {"$80000000", INT32_MIN},  // 32-bit pattern, as the run-time library reads it
        {"$FFFFFFFF", -1},
        {"$000000000001", 1},  // leading zeros do not count as digits
        {"-$FFFFFFFF", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(StrToInt_Invalid, ThrowsWithTheWholeTextInTheMessage)
{
    // Leading spaces pass but trailing ones do not. 2147483648 is one above INT32_MAX, and
    // $100000000 has nine significant hex digits where 32 bits hold eight.
    const char* cases[] = {
        "",    " ",   "200 ", "2 00", "\t200", "abc",  "12a",        "+",           "-",           "--1",
        "+-1", "$",   "0x",   "-$",   "$G",    "0x1g", "2147483648", "-2147483649", "99999999999", "$100000000",
        "1.5", "1e3", "0x 1", "$ 1",  "- 1",
    };
    for (const char* text : cases) {
        try {
            StrToInt(text);
            // Reached when StrToInt returns a value; without it a wrongly accepted text would pass
            // unnoticed.
            ADD_FAILURE() << "no error for \"" << text << '"';
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' ist kein gültiger Integerwert");
        }
    }
}

}  // namespace
}  // namespace fotoschlank
