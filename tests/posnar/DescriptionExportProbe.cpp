// A host program of the description exports: loads libPosnar.so (over the block and settings
// named by the environment), loads the release quietly and writes what the exports gave back.
//   posnar_description_probe OUT RELEASE COMMAND ARGS...
//   read ID SHORT        the RTF length, whether the rest of the 10001-byte buffer is zero
//   names POS...         MovraDesFileName and MovraDesModified of each index
//   reverse NAME         PosRecFromFileName's id
//   alt TITLE CODE HIGH  RetrieveAltTitles' count and titles
//   options              GetDesOptions after the load, then after SetDesOptions
#include "posnar/Posnar.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    std::ofstream out(argv[1]);
    movra::posnar::LoadMovraData(true, argv[2], "");
    const std::string command = argv[3];
    if (command == "read" && argc == 6) {
        std::vector<unsigned char> buffer(10001, 0xAA);
        movra::poslib::TDesOptions options{};
        std::memset(options.flags, 1, sizeof options.flags);
        options.flags[1] = 0;
        options.flags[7] = 0;
        ReadLongDescription(static_cast<std::uint16_t>(std::atoi(argv[4])), buffer.data(), options,
                            std::atoi(argv[5]) != 0, false);
        const std::size_t len = std::strlen(reinterpret_cast<const char*>(buffer.data()));
        bool zeros = true;
        for (std::size_t i = len; i < buffer.size(); ++i)
            zeros = zeros && buffer[i] == 0;
        out << "len<=10000=" << (len <= 10000) << "\nzeros=" << zeros << "\n"
            << std::string(reinterpret_cast<const char*>(buffer.data()), len);
    } else if (command == "names") {
        for (int i = 4; i < argc; ++i) {
            const auto pos = static_cast<std::uint16_t>(std::atoi(argv[i]));
            out << movra::posnar::MovraDesFileName(pos) << "|"
                << movra::posnar::MovraDesModified(pos) << "\n";
        }
    } else if (command == "reverse" && argc == 5) {
        movra::poslib::TPosDataRec rec{};
        rec.id = 99;
        movra::posnar::PosRecFromFileName(rec, argv[4]);
        out << "id=" << rec.id << "\n";
    } else if (command == "alt" && argc == 7) {
        const int high = std::atoi(argv[6]);
        std::vector<TPosnarString> titles(static_cast<std::size_t>(high > 0 ? high + 1 : 1));
        int count = -5;
        TPosnarString title;
        movra::posnar::ToPosnarString(argv[4], title);
        RetrieveAltTitles(titles.data(), high, &count, title, std::atoi(argv[5]));
        out << "count=" << count << "\n";
        for (int i = 0; i < count; ++i)
            out << movra::posnar::FromPosnarString(titles[static_cast<std::size_t>(i)]) << "\n";
    } else if (command == "options") {
        auto options = movra::posnar::GetDesOptions();
        for (auto f : options.flags)
            out << int(f);
        options.flags[7] = 1;
        movra::posnar::SetDesOptions(options);
        out << "\n";
        for (auto f : movra::posnar::GetDesOptions().flags)
            out << int(f);
        out << "\n";
    } else {
        return 2;
    }
    return 0;
}
