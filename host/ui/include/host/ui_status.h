// The status line, the progress display and the cursor, as the user would
// have seen them. A progress callback lets the command line draw its bar.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lm::host {

struct StatusText {
  int32_t field;
  std::string text;
  bool operator==(const StatusText&) const = default;
};

struct ProgressState {
  bool active = false;
  std::string title;
  std::string text;
  double value = 0.0;
  double total = 0.0;
  bool cancelled = false;
  double fraction() const { return total > 0.0 ? value / total : 0.0; }
};

struct ProgressEvent {
  enum class Kind { kBegin, kText, kUpdate, kCancel, kEnd };
  Kind kind;
  double value = 0.0;
  double total = 0.0;
  std::string text;
};

inline constexpr int32_t kStatusFieldCount = 6;

// The pointer help: whose string table, which id, and its text.
struct PointerHelp {
  std::string module;
  int32_t id = 0;
  std::string text;
  bool operator==(const PointerHelp&) const = default;
};

class Status {
 public:
  void SetText(int32_t field, std::string text);
  const std::string& field(int32_t field) const;
  const std::vector<StatusText>& texts() const { return texts_; }
  // The status line is redrawn from its fields; counted for tests.
  void Refresh() { ++refreshes_; }
  int32_t refreshes() const { return refreshes_; }
  // Whether the status line is shown (it is unless a test hides it).
  bool shown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }

  // Progress. Nested begins share one display: the outermost end closes it.
  void Begin(std::string title, double total);
  void SetRange(double minimum, double maximum);
  void SetText(std::string text);
  // Sets the value; answers true when the user asked to stop.
  bool Set(double value, double total);
  bool Step(double steps) { return Set(progress_.value + steps, progress_.total); }
  bool cancelled() const { return progress_.cancelled; }
  void AcknowledgeCancel() { progress_.cancelled = false; }
  void End();
  const ProgressState& progress() const { return progress_; }
  const std::vector<ProgressEvent>& progressEvents() const { return events_; }
  void SetProgressCallback(std::function<void(const ProgressState&)> callback) { callback_ = std::move(callback); }
  // The n-th update from now reports a stop (0: none).
  void CancelAt(int32_t update) { cancelAt_ = update; }

  // Cursors.
  void SetCursor(int32_t cursor);
  int32_t cursor() const { return busyDepth_ > 0 ? busy_ : cursor_; }
  const std::vector<int32_t>& cursors() const { return cursors_; }
  int32_t BeginBusy();
  void EndBusy(int32_t token);
  int32_t busyDepth() const { return busyDepth_; }
  // A long loop turns the busy cursor on by a frame; nothing is drawn here,
  // the turns are only counted.
  void AnimateBusy() { ++busyTurns_; }
  int32_t busyTurns() const { return busyTurns_; }
  // The help shown for what lies under the pointer (SetPointerHelp).
  void SetPointerHelp(PointerHelp help) { pointerHelp_ = std::move(help); }
  const PointerHelp& pointerHelp() const { return pointerHelp_; }

 private:
  void Notify();
  std::vector<std::string> fields_ = std::vector<std::string>(kStatusFieldCount + 1);
  std::vector<StatusText> texts_;
  int32_t refreshes_ = 0;
  bool shown_ = true;
  ProgressState progress_;
  double minimum_ = 0.0;
  int32_t depth_ = 0;
  int32_t cancelAt_ = 0;
  std::vector<ProgressEvent> events_;
  std::function<void(const ProgressState&)> callback_;
  int32_t cursor_ = 1;
  int32_t busy_ = 4;
  int32_t busyDepth_ = 0;
  int32_t busyTurns_ = 0;
  std::vector<int32_t> cursors_;
  PointerHelp pointerHelp_;
};

}  // namespace lm::host
