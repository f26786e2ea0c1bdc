/*
 * Builds the text of a sample position description from the place of a title in the occupation
 * hierarchy. SampleDescription writes one overview paragraph from the names and the rank, adds the
 * four fixed sentences that kFunctions holds for the category, and closes with up to two "May ..."
 * paragraphs. The text depends on the input alone, without random numbers or shared state, so
 * equal inputs give equal paragraphs.
 */
#include "SampleDescriptions.h"

#include "platform/AsciiText.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace movra::datakit {
namespace {

// Typical functions of each category: {function, object}.
const std::array<std::array<const char*, 4>, 9> kFunctions = {{
    {"Plans, directs and coordinates the work of the unit",
     "Sets goals, budgets and policies and reviews results against them",
     "Selects, assigns and evaluates staff", "Reports on operations to senior management"},
    {"Applies professional knowledge to the organization's problems",
     "Gathers and analyzes information and prepares reports and recommendations",
     "Advises management and other departments", "Keeps current with practice in the field"},
    {"Designs and carries out studies, tests and analyses",
     "Records, analyzes and interprets results", "Prepares technical reports and papers",
     "Maintains laboratory or field equipment"},
    {"Contacts prospective customers and presents products or services",
     "Quotes prices, prepares sales contracts and takes orders",
     "Keeps records of sales and customer contacts", "Resolves customer complaints"},
    {"Prepares, checks and files records and documents",
     "Enters data and keeps information systems up to date",
     "Answers inquiries from staff and the public", "Operates office equipment"},
    {"Installs, maintains and repairs equipment and structures",
     "Reads blueprints, diagrams and specifications",
     "Inspects and tests work for conformance to standards",
     "Uses hand and power tools following safety practices"},
    {"Sets up and operates production machines",
     "Monitors the process and adjusts settings to keep output within standards",
     "Inspects products and records production data", "Cleans and maintains the work area"},
    {"Operates vehicles or moving equipment to transport people or goods",
     "Inspects vehicles and equipment before use", "Loads, secures and unloads cargo",
     "Keeps logs of trips, loads and maintenance"},
    {"Provides services to customers, patients or the public",
     "Follows set procedures for safety, sanitation and quality",
     "Keeps the work area and supplies in order", "Records services given and reports problems"},
}};

} // namespace

posformat::TDesStretch SampleDescription(const TDescriptionInput& in) {
    // A category outside 0 to 8 falls back to 1, the professional sentences, so the index into
    // kFunctions stays in range: a category of 12 reads the same text as 1.
    const int cat = in.category >= 0 && in.category < 9 ? in.category : 1;
    static constexpr std::array<const char*, 4> kRank = {
        "At the entry level, works under close supervision on routine assignments",
        "Works under general supervision and uses judgment within established practice",
        "As a senior member of the group, handles the most complex assignments with little "
        "supervision",
        "Supervises a group of workers in the occupation"};
    posformat::TDesStretch s;
    std::string overview = "Performs the work of " + platform::AsciiLowerCopy(in.occupation);
    // Both names are compared in lower case, so a broad title that differs from the occupation
    // only in its capitals adds no phrase that would repeat the name.
    if (platform::AsciiLowerCopy(in.broad) != platform::AsciiLowerCopy(in.occupation))
        overview += ", one of the " + platform::AsciiLowerCopy(in.broad) + " occupations";
    if (!in.specialty.empty())
        overview += fmt::format(", in the {} industry", platform::AsciiLowerCopy(in.specialty));
    // An executive title gets this sentence in place of the rank sentence. Otherwise the rank is
    // clamped, so -1 reads as entry and 7 as supervising.
    if (in.exec)
        overview += ".  Holds overall responsibility for the organization's results in the area";
    else
        overview += ".  " + std::string(kRank[static_cast<std::size_t>(std::clamp(in.rank, 0, 3))]);
    // The flag marks the end of the short part, so it is set on this first paragraph and on no
    // later one.
    s.push_back({overview, true});
    for (const char* f : kFunctions[static_cast<std::size_t>(cat)])
        s.push_back({f, false});
    // "May ..." paragraphs: leading others fits the senior and supervising ranks and managers;
    // training newer workers fits every rank but the entry one.
    if (in.exec || cat == 0 || in.rank >= 2)
        s.push_back({"May lead projects or direct the work of other staff", false});
    // An executive title left at the default rank of 1 passes this test too, and so gets both "May
    // ..." paragraphs.
    if (in.rank >= 1)
        s.push_back({"May train and advise newer workers", false});
    return s;
}

} // namespace movra::datakit
