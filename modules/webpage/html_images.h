// Pictures of a page's objects: the page drawn by the host one object after
// the other into one picture, from which each object's box is cut (so it
// shows the object over what lies beneath it), or, for a table, drawn whole
// in one drawing and cut into its pieces; written as a GIF or JPEG file of
// the export's resource folder through the framework's image cache. Each
// object is drawn once: the work grows with the objects' area, not with
// their number squared.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "html_options.h"
#include "htmlkit/html_doc_file.h"
#include "htmlkit/page_slices.h"
#include "platform/staged_writes.h"
#include "sdk/geometry.h"
#include "sdk/image_records.h"

namespace lm::webpage {

using lm::htmlkit::PageSlice;
using lm::htmlkit::SlicePicture;

// Whole pixels (one per point) that cover `bounds`.
lm::Rect32 PixelArea(const lm::FixedRect& bounds);

// The page's pixels, one per point, white where nothing was drawn yet.
class PagePicture {
 public:
  // `page`: the page rectangle in whole points.
  explicit PagePicture(const lm::Rect32& page);

  // `area` cut to the page; empty when they do not meet.
  lm::Rect32 Clip(const lm::Rect32& area) const;
  // Draws the object over the picture, within `area` (inside the page).
  // 0 on success; the host's status otherwise.
  int32_t Draw(lm::ObjectRef object, const lm::Rect32& area);
  // Draws the objects over the whole picture in one drawing, in their order.
  int32_t DrawAll(std::span<const lm::ObjectRef> objects);
  // The interleaved RGB pixels of `area` (inside the page).
  void Copy(const lm::Rect32& area, std::vector<uint8_t>& rgb) const;
  // Puts back pixels of `area` that Copy gave.
  void Paste(const lm::Rect32& area, const std::vector<uint8_t>& rgb);

 private:
  lm::Rect32 page_;
  int32_t width_;
  std::vector<uint8_t> rgb_;
};

// The references of the pictures an export wrote, in order, and the set of
// them that tells whether a name is taken without reading them all.
struct WrittenPictures {
  std::vector<std::string> urls;
  std::unordered_set<std::string> taken;

  void Add(const std::string& url) {
    urls.push_back(url);
    taken.insert(url);
  }
  bool Taken(const std::string& url) const { return taken.count(url) != 0; }
  void Clear() {
    urls.clear();
    taken.clear();
  }
};

// Writes the pixels as an image file (format per the options) through
// `writes`, and gives its reference for the markup in *url and its path in
// *path; 1 when encoded and queued (or when an earlier write failed: 0). The
// same pixels as a picture the export wrote already give that picture's
// reference from `urls` (the references of the files written, in order) and
// an empty *path.
// A slice's picture (`slice`) is written under the slice's name, in the
// format and with the settings the slicer gave, even when its pixels were
// written before; a name taken already gives way to a new one.
int32_t WritePageImage(const std::vector<uint8_t>& rgb, const lm::Rect32& area, HtmlOptions& options,
                       lm::htmlkit::HtmlDocFile& file, const WrittenPictures& urls, std::string* url, std::string* path,
                       platform::StagedWrites& writes, const SlicePicture* slice = nullptr);

// The host path the file service gives `spec`, or "" where it gives none.
std::string PathOf(lm::FileSpec spec);

// Waits for the pictures queued on `writes`: 0 when all were written, else
// the errno of the first that failed, which is pushed as the export's error
// with its file and reason.
int32_t PushPictureWriteError(platform::StagedWrites& writes);

// An animated GIF object's stored GIF, written unchanged as an image file
// (its reference in *url, its path in *path): 1 when written, 0 when the
// object is no animated GIF with sound data or the file fails.
int32_t WriteStoredGif(lm::ObjectRef object, lm::htmlkit::HtmlDocFile& file, std::string* url, std::string* path);

}  // namespace lm::webpage
