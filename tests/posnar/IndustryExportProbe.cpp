// A host program of the industry code export: loads libPosnar.so, sets the data folder and
// writes what GetIndustryCodes gave back (the description cut to 10 characters).
//   posnar_industry_probe OUT FOLDER SECTION SIC NAICS SEC NACE NTEE DESCRIPTION
#include "posnar/PosnarIndustry.h"

#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 10)
        return 2;
    std::ofstream out(argv[1]);
    movra::posnar::SetAltFullFileDir(argv[2]);
    TPosnarString fields[6];
    for (int i = 0; i < 6; ++i)
        movra::posnar::ToPosnarString(argv[4 + i], fields[i]);
    try {
        const bool found = GetIndustryCodes(fields[0], 4, fields[1], 6, fields[2], 4, fields[3], 6,
                                            fields[4], 3, fields[5], 10, std::atoi(argv[3]));
        out << found;
        for (const auto& f : fields)
            out << "|" << movra::posnar::FromPosnarString(f);
    } catch (const std::exception& e) {
        out << "error|" << e.what();
    }
    return 0;
}
