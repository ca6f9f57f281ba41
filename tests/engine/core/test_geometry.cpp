/*
 * Checks the rectangle and affine-transform arithmetic against results worked out by hand, with no
 * harness or director started. The rectangle tests fix the rules for edges and empty boxes, and
 * the last transform test relies on them when it hands a NaN point to containsPoint. Where cases
 * sit in a table, the row's name goes to SCOPED_TRACE, so a failure inside the loop says which row
 * it came from.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Geometry.h"

namespace engine {
namespace {

TEST(Rect, ContainsPointIncludesEdgesAndNothingInAnEmptyRect) {
  struct Case {
    const char* name;
    Rect rect;
    Vec2 point;
    bool inside;
  };
  // Both ends of a side count as inside: 10 + 100 = 110 and 20 + 50 = 70, so (110, 70) is in.
  // Closed comparisons alone would also accept the origin of a zero-size rect, so emptiness has to
  // be ruled out separately.
  const std::array<Case, 9> cases{{
      {"centre", {10, 20, 100, 50}, {60, 45}, true},
      {"lower-left corner", {10, 20, 100, 50}, {10, 20}, true},
      {"upper-right corner", {10, 20, 100, 50}, {110, 70}, true},
      {"just left", {10, 20, 100, 50}, {9.99f, 45}, false},
      {"just above", {10, 20, 100, 50}, {60, 70.01f}, false},
      {"zero size at its origin", {10, 20, 0, 0}, {10, 20}, false},
      {"zero width", {10, 20, 0, 50}, {10, 30}, false},
      {"zero height", {10, 20, 100, 0}, {50, 20}, false},
      {"negative coordinates", {-50, -50, 20, 20}, {-40, -35}, true},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rect.containsPoint(c.point), c.inside);
  }
}

TEST(Rect, IntersectsTouchingEdgesButNotEmptyRects) {
  const Rect a(0, 0, 10, 10);
  // The right edge of `a` is x = 10: a rect that starts there touches it and counts, one that
  // starts at 10.5 does not.
  EXPECT_TRUE(a.intersects({5, 5, 10, 10}));
  EXPECT_TRUE(a.intersects({10, 0, 5, 5}));
  EXPECT_FALSE(a.intersects({10.5f, 0, 5, 5}));
  EXPECT_FALSE(a.intersects({5, 5, 0, 0}));
}

TEST(Affine, ComposesRightToLeftAndInvertsExactly) {
  const Affine move = Affine::translation(30, -10);
  const Affine grow = Affine::scaling(2, 3);
  // grow first, then move.
  const Vec2 p = (move * grow).apply({1, 1});
  // (1, 1) grows to (2, 3) and moves to (32, -7); the opposite order would give (62, -27).
  EXPECT_FLOAT_EQ(p.x, 32);
  EXPECT_FLOAT_EQ(p.y, -7);

  const Affine t = move * grow * Affine::translation(-5, 4);
  const Vec2 back = t.inverse().apply(t.apply({7.5f, -2.25f}));
  EXPECT_NEAR(back.x, 7.5f, 1e-5);
  EXPECT_NEAR(back.y, -2.25f, 1e-5);
}

TEST(Affine, MapsARectToTheBoxAroundAllFourCorners) {
  struct Case {
    const char* name;
    Affine transform;
    Rect expected;
  };
  const Rect rect(10, 20, 30, 40);
  // With the six numbers as a, b, c, d and the offsets, x' = a·x + c·y. The sheared row gives x -
  // y, which runs from 10 - 60 = -50 to 40 - 20 = 20, hence width 70.
  const std::array<Case, 5> cases{{
      {"identity", Affine::identity(), {10, 20, 30, 40}},
      {"scale then move", Affine::translation(5, -5) * Affine::scaling(2, 0.5f), {25, 5, 60, 20}},
      {"mirrored in y", Affine::scaling(1, -1), {10, -60, 30, 40}},
      {"quarter turn", {0, 1, -1, 0, 0, 0}, {-60, 10, 40, 30}},
      // Here the x edges come from the corners off the diagonal.
      {"sheared", {1, 0, -1, 1, 0, 0}, {-50, 20, 70, 40}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect box = c.transform.applyToRect(rect);
    EXPECT_FLOAT_EQ(box.minX(), c.expected.minX());
    EXPECT_FLOAT_EQ(box.minY(), c.expected.minY());
    EXPECT_FLOAT_EQ(box.size.width, c.expected.size.width);
    EXPECT_FLOAT_EQ(box.size.height, c.expected.size.height);
  }
}

TEST(Affine, ACollapsedTransformMapsNoPointIntoARect) {
  const Vec2 p = Affine::scaling(0, 0).inverse().apply({1, 1});
  // Comparisons with NaN are false, so containsPoint must ask whether the point is within the
  // bounds; asking whether it is beyond them would let NaN in.
  EXPECT_TRUE(std::isnan(p.x));
  EXPECT_FALSE(Rect(-1000, -1000, 2000, 2000).containsPoint(p));
}

}  // namespace
}  // namespace engine
