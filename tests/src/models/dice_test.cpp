/*
 * Tests the two dice's faces and their tables. Each second name of a fallen face is an alias with
 * the same value, and name() reports the first name. Face tells active faces from fallen ones,
 * die_number inverts each die's value table, and display_value gives readable text.
 */
#include "src/models/Dice.hpp"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

TEST(Faces, SecondNamesAreTheSameFaces) {
  // The aliases are equal values, not separate faces.
  EXPECT_EQ(FallenFace::PLUS2HP_OR_PLUS1VP_2, FallenFace::PLUS2HP_OR_PLUS1VP);
  EXPECT_EQ(FallenFace::REMOVE2HP_OR_MINUS1VP_2, FallenFace::REMOVE2HP_OR_MINUS1VP);
  EXPECT_EQ(FallenFace::NOTHING_2, FallenFace::NOTHING_1);
  EXPECT_EQ(name(FallenFace::NOTHING_2), "NOTHING_1");
  EXPECT_EQ(name(FallenFace::PLUS2HP_OR_PLUS1VP_2), "PLUS2HP_OR_PLUS1VP");
  // Aliases are not counted again, so three distinct fallen faces are listed.
  EXPECT_EQ(ALL_FALLEN_FACES.size(), 3u);
  EXPECT_EQ(ALL_FALLEN_FACES[2], FallenFace::REMOVE2HP_OR_MINUS1VP);
}

TEST(Faces, FacesOfTheTwoDiceNeverEqual) {
  EXPECT_NE(Face(ActiveFace::BACKFIRE), Face(FallenFace::NOTHING_1));
  EXPECT_EQ(Face(FallenFace::NOTHING_2), Face(FallenFace::NOTHING_1));
}

TEST(Faces, TablesAndDieNumbers) {
  // Die values 4 and 2 share a face, and so do 6 and 1.
  EXPECT_EQ(fallen_face_vals.at(4), fallen_face_vals.at(2));
  EXPECT_EQ(fallen_face_vals.at(6), fallen_face_vals.at(1));
  EXPECT_EQ(name(fallen_face_vals.at(4)), "PLUS2HP_OR_PLUS1VP");
  EXPECT_EQ(name(fallen_face_vals.at(6)), "NOTHING_1");
  for (const auto& [value, face] : active_face_vals) EXPECT_EQ(die_number(face), value);
  // Indexed by a fallen die's value: 4, 5 and 6 repeat 2, 3 and 1 because their faces are those
  // aliases.
  const int ghost_numbers[] = {0, 1, 2, 3, 2, 3, 1};
  for (const auto& [value, face] : fallen_face_vals) EXPECT_EQ(die_number(face), ghost_numbers[value]);
}

TEST(Faces, DisplayValues) {
  EXPECT_EQ(display_value(ActiveFace::POWER_MOVE), "Power Move");
  // The literal is split after each hex escape so the digit that follows is not read as part of
  // the escape.
  EXPECT_EQ(display_value(FallenFace::REMOVE2HP_OR_MINUS1VP_2),
            "Remove \xe2\x88\x92"
            "2 HP OR \xe2\x88\x92"
            "1 VP from any alive player");
  EXPECT_EQ(display_value(Status::FALLEN), "fallen");
}

}  // namespace
}  // namespace veltrix
