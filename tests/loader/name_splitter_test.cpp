/*
 * Puts a stored full name in slot 1, splits it there and compares the given name and surname the
 * table then shows.
 */
#include "loader/name_splitter.hpp"

#include <gtest/gtest.h>

#include "model/person_table.hpp"

namespace kintaly::loader {

using namespace model;
namespace {

TEST(SplitName, CutsGivenNameAndSurnameAtTheSlashes) {
    // An unclosed surname comes out empty for a short text, as with Mary. When the text fills 30
    // characters, the surname is what stands between the slash at 6 and character 30, so 23 of the
    // 24 letters remain.
    struct Case {
        const char* stored;  // fullName as the scanner keeps it
        const char* given;
        const char* surname;
    } cases[] = {
        {" John /Smith/", " John ", "Smith"},
        {" John Smith", "", ""},
        {" Mary /Jones", " Mary ", ""},
        {" Albert Augustus Charles//", " Albert Augustus Charles", ""},
        {" /Smith/ John", " ", "Smith"},
        {" John /Smith/ Jr.", " John ", "Smith"},
        {" Victoria  /Hanover/", " Victoria  ", "Hanover"},
        {" Ann /Abcdefghijklmnopqrstuvwx", " Ann ",
         "Abcdefghijklmnopqrstuvw"},  // 30 characters, one slash
        {" Abcdefghijklmnopqrstuvwxyzab/", " Abcdefghijklmnopqrstuvwxyzab",
         ""},  // the first slash at 30
        {"", "", ""},
        {"/", "", ""},
        {" a/b/c/d", " a", "b"},
    };
    PersonTable t;
    t.clear(0, model::classicFields);
    for (const Case& c : cases) {
        // One table serves all cases, so a split must also clear the parts left by the case
        // before.
        t.classic.fullName[1].assign(c.stored);
        splitName(t, 1);
        EXPECT_EQ(t.givenName(1).view(), c.given) << c.stored;
        EXPECT_EQ(t.surname(1).view(), c.surname) << c.stored;
        EXPECT_EQ(t.classic.fullName[1].view(), c.stored);
    }
}

}  // namespace
}  // namespace kintaly::loader
