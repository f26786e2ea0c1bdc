#pragma once
// Sample position descriptions, generated from where a title sits in the occupation hierarchy.
// The model is described in docs/formats/sample-release.md.

#include "posformat/DescriptionFile.h"

#include <string>

namespace movra::datakit {

struct TDescriptionInput {
    std::string title;      // the position title, in capitals
    std::string occupation; // the detailed occupation's title
    std::string broad;      // the broad occupation's title
    int category = 0;       // the major group's category, 0 management .. 8 service
    int rank = 1;           // 0 entry, 1 intermediate, 2 senior, 3 supervising
    std::string specialty;  // industry specialty, empty when none
    bool exec = false;      // an executive class title
};

// An overview paragraph (ended as the short part), then the typical functions, then "May ..."
// paragraphs for the titles whose work fits them. Text is plain ASCII.
posformat::TDesStretch SampleDescription(const TDescriptionInput& in);

} // namespace movra::datakit
