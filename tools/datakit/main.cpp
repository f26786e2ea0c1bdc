// movra-datakit: writes a whole data release from the source tables, and prints any release
// file it knows as CSV.
//
//   movra-datakit build --sources DIR --out DIR [--library DIR]
//   movra-datakit dump FILE
//   movra-datakit scramble|unscramble IN OUT    (report templates)
#include "Release.h"
#include "SampleModel.h"
#include "reports/TemplateFile.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

int Usage() {
    std::cerr << "usage: movra-datakit build --sources DIR --out DIR [--library DIR]\n"
                 "       movra-datakit dump FILE\n"
                 "       movra-datakit scramble TEMPLATE OUT\n"
                 "       movra-datakit unscramble TEMPLATE OUT\n";
    return 2;
}

// Binary mode and stream-buffer iterators keep every byte, whitespace and line ends included; an
// empty file gives an empty string, and one that cannot be opened throws, which main turns into
// status 1.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv) {
    using namespace movra::datakit;
    try {
        const std::string cmd = argc > 1 ? argv[1] : "";
        if (cmd == "build") {
            std::string sources, out, library;
            for (int i = 2; i + 1 < argc; i += 2) {
                const std::string opt = argv[i];
                if (opt == "--sources")
                    sources = argv[i + 1];
                else if (opt == "--out")
                    out = argv[i + 1];
                else if (opt == "--library")
                    library = argv[i + 1];
                else
                    return Usage();
            }
            if (sources.empty() || out.empty() || (argc != 6 && argc != 8))
                return Usage();
            const auto release = BuildSampleRelease(sources);
            WriteRelease(release, out);
            // The suite library's folder, when asked for: the program finds it as the parent
            // of its own folder.
            if (!library.empty())
                WriteSuiteLibrary(release, library);
            std::cout << "wrote " << release.positions.records.size() << " positions ("
                      << release.positions.date << ") to " << out << "\n";
            return 0;
        }
        if ((cmd == "scramble" || cmd == "unscramble") && argc == 4) {
            const std::string in = ReadFile(argv[2]);
            const std::string out = cmd == "scramble" ? movra::reports::ScrambleTemplate(in)
                                                      : movra::reports::UnscrambleTemplate(in);
            const std::vector<std::uint8_t> bytes(out.begin(), out.end());
            WriteFileAtomic(argv[3], bytes);
            return 0;
        }
        if (cmd == "dump" && argc == 3) {
            DumpFile(argv[2], std::cout);
            return 0;
        }
        return Usage();
    } catch (const std::exception& e) {
        std::cerr << "movra-datakit: " << e.what() << "\n";
        return 1;
    }
}
