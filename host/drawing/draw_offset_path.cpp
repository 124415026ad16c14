#include "draw_offset_path.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lm::host {
namespace {

struct Vec {
  double x, y;
};

struct Contour {
  std::vector<Vec> points;
  bool closed = false;
};

std::vector<Contour> FlatContours(cairo_t* cr) {
  std::vector<Contour> contours;
  cairo_path_t* flat = cairo_copy_path_flat(cr);
  if (flat == nullptr) return contours;
  for (int i = 0; flat->status == CAIRO_STATUS_SUCCESS && i < flat->num_data; i += flat->data[i].header.length) {
    const cairo_path_data_t* d = &flat->data[i];
    const cairo_path_data_type_t type = d->header.type;
    if (type == CAIRO_PATH_MOVE_TO) contours.push_back({});
    if ((type == CAIRO_PATH_MOVE_TO || type == CAIRO_PATH_LINE_TO) && !contours.empty()) {
      const Vec p{d[1].point.x, d[1].point.y};
      std::vector<Vec>& points = contours.back().points;
      if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(p);
    }
    if (type == CAIRO_PATH_CLOSE_PATH && !contours.empty()) contours.back().closed = true;
  }
  cairo_path_destroy(flat);
  for (Contour& c : contours) {
    std::vector<Vec>& p = c.points;
    if (c.closed && p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
  }
  return contours;
}

// The unit normal to the right of the direction from a to b (the page's
// vertical grows downward); none for a segment of no length.
bool RightNormal(const Vec& a, const Vec& b, Vec& out) {
  const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
  if (length == 0) return false;
  out = {-dy / length, dx / length};
  return true;
}

Vec OffsetVertex(const std::vector<Vec>& p, size_t k, bool closed, double distance) {
  const size_t n = p.size();
  Vec before{}, after{};
  const bool hasBefore = (k > 0 || closed) && RightNormal(p[(k + n - 1) % n], p[k], before);
  const bool hasAfter = (k + 1 < n || closed) && RightNormal(p[k], p[(k + 1) % n], after);
  if (!hasBefore) before = after;
  if (!hasAfter) after = before;
  Vec mean{before.x + after.x, before.y + after.y};
  const double length = std::hypot(mean.x, mean.y);
  if (length < 1e-9) return {p[k].x + before.x * distance, p[k].y + before.y * distance};
  mean = {mean.x / length, mean.y / length};
  const double reach = distance / std::max(mean.x * before.x + mean.y * before.y, 0.25);
  return {p[k].x + mean.x * reach, p[k].y + mean.y * reach};
}

}  // namespace

void OffsetCurrentPath(cairo_t* cr, double distance) {
  const std::vector<Contour> contours = FlatContours(cr);
  cairo_new_path(cr);
  for (const Contour& c : contours) {
    if (c.points.size() < 2) continue;
    for (size_t k = 0; k < c.points.size(); ++k) {
      const Vec q = OffsetVertex(c.points, k, c.closed, distance);
      if (k == 0) {
        cairo_move_to(cr, q.x, q.y);
      } else {
        cairo_line_to(cr, q.x, q.y);
      }
    }
    if (c.closed) cairo_close_path(cr);
  }
}

}  // namespace lm::host
