// The Illustrator filter's output: a PDF-compatible Illustrator file drawn
// from the scene through cairo's PDF surface, or, when the drawing asks for
// a preview, an EPS file behind 32 bytes kept for the DOS EPS header that
// the writer puts over them once it has appended the preview.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "export_scene.h"
#include "fill_batches.h"
#include "platform/codepage.h"
#include "platform/fonts.h"

namespace filterkit::detail {
namespace {

constexpr size_t kEpsHeaderRoom = 32;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void SetColour(cairo_t* cr, const Rgb& c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void AddPath(cairo_t* cr, const std::vector<PathOp>& ops) {
  for (const PathOp& op : ops) {
    switch (op.kind) {
      case PathOp::kMove: cairo_move_to(cr, op.x[0], op.y[0]); break;
      case PathOp::kLine: cairo_line_to(cr, op.x[0], op.y[0]); break;
      case PathOp::kCurve: cairo_curve_to(cr, op.x[0], op.y[0], op.x[1], op.y[1], op.x[2], op.y[2]); break;
      case PathOp::kClose: cairo_close_path(cr); break;
    }
  }
}

void SetDash(cairo_t* cr, int16_t type, double width) {
  const double unit = std::max(width, 1.0);
  static const double kDash[] = {4, 2}, kDot[] = {1, 2}, kDashDot[] = {4, 2, 1, 2}, kDashDotDot[] = {4, 2, 1, 2, 1, 2};
  const double* lengths = nullptr;
  int count = 0;
  switch (type) {
    case 2:
    case 9: lengths = kDash, count = 2; break;
    case 3: lengths = kDot, count = 2; break;
    case 4: lengths = kDashDot, count = 4; break;
    case 5: lengths = kDashDotDot, count = 6; break;
    default: break;
  }
  double scaled[6];
  for (int i = 0; i < count; ++i) scaled[i] = lengths[i] * unit;
  cairo_set_dash(cr, scaled, count, 0);
}

// The RGB cells as a cairo surface; null when one cannot be made.
cairo_surface_t* CellSurface(const std::vector<uint8_t>& cells, int32_t columns, int32_t rows) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns, rows);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      const uint8_t* cell = cells.data() + (size_t(r) * size_t(columns) + size_t(c)) * 3;
      auto* pixel = reinterpret_cast<uint32_t*>(data + size_t(r) * size_t(stride)) + c;
      *pixel = 0xFF000000u | uint32_t(cell[0]) << 16 | uint32_t(cell[1]) << 8 | cell[2];
    }
  cairo_surface_mark_dirty(image);
  return image;
}

void DrawImage(cairo_t* cr, const SceneItem& item) {
  if (item.columns <= 0 || item.rows <= 0) return;
  cairo_surface_t* image = CellSurface(item.cells, item.columns, item.rows);
  if (image == nullptr) return;
  // Cell (0, 0) at P, the row towards R, the last row at Q.
  const double rowX = (item.rx - item.px) / item.columns, rowY = (item.ry - item.py) / item.columns;
  const double colX = (item.qx - item.rx) / item.rows, colY = (item.qy - item.ry) / item.rows;
  cairo_save(cr);
  cairo_matrix_t m;
  cairo_matrix_init(&m, rowX, rowY, colX, colY, item.px, item.py);
  cairo_transform(cr, &m);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, item.columns, item.rows);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

