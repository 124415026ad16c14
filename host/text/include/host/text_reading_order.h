// Files before the document kept right-to-left text in reading order hold
// the letters of their Hebrew and Arabic runs as they are seen (the PDF
// import set them so); reading such a file turns those runs into reading
// order, the order the host now keeps and draws turned back.
#pragma once

namespace lm::host {

class Host;
struct DrawingObject;

// The runs of `object`'s text set in the faces of the Hebrew and Arabic code
// pages, each line of them turned from the order they are seen in into
// reading order.
void TurnSeenRunsToReadingOrder(Host& host, DrawingObject& object);

}  // namespace lm::host
