// The host's recording file: the steps of an action recording, kept as one
// JSON list that `lumaro play --record FILE` writes and {"replay": "FILE"}
// plays. Each step:
//
//   {"tool": "IMSC",            the code of the module that recorded it (the
//                               one the step is played to; no member when the
//                               host recorded it)
//    "owner": "IMSL",           the step's owner code
//    "action": 36901,           the action id
//    "dialog": "none",          "shown", "hidden" or "none": how it plays
//    "descriptor": [ITEM, ...]} or "data": "<base64>", "size": N (a step
//                               played from stored data); neither: no
//                               parameters
//
// A recording during which a module could not make one of its steps does
// not replay everything the user did: its file is an object instead,
// {"incomplete": true, "steps": [STEP, ...]}, so that whoever reads it sees
// so; a complete recording stays the plain list.
//
// Codes are their four characters when all are printable, else numbers. An
// item is {"key": CODE, "type": "long", "value": VALUE}, the value as its
// type holds it:
//   long shrt byte enum fixd iref   a whole number (fixd: the 16.16 word)
//   bool                            true or false (another byte: its number)
//   doub                            a number, or "NaN", "Infinity", "-Infinity"
//   TEXT                            a text
//   fpnt [V, H]   frct [TOP, LEFT, BOTTOM, RIGHT]   lref [PAGE, LAYER]
//   arry                            {"type": T, "key": CODE, "count": N,
//                                    "items": [...]}, each element as T holds it
//   data                            "<base64>", with "size": N, the bytes' count
//   any other type                  "<base64>" of its stored bytes, with "size"
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/actions.h"
#include "host/document_file.h"

namespace lm::host {

class Host;

// A recording file that cannot be read: where() is the JSON pointer of the
// member at fault, as the document file's reader names it.
class RecordingFileError : public DocumentFileError {
 public:
  using DocumentFileError::DocumentFileError;
};

std::string RecordingText(Host& host, const std::vector<RecordedStep>& steps, bool incomplete = false);
std::string RecordingText(Host& host, const StepList& steps, bool incomplete = false);
// The steps of a recording's text, each for the running module that has
// its tool code; throws RecordingFileError, reading nothing partly.
// `incomplete`, when given, tells whether the file says steps were lost.
std::vector<RecordedStep> ReadRecordingText(Host& host, const std::string& text, bool* incomplete = nullptr);

// Written through a temporary file beside `path` that replaces it only when
// all is written; throws RecordingFileError.
void SaveRecordingFile(Host& host, const std::vector<RecordedStep>& steps, const std::filesystem::path& path,
                       bool incomplete = false);
void SaveRecordingFile(Host& host, const StepList& steps, const std::filesystem::path& path, bool incomplete = false);
std::vector<RecordedStep> LoadRecordingFile(Host& host, const std::filesystem::path& path, bool* incomplete = nullptr);

}  // namespace lm::host