// The installed face a kit font name stands for: the family itself, or the
// family whose name without blanks and hyphens is the name (the basic
// formats' form), bold or italic when the name says so; DejaVu Sans when
// nothing else is installed under that name.
std::optional<platform::FaceLocation> FaceNamed(const std::string& name) {
  const auto squeezed = [](std::string_view text) {
    std::string out;
    for (const char c : text)
      if (c != ' ' && c != '-') out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string key = squeezed(name);
  const bool bold = key.find("bold") != std::string::npos;
  const bool italic = key.find("italic") != std::string::npos || key.find("oblique") != std::string::npos;
  std::optional<platform::FaceLocation> location = platform::LocateFace(name, bold, italic);
  for (const std::string& family : platform::InstalledFamilies()) {
    if (location) break;
    const std::string wanted = squeezed(family);
    if (!wanted.empty() && key.compare(0, wanted.size(), wanted) == 0)
      location = platform::LocateFace(family, bold, italic);
  }
  if (!location) location = platform::LocateFace("DejaVu Sans", bold, italic);
  return location;
}

// The same file as a cairo face, so that the file carries the font and its
// text stays text; null when FreeType cannot open it.
cairo_font_face_t* CairoFace(const platform::FaceLocation& location) {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  FT_Face face = nullptr;
  if (library == nullptr || FT_New_Face(library, location.path.c_str(), location.index, &face) != 0) return nullptr;
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // The FreeType face lives as long as cairo holds the font.
  static const cairo_user_data_key_t kFreeTypeFace{};
  if (cairo_font_face_set_user_data(cairoFace, &kFreeTypeFace, face, [](void* held) {
        FT_Done_Face(static_cast<FT_Face>(held));
      }) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    return nullptr;
  }
  return cairoFace;
}

// A face one file's texts use: its metrics place the glyphs, and cairo
// writes them with the font embedded.
struct TextFace {
  std::shared_ptr<platform::FontFace> metrics;
  cairo_font_face_t* glyphs = nullptr;
};

// The faces one file's texts were drawn with so far, by kit font name: a
// face is looked up and opened once a file.
class FaceCache {
 public:
  FaceCache() = default;
  FaceCache(const FaceCache&) = delete;
  FaceCache& operator=(const FaceCache&) = delete;
  ~FaceCache() {
    for (auto& [name, face] : faces_)
      if (face.glyphs != nullptr) cairo_font_face_destroy(face.glyphs);
  }
  const TextFace& Named(const std::string& name) {
    auto [known, added] = faces_.try_emplace(name);
    if (added) {
      if (const std::optional<platform::FaceLocation> location = FaceNamed(name)) {
        known->second.metrics = platform::FontFace::Open(*location);
        if (known->second.metrics) known->second.glyphs = CairoFace(*location);
      }
    }
    return known->second;
  }

 private:
  std::map<std::string, TextFace> faces_;
};

// Text in its font, placed glyph by glyph as the host lays it out; as the
// outlines of its glyphs when the font cannot be embedded.
void DrawText(cairo_t* cr, const SceneItem& item, FaceCache& faces) {
  const TextFace& textFace = faces.Named(item.font);
  const std::shared_ptr<platform::FontFace>& face = textFace.metrics;
  if (face == nullptr || face->UnitsPerEm() <= 0 || item.text.empty()) return;
  // The character height is the size's cap height part.
  const double size = item.height / 0.7270083605961469;
  const int count = platform::MultiByteToWideChar(1252, 0, item.text.data(), int(item.text.size()), nullptr, 0);
  std::u16string wide(size_t(std::max(count, 0)), u'\0');
  if (count > 0) platform::MultiByteToWideChar(1252, 0, item.text.data(), int(item.text.size()), wide.data(), count);
  cairo_save(cr);
  cairo_translate(cr, item.x, item.y);
  cairo_rotate(cr, item.angle);
  SetColour(cr, item.fillColour);
  if (textFace.glyphs != nullptr) {
    std::vector<cairo_glyph_t> glyphs;
    double pen = 0;
    for (const char16_t c : wide) {
      const uint32_t glyph = face->GlyphIndex(c);
      glyphs.push_back({glyph, pen, 0});
      pen += face->Advance(glyph) * size / face->UnitsPerEm();
    }
    cairo_set_font_face(cr, textFace.glyphs);
    cairo_set_font_size(cr, size);
    cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
    cairo_restore(cr);
    return;
  }
  cairo_new_path(cr);
  double pen = 0;
  for (const char16_t c : wide) {
    const uint32_t glyph = face->GlyphIndex(c);
    for (const platform::OutlineSegment& s : face->Outline(glyph, size)) {
      // Outlines are y up; the page is y down.
      switch (s.kind) {
        case platform::OutlineSegment::kMove: cairo_move_to(cr, pen + s.p[0].x, -s.p[0].y); break;
        case platform::OutlineSegment::kLine: cairo_line_to(cr, pen + s.p[0].x, -s.p[0].y); break;
        case platform::OutlineSegment::kCubic:
          cairo_curve_to(cr, pen + s.p[0].x, -s.p[0].y, pen + s.p[1].x, -s.p[1].y, pen + s.p[2].x, -s.p[2].y);
          break;
        case platform::OutlineSegment::kClose: cairo_close_path(cr); break;
      }
    }
    pen += face->Advance(glyph) * size / face->UnitsPerEm();
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The item's pattern repeated from its reference point as the source; its
// fill colour when the pattern's cells cannot be made.
// The surfaces of one file's patterns, made once a definition.
using PatternSurfaces = std::map<const ScenePattern*, cairo_surface_t*>;

void SetPattern(cairo_t* cr, const SceneItem& item, PatternSurfaces& surfaces) {
  const ScenePattern& cells = *item.pattern;
  auto [known, added] = surfaces.try_emplace(&cells, nullptr);
  if (added) known->second = CellSurface(cells.cells, cells.columns, cells.rows);
  cairo_surface_t* image = known->second;
  if (image == nullptr) {
    SetColour(cr, item.fillColour);
    return;
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  // From the page's points to the pattern's cells.
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, cells.columns / item.patternWidth, cells.rows / item.patternHeight);
  cairo_matrix_translate(&m, -item.patternX, -item.patternY);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

// The fill of item `i`, whose outline is the current path and stays so. A
// pattern fill is painted with the others of its batch, or not at all here
// when an earlier item's fill took it.
void Fill(cairo_t* cr, const Scene& scene, size_t i, const FillBatches& batches, PatternSurfaces& surfaces) {
  const SceneItem& item = scene.items[i];
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  if (item.pattern == nullptr) {
    SetColour(cr, item.fillColour);
    cairo_fill_preserve(cr);
    return;
  }
  const std::vector<size_t>& members = batches.members[i];
  if (batches.Joined(i)) return;
  SetPattern(cr, item, surfaces);
  if (members.size() == 1) {
    cairo_fill_preserve(cr);
    return;
  }
  // The batch's outlines lie apart, so one even-odd path fills each as its own.
  for (size_t k = 1; k < members.size(); ++k) AddPath(cr, scene.items[members[k]].ops);
  cairo_fill(cr);
  AddPath(cr, item.ops);
}

void Draw(cairo_t* cr, const Scene& scene) {
  FaceCache faces;
  PatternSurfaces surfaces;
  const FillBatches batches = PlanPatternFills(scene);
  for (size_t i = 0; i < scene.items.size(); ++i) {
    const SceneItem& item = scene.items[i];
    switch (item.kind) {
      case SceneItem::kPath:
        cairo_new_path(cr);
        AddPath(cr, item.ops);
        if (item.fill) Fill(cr, scene, i, batches, surfaces);
        if (item.stroke) {
          SetColour(cr, item.strokeColour);
          cairo_set_line_width(cr, item.width > 0 ? item.width : 0.25);
          SetDash(cr, item.lineType, item.width);
          cairo_stroke_preserve(cr);
        }
        cairo_new_path(cr);
        break;
      case SceneItem::kText: DrawText(cr, item, faces); break;
      case SceneItem::kImage: DrawImage(cr, item); break;
      case SceneItem::kClipBegin:
        cairo_save(cr);
        cairo_new_path(cr);
        AddPath(cr, item.ops);
        cairo_clip(cr);
        break;
      case SceneItem::kClipEnd: cairo_restore(cr); break;
    }
  }
  for (const auto& [cells, surface] : surfaces)
    if (surface != nullptr) cairo_surface_destroy(surface);
}

// The length of the valid UTF-8 sequence at `at`, else 0.
size_t Utf8SequenceAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return uint8_t(text[i]); };
  const uint8_t lead = byte(at);
  if (lead < 0x80) return 1;
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  const uint8_t second = byte(at + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;  // an overlong form, a surrogate or past U+10FFFF
  return length;
}

// The document's metadata must be UTF-8: a name in another encoding (a
// file named in Latin-1) keeps its letters, each byte that is no part of a
// UTF-8 sequence read as the Latin-1 letter it is.
std::string AsUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    if (const size_t length = Utf8SequenceAt(text, at); length != 0) {
      out.append(text.substr(at, length));
      at += length;
      continue;
    }
    const uint8_t byte = uint8_t(text[at++]);
    out += char(0xC0 | (byte >> 6));
    out += char(0x80 | (byte & 0x3F));
  }
  return out;
}

}  // namespace

bool WriteIllustrator(const Scene& scene, std::string& out) {
  out.clear();
  const bool eps = scene.preview != 0;
  if (eps) out.assign(kEpsHeaderRoom, ' ');
  cairo_surface_t* surface = eps ? cairo_ps_surface_create_for_stream(&Append, &out, scene.width, scene.height)
                                 : cairo_pdf_surface_create_for_stream(&Append, &out, scene.width, scene.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  if (eps) {
    cairo_ps_surface_set_eps(surface, 1);
  } else {
    const std::pair<cairo_pdf_metadata_t, const std::string*> fields[] = {
        {CAIRO_PDF_METADATA_TITLE, &scene.title},
        {CAIRO_PDF_METADATA_AUTHOR, &scene.author},
        {CAIRO_PDF_METADATA_CREATOR, &scene.creator},
    };
    for (const auto& [field, text] : fields)
      if (!text->empty()) cairo_pdf_surface_set_metadata(surface, field, AsUtf8(*text).c_str());
  }
  cairo_t* cr = cairo_create(surface);
  Draw(cr, scene);
  cairo_show_page(cr);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok && finished;
}

}  // namespace filterkit::detail
