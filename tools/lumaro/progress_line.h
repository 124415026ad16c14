// The host's progress display on stderr: a bar redrawn in place on a
// terminal, else one line a stage (the title, then each text the work
// gives), so that a log shows what long work went through.
#pragma once

namespace lm::host {
class Host;
}

namespace lumaro {

// --quiet: no progress is shown, nor the list of the files an export wrote.
void SetQuiet(bool quiet);
bool Quiet();
// The host's progress calls reach stderr from now on (unless quiet).
void ShowProgress(lm::host::Host& host);
// Ends a bar still drawn, before another line is written.
void EndProgressLine();

}  // namespace lumaro
