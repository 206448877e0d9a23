/*
 * Tests that spouseSlot maps a person's number to the slot of the first person bearing it, and
 * gives 0 when no one does.
 */
#include "model/spouse_index.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/person_table.hpp"
#include "screen_test_support.hpp"

namespace kintaly::model {
namespace {

using SpouseIndexTest = testing::ScreenTest;

TEST_F(SpouseIndexTest, SpousesAreFoundByPersonNumber) {
    writeFile(
        "gaps.ged",
        "0 HEAD\n0 @I20@ INDI\n1 SEX M\n1 FAMS @F1@\n0 @I7@ INDI\n1 SEX F\n1 FAMS @F1@\n"
        "0 @I7@ INDI\n1 NAME Duplicate /Id/\n0 @F1@ FAM\n1 HUSB @I20@\n1 WIFE @I7@\n0 TRLR\n");
    loadPath(folder() / "gaps.ged");
    EXPECT_EQ(spouseSlot(table(), 20), 1);
    EXPECT_EQ(spouseSlot(table(), 7), 2);  // the first slot with that number
    EXPECT_EQ(spouseSlot(table(), 0), 0);
    // Slot 3 exists, held by the second @I7@, but no person has the number 3: a number is not
    // taken for a slot.
    EXPECT_EQ(spouseSlot(table(), 3), 0);
    EXPECT_EQ(spouseSlot(table(), 2.5), 0);
    // Here numbers and slots coincide, so 3 lies just past the end.
    writeFile("seq.ged", "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 TRLR\n");
    loadPath(folder() / "seq.ged");
    EXPECT_EQ(spouseSlot(table(), 2), 2);
    EXPECT_EQ(spouseSlot(table(), 3), 0);
    EXPECT_EQ(spouseSlot(table(), -1), 0);
}

}  // namespace
}  // namespace kintaly::model
