#include "slice_table.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "exportkit/filter_file.h"
#include "exportkit/text_encoding.h"
#include "exportkit/url_request.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "slice_image_options.h"
#include "slice_render.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

namespace lm::webcutter {

const uint8_t kSpacerGif[kSpacerGifSize] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0xF0,
                                            0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x21, 0xF9, 0x04,
                                            0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                            0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

namespace {

constexpr int32_t kOpenForWriting = 0x482;
constexpr int32_t kGapAntiAliasing = 2;
constexpr size_t kNameRoom = 260;

// Characters a page's name cannot keep in a file name.
bool Replaced(char c) {
  return std::strchr(":*!?@#$%^&*+-=< >(){}[]|/\\~`", c) != nullptr || c == '\t' || c == '\n' || c == '\r' || c == '\b';
}

// The table's text, written piece by piece until the first failure.
class TableWriter {
 public:
  explicit TableWriter(exportkit::FilterFile& file) : file_(file) {}
  bool ok() const { return ok_; }
  void Text(const char* text, bool lineEnd = false) {
    if (ok_) ok_ = file_.WriteText(text, lineEnd ? 1 : 0) == 1;
  }
  void Line(const char* text) { Text(text, true); }
  void Number(const char* format, int32_t value) {
    if (ok_) ok_ = file_.WriteFormat(value, format, 0) == 1;
  }
  // A text inside a double-quoted attribute: its markup characters escaped.
  void Attribute(const std::string& text) {
    const char* escaped = exportkit::EscapeChars(text.c_str(), nullptr);
    if (escaped == nullptr) ok_ = false;
    Text(escaped);
  }
  // A URL inside an attribute: URL-escaped, then attribute-escaped.
  void Url(const char* text) {
    const char* escaped = exportkit::EscapeUrl(text);
    Attribute(escaped != nullptr ? escaped : text);
  }

