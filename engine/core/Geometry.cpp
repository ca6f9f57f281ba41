/*
 * Does the hit tests on rectangles and the arithmetic of 2D affine transforms: composing, applying
 * and inverting them.
 */
#include "engine/core/Geometry.h"

#include <algorithm>
#include <limits>

namespace engine {

bool Rect::containsPoint(Vec2 p) const {
  // Needed because edges count as inside: without it a zero-width rect at x = 5 would contain
  // points with x = 5.
  if (size.width <= 0 || size.height <= 0) return false;
  return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersects(const Rect& o) const {
  if (size.width <= 0 || size.height <= 0 || o.size.width <= 0 || o.size.height <= 0) return false;
  // Touching edges intersect: spans 0..10 and 10..20 overlap at 10.
  return minX() <= o.maxX() && o.minX() <= maxX() && minY() <= o.maxY() && o.minY() <= maxY();
}

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  // The other translation passes through this matrix first: scaling by 2 times translation(3, 0)
  // gives tx = 6.
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

Vec2 Affine::apply(Vec2 p) const {
  return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rect Affine::applyToRect(const Rect& r) const {
  const Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                           apply({r.maxX(), r.maxY()}), apply({r.minX(), r.maxY()})};
  // Starting from a corner, not from 0, keeps the origin out of the box.
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::inverse() const {
  const float det = a * d - b * c;
  if (det == 0) {
    // A collapsed transform (scale 0) has no inverse: map every point to NaN so that
    // no hit test can succeed through it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan, nan, nan, nan, nan};
  }
  const float inv = 1.0f / det;
  Affine r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // Scale 2 with tx = 6 has det 4, so the inverse gets tx = -12 / 4 = -3 and maps 6 back to 0.
  r.tx = (c * ty - d * tx) * inv;
  r.ty = (b * tx - a * ty) * inv;
  return r;
}

}  // namespace engine
