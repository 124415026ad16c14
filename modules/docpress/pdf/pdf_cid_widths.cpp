// The W array of a CID font: ranges of equal widths and lists of changing
// ones, each group on its own line; ranges of the default width are left out.
#include <memory>

#include "pdf/pdf_font_record.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_object.h"

namespace lm::docpress {
namespace {

class CidWidthWriter {
 public:
  CidWidthWriter(const CidWidthEntry* e, size_t n, int32_t dw, PdfArray& w) : e_(e), n_(n), dw_(dw), w_(w) {}

  bool Run(size_t first, size_t last) {
    size_t s = first;
    list_.reset();
    for (size_t c = first; c < last && ok_; ++c) {
      if (IsRepeat(first, c)) {
        if (list_ != nullptr) {
          FlushList(s);
          s = c;
        } else if (Width(c) != Width(s)) {
          Range(s, c - 1);
          s = c;
        }
        continue;
      }
      if (list_ == nullptr) {
        list_ = std::make_unique<PdfArray>();
        if (e_[c].cid - e_[s].cid == 1) {
          ok_ = ok_ && list_->AddInteger(Width(s)) != nullptr;
        } else if (c != s) {
          Range(s, c - 1);
          s = c;
        }
      } else if (list_->size() >= 10) {
        FlushList(s);
        s = c;
        list_ = std::make_unique<PdfArray>();
      }
      ok_ = ok_ && list_->AddInteger(Width(c)) != nullptr;
    }
    const size_t t = last;
    if (list_ != nullptr) {
      ok_ = ok_ && list_->AddInteger(Width(t)) != nullptr;
      FlushList(s);
    } else if (t != s && Width(t) == Width(s)) {
      Range(s, t);
    } else if (Width(t) != Width(s)) {
      Range(s, t - 1);
      list_ = std::make_unique<PdfArray>();
      ok_ = ok_ && list_->AddInteger(Width(t)) != nullptr;
      FlushList(t);
    }
    return ok_;
  }

 private:
  int32_t Width(size_t i) const { return e_[i].width; }

  bool IsRepeat(size_t first, size_t c) const {
    if (list_ == nullptr && c > first && Width(c) == Width(c - 1)) return true;
    if (list_ == nullptr && Width(c) == Width(c + 1)) return true;
    return c + 3 < n_ && Width(c) == Width(c + 1) && Width(c) == Width(c + 2) && Width(c) == Width(c + 3);
  }

  void Range(size_t s, size_t last) {
    if (Width(s) == dw_) return;
    ok_ = ok_ && w_.AddInteger(e_[s].cid) && w_.AddInteger(e_[last].cid) && w_.AddInteger(Width(s)) &&
          w_.AddName(kNameEmpty);
  }

  void FlushList(size_t s) {
    ok_ = ok_ && w_.AddInteger(e_[s].cid) && w_.Add(std::move(list_)) && w_.AddName(kNameEmpty);
    list_.reset();
  }

  const CidWidthEntry* e_;
  size_t n_;
  int32_t dw_;
  PdfArray& w_;
  std::unique_ptr<PdfArray> list_;
  bool ok_ = true;
};

}  // namespace

std::unique_ptr<PdfArray> BuildCidWidthArray(const CidWidthEntry* entries, size_t count, int32_t defaultWidth) {
  auto w = std::make_unique<PdfArray>();
  if (count == 0 || entries == nullptr) {
    const int32_t half = defaultWidth / 2;
    const int32_t groups[][2] = {{231, 325}, {327, 389}, {631, 631}};
    bool ok = w->AddName(kNameEmpty) != nullptr;
    for (const auto& g : groups) {
      ok = ok && w->AddInteger(g[0]) && w->AddInteger(g[1]) && w->AddInteger(half) && w->AddName(kNameEmpty);
    }
    return ok ? std::move(w) : nullptr;
  }
  if (w->AddName(kNameEmpty) == nullptr) return nullptr;
  CidWidthWriter writer(entries, count, defaultWidth, *w);
  size_t first = 0;
  for (size_t i = 1; i <= count; ++i) {
    if (i == count || entries[i].cid != entries[i - 1].cid + 1) {
      if (!writer.Run(first, i - 1)) return nullptr;
      first = i;
    }
  }
  return w;
}

}  // namespace lm::docpress
