// Small documents and drags the knife's tests play: a one-layer page of
// 300 x 200 points with a red and a black ink and one plain stroke.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace knifetest {

using nlohmann::json;

inline json Rect(double top, double left, double bottom, double right, json extra = json::object()) {
  json o = {{"bounds", {top, left, bottom, right}},
            {"frame", {top, left, bottom, right}},
            {"kind", 4},
            {"fill", 0},
            {"pen", 1},
            {"stroke", 0},
            {"flags", {"closed"}}};
  o.update(extra);
  return o;
}

// An arc of the oval in 40, 100, 160, 220 (centre 160, 100), with the red fill.
inline json Arc(double start, double sweep) {
  return {{"arc", {{"start", start}, {"sweep", sweep}}},
          {"bounds", {40.0, 100.0, 160.0, 220.0}},
          {"frame", {40.0, 100.0, 160.0, 220.0}},
          {"kind", 7},
          {"pen", 1},
          {"fill", 0},
          {"stroke", 0}};
}

inline std::string Document(const json& objects, bool lockedLayer = false) {
  json inks = json::array();
  for (auto [name, r] : {std::pair{"Red", 56540}, std::pair{"Black", 0}}) {
    inks.push_back({{"color", {{"components", {r, 0, 0, 0}}, {"model", "rgb "}, {"tint", 65535}}},
                    {"name", name},
                    {"type", "solid"}});
  }
  json layer = {{"grayed", false},      {"hasColor", false},      {"locked", lockedLayer}, {"name", "Shapes"},
                {"notEditable", false}, {"notExportable", false}, {"printable", true},     {"protected", false},
                {"restricted", false},  {"shared", false},        {"special", false},      {"visible", true},
                {"whiteFill", false},   {"objects", objects}};
  json doc = {{"document",
               {{"animation", 0},
                {"color", {{"components", {65535, 65535, 65535, 0}}, {"model", "rgb "}, {"tint", 65535}}},
                {"currentLayer", 0},
                {"currentPage", 0},
                {"facingPages", 0},
                {"kind", "illustration"},
                {"layout", "pages"},
                {"margins", {36.0, 36.0, 36.0, 36.0}},
                {"pageSize", {300.0, 200.0}},
                {"units", "points"}}},
              {"format", "lumaro-document"},
              {"version", 1},
              {"inks", inks},
              {"strokes",
               {{{"cap", "round"}, {"dash", 0}, {"join", "miter"}, {"miterLimit", 4.0}, {"type", 1}, {"width", 1.0}}}},
              {"pages",
               {{{"layers", {layer}},
                 {"master", 0},
                 {"name", "Shapes"},
                 {"rect", {0.0, 0.0, 200.0, 300.0}},
                 {"type", 0},
                 {"value", 0}}}}};
  return doc.dump();
}

// A drag across the page at heights y0 .. y1 from x = 20 to x = 280.
inline json Drag(double y0, double y1) {
  return json::array({{{"tool", "KNIF"}},
                      {{"press", {20, y0}}},
                      {{"move", {100, y0 + (y1 - y0) * 0.3}}},
                      {{"move", {200, y0 + (y1 - y0) * 0.7}}},
                      {{"release", {280, y1}}}});
}

}  // namespace knifetest
