/*
 * Loads small GEDCOM texts through the screen fixture and checks which software, date and
 * genealogist the table holds afterwards. Each case is a whole load, not a direct call to the
 * header reader.
 */
#include "loader/header_reader.hpp"

#include <gtest/gtest.h>

#include "model/person_table.hpp"
#include "screen_test_support.hpp"

namespace kintaly::loader {

using namespace model;
namespace {

using HeaderReaderTest = testing::ScreenTest;

TEST_F(HeaderReaderTest, KeepsTheLastValuesBeforeTheFirstPerson) {
    struct Case {
        const char* content;
        const char* software;
        const char* date;
        const char* genealogist;
    } cases[] = {
        {"0 HEAD\n1 SOUR SOMEAPP\n1 DATE 12 JAN 1900\n0 @U1@ SUBM\n1 NAME Ann Brown\n0 @I1@ INDI\n",
         " SOMEAPP", " 12 JAN 1900", " Ann Brown"},
        {"0 HEAD\n1 SOUR A\n2 NAME Level two\n2 DATE 1 JAN 1\n0 @I1@ INDI\n0 @U1@ SUBM\n1 NAME "
         "Late\n",
         " A", "", ""},
        {"0 HEAD\n1 SOUR\n1 SOUR B\n1 SOUR C with a long name that runs past the box\n0 @I1@ "
         "INDI\n",
         " C with a long name that runs past the box", "", ""},
        {"0 HEAD\n0 @I1@ INDI\n", "", "", ""},
    };
    for (const Case& c : cases) {
        // Old values are planted so that one left standing would show: the last case has no header
        // values and expects all three empty.
        session_.table.sourceSoftware = session_.table.fileDate = session_.table.genealogistName =
            "previous";
        load(c.content);
        EXPECT_EQ(table().sourceSoftware, c.software) << c.content;
        EXPECT_EQ(table().fileDate, c.date) << c.content;
        EXPECT_EQ(table().genealogistName, c.genealogist) << c.content;
    }
    // The count runs over the whole test: four cases, one beep for each load.
    EXPECT_EQ(beeps(), 4);
}

}  // namespace
}  // namespace kintaly::loader