 private:
  exportkit::FilterFile& file_;
  bool ok_ = true;
};

// A text of the document for element content or an attribute, in the
// charset the page declares (kind 0: only the markup characters replaced).
std::string ForMarkup(const char* text, int32_t kind, uint32_t codePage) {
  const char* out = kind == 0 ? exportkit::EscapeChars(text, nullptr) : exportkit::EscapeByKind(text, codePage, kind);
  return out != nullptr ? out : "";
}

std::string SourceText(const char* subfolder, const char* name, const char* extension) {
  std::string source;
  if (subfolder != nullptr && subfolder[0] != '\0') source = std::string("./") + subfolder + "/";
  return source + name + extension;
}

void CopySource(const std::string& text, char* source) {
  CopyFixedText(source, uint32_t(kLinkSourceSize), text.c_str());
}

}  // namespace

void FormatPageColor(char* text, size_t size) {
  const RGBColor16 rgb = GetPageColorRGB();
  std::snprintf(text, size, "#%06X", uint32_t(rgb.red >> 8) << 16 | uint32_t(rgb.green >> 8) << 8 | (rgb.blue >> 8));
}

void ResolvePageLink(char* href, size_t size) {
  if (href[0] == '\0') return;
  PageService& pages = *Services().page;
  PageRef found = 0;
  for (int32_t i = pages.GetPageCount(); i >= 1 && found == 0; --i) {
    const PageRef page = pages.GetPageByIndex(i);
    char name[256] = {};
    if (pages.GetPageName(page, name, sizeof name) == 0 && std::strcmp(name, href) == 0) found = page;
  }
  if (found == 0) return;
  if (found == pages.GetCurrentPage()) {
    CopyFixedText(href, uint32_t(size), "#");
    return;
  }
  for (char* c = href; *c != '\0'; ++c) {
    if (Replaced(*c)) *c = '_';
  }
  if (std::strlen(href) + 5 <= size) std::strcat(href, ".htm");
}

void GetSliceLink(ObjectRef slice, char* href, size_t size) {
  href[0] = '\0';
  if (exportkit::GetAnchorText(slice, href, size) != 1) return;
  ResolvePageLink(href, size);
  const char* escaped = exportkit::EscapeUrl(href);
  if (escaped != nullptr && escaped != href && std::strlen(escaped) < size) {
    const std::string copy = escaped;
    std::memcpy(href, copy.c_str(), copy.size() + 1);
  }
}

int32_t RenderGapImage(const FixedRect& area, int32_t number, const char* folder, const char* subfolder,
                       const SliceExportSettings& settings, char* source, int32_t* mode) {
  if (source != nullptr) source[0] = '\0';
  char name[16];
  std::snprintf(name, sizeof name, "auto%04d", number);
  MemBlock pixels = nullptr;
  PlanarImageRecord image{};
  if (RenderSliceImage(area, 0, &pixels, image, kGapAntiAliasing, 0, true) != 0) return 0;
  image.pixels = static_cast<uint8_t*>(pixels);
  WebImageOptions options{};
  char extension[5] = {};
  ResolveSliceImageOptions(&settings, nullptr, &image, options, extension);
  int32_t written = 0;
  if (FileSpec file = CreateOutputFile(folder, name, extension, mode)) {
    written = ExportImageThroughSuite(image, options, file);
    Services().fileSystem->DisposeFileSpec(file);
  }
  Host().FreeMemBlock(pixels);
  if (written == 1 && source != nullptr) CopySource(SourceText(subfolder, name, extension), source);
  return written;
}

int32_t WriteSpacerGif(const char* folder, const char* subfolder, const char* name, char* source, int32_t* mode) {
  if (name == nullptr || name[0] == '\0') name = "spacer";
  if (source != nullptr) CopySource(SourceText(subfolder, name, ".gif"), source);
  FileSpec spec = CreateOutputFile(folder, name, ".gif", mode);
  if (spec == 0) return 0;
  FileSystemService& files = *Services().fileSystem;
  FileRef file = 0;
  int32_t status = files.OpenFile(spec, kOpenForWriting, &file);
  if (status == 0) {
    int32_t count = int32_t(kSpacerGifSize);
    status = files.WriteFile(file, &count, kSpacerGif);
    const int32_t closed = files.CloseFile(file);
    if (status == 0) status = closed;
  }
  files.DisposeFileSpec(spec);
  return status == 0 ? 1 : 0;
}

int32_t WriteSliceTable(SliceCellList& list, FileSpec html, const char* folder, const char* subfolder,
                        const SliceExportSettings& settings, int32_t left, int32_t top, int32_t tableWidth,
                        int32_t* mode) {
  exportkit::FilterFile file(html, true);
  if (file.Open(exportkit::kReplaceExisting) != 1) return 0;
  TableWriter out(file);
  const bool strict = settings.on(kExportRenderEmpty) || settings.on(kExportUseSpacerGifs);
  const uint32_t codePage = exportkit::GetAnsiCodePage();
  int32_t kind = 0;

  char name[kNameRoom] = {};
  const bool named = file.GetPathParts(nullptr, name, nullptr) == 1 && name[0] != '\0';
  const std::string title = named ? name : SlicerText(kMsgTableTitle);
  char colour[16];
  FormatPageColor(colour, sizeof colour);

  out.Line(strict ? "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">"
                  : "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
  out.Line("<html>");
  out.Line("<head>");
  if (settings.on(kExportWriteEncoding)) {
    out.Text("<meta http-equiv=\"Content-Type\" content=\"text/html");
    if (settings.at(kExportTextEncoding) == 2) {
      out.Line("; charset=UTF-8\">");
      kind = exportkit::kCodePageUtf8;
    } else if (settings.at(kExportTextEncoding) == 1) {
      out.Line("; charset=iso-8859-1\">");
      kind = exportkit::kCodePageLatin;
    } else {
      out.Line("\">");
    }
  }
  out.Text("<title>");
  out.Text(ForMarkup(title.c_str(), kind, codePage).c_str());
  out.Line("</title>");
  // Browsers lay a strict page out by the standards, where an image sits on
  // the text's baseline and leaves a gap under it: the slices would drift apart.
  if (strict) out.Line("<style type=\"text/css\">img {display: block}</style>");
  out.Line("</head>");
  // The strict document type has no presentational attributes: its page
  // colour and borderless links are styles, so that the page is what it
  // declares.
  const char* background = strict ? " style=\"background-color:" : " bgcolor=\"";
  out.Text("<body");
  out.Text(background);
  out.Text(colour);
  out.Line("\">");
  out.Line("");
  out.Number("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"%d\"", tableWidth);
  out.Text(background);
  out.Text(colour);
  out.Line("\">");

  int32_t gaps = 0, lastRow = -1;
  bool rowOpen = false, spacerWritten = false;
  char spacerSource[kLinkSourceSize] = {};
  for (htmlkit::TableCell& cell : list.cells) {
    if (!out.ok()) break;
    if (cell.firstRow > lastRow) {
      if (rowOpen) {
        out.Text("   </tr>");
        out.Line("<tr>");
      } else {
        out.Line("   <tr>");
      }
      rowOpen = true;
      lastRow = cell.firstRow;
    }
    std::string source;
    char href[kHrefSize] = {};
    const SliceRecord* record = nullptr;
    const bool empty = cell.link == nullptr;
    if (!empty) {
      const auto* block = static_cast<const uint8_t*>(cell.link);
      ObjectRef slice = 0;
      std::memcpy(&slice, block, sizeof slice);
      source.assign(reinterpret_cast<const char*>(block + sizeof slice),
                    strnlen(reinterpret_cast<const char*>(block + sizeof slice), kLinkSourceSize));
      record = GetSliceRecord(slice, true);
      GetSliceLink(slice, href, sizeof href);
      Host().FreeMemBlock(static_cast<MemBlock>(cell.link));
      cell.link = nullptr;
    } else {
      char gap[kLinkSourceSize] = {};
      if (cell.kind == htmlkit::kCellEmpty && settings.on(kExportRenderEmpty)) {
        const FixedRect area{IntToFixed(top + cell.y), IntToFixed(left + cell.x),
                             IntToFixed(top + cell.y + cell.height), IntToFixed(left + cell.x + cell.width)};
        if (RenderGapImage(area, ++gaps, folder, subfolder, settings, gap, mode) == 1) source = gap;
      }
      if (source.empty() && strict) {
        if (!spacerWritten) {
          WriteSpacerGif(folder, subfolder, settings.text(kExportSpacerName), spacerSource, mode);
          spacerWritten = true;
        }
        source = spacerSource;
      }
    }
    out.Text("      <td");
    if (cell.lastColumn > cell.firstColumn) out.Number(" colspan=\"%d\"", cell.lastColumn - cell.firstColumn + 1);
    if (cell.lastRow > cell.firstRow) out.Number(" rowspan=\"%d\"", cell.lastRow - cell.firstRow + 1);
    if (empty && source.empty()) {
      out.Number(" width=\"%d\"", cell.width);
      out.Number(" height=\"%d\" nowrap=\"nowrap\"", cell.height);
    } else {
      out.Text(">");
      if (href[0] != '\0') {
        out.Text("<a href=\"");
        out.Attribute(href);
        out.Text("\">");
      }
      out.Text("<img src=\"");
      out.Url(source.c_str());
      out.Text("\" alt=\"");
      if (record != nullptr && record->bytes[kFieldAltText] != 0) {
        const std::string alt(reinterpret_cast<const char*>(record->bytes + kFieldAltText),
                              strnlen(reinterpret_cast<const char*>(record->bytes + kFieldAltText), kAltTextSize));
        out.Text(ForMarkup(alt.c_str(), kind, codePage).c_str());
      }
      if (record != nullptr && record->bytes[kFieldImageTitle] != 0) {
        const std::string text(
            reinterpret_cast<const char*>(record->bytes + kFieldImageTitle),
            strnlen(reinterpret_cast<const char*>(record->bytes + kFieldImageTitle), kImageTitleSize));
        out.Text("\" title=\"");
        out.Text(ForMarkup(text.c_str(), kind, codePage).c_str());
      }
      out.Number("\" width=\"%d\"", cell.width);
      out.Number(" height=\"%d\"", cell.height);
    }
    if (href[0] != '\0') out.Text(strict ? " style=\"border:0\"></a" : " border=\"0\"></a");
    out.Line("></td>");
  }
  if (rowOpen) out.Line("   </tr>");
  exportkit::FreeEscapeBuffer();
  out.Line("</table>");
  out.Line("");
  out.Line("</body>");
  out.Line("</html>");
  return out.ok() && file.Commit() == 1 ? 1 : 0;
}

}  // namespace lm::webcutter
