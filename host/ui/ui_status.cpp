// The status line, the progress display and the cursor.
#include <algorithm>

#include "host/ui_status.h"

namespace lm::host {

void Status::SetText(int32_t field, std::string text) {
  // Fields outside 1-6 have nowhere to show; dropping them keeps the record
  // honest. 1-3 are the tools' texts and positions, 5 and 6 an object's
  // number and name.
  if (field < 1 || field > kStatusFieldCount) return;
  fields_[size_t(field)] = text;
  texts_.push_back({field, std::move(text)});
}

const std::string& Status::field(int32_t field) const {
  static const std::string none;
  return field >= 1 && field <= kStatusFieldCount ? fields_[size_t(field)] : none;
}

void Status::Begin(std::string title, double total) {
  if (depth_++ > 0) return;
  progress_ = ProgressState{true, std::move(title), "", 0.0, total, false};
  minimum_ = 0.0;
  events_.push_back({ProgressEvent::Kind::kBegin, 0.0, total, progress_.title});
  Notify();
}

void Status::SetRange(double minimum, double maximum) {
  minimum_ = minimum;
  progress_.value = 0.0;
  progress_.total = std::max(0.0, maximum - minimum);
}

void Status::SetText(std::string text) {
  progress_.text = text;
  events_.push_back({ProgressEvent::Kind::kText, progress_.value, progress_.total, std::move(text)});
  Notify();
}

bool Status::Set(double value, double total) {
  if (!progress_.active) return false;
  progress_.value = value;
  progress_.total = total;
  events_.push_back({ProgressEvent::Kind::kUpdate, value, total, {}});
  if (cancelAt_ > 0 && --cancelAt_ == 0) {
    progress_.cancelled = true;
    events_.push_back({ProgressEvent::Kind::kCancel, value, total, {}});
  }
  Notify();
  return progress_.cancelled;
}

void Status::End() {
  if (depth_ == 0 || --depth_ > 0) return;
  progress_.active = false;
  progress_.cancelled = false;
  events_.push_back({ProgressEvent::Kind::kEnd, progress_.value, progress_.total, {}});
  Notify();
}

void Status::Notify() {
  if (callback_) callback_(progress_);
}

void Status::SetCursor(int32_t cursor) {
  cursor_ = cursor;
  cursors_.push_back(cursor);
}

int32_t Status::BeginBusy() {
  if (busyDepth_++ == 0) cursors_.push_back(busy_);
  return busyDepth_;
}

void Status::EndBusy(int32_t token) {
  // The token is the depth its begin answered: ending an outer one ends the inner ones too.
  if (token <= 0 || token > busyDepth_) return;
  busyDepth_ = token - 1;
  if (busyDepth_ == 0) cursors_.push_back(cursor_);
}

}  // namespace lm::host
