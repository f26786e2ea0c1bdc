// `movra grades`: the tables listed, an import saved into ZuPayGrades.dat, and the errors of a
// damaged file, an unknown table and wrong usage.
#include "MovraTestSupport.h"
#include "cli/PlanCommand.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace movra::cli {
namespace {

// Holds what one call of the grades command leaves behind: its status and the text of its two
// streams. The command is called as a function inside the test process, with string streams in
// place of the real ones. The single test works on one grades folder from start to end, so its
// steps build on each other: import, listing, refused calls, then a damaged file.
struct TRun {
    int status = 0;
    std::string out, err;
};

TRun Grades(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    TRun r;
    r.status = GradesCommand(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(MovraGrades, ImportThenListAndTheErrors) {
    test::TTempSettings settings;
    const std::string dir = (settings.Root() / "grades").string();
    const std::string file = (settings.Root() / "plant.txt").string();
    // Binary mode keeps the \r\n line ends exactly as written on every platform.
    std::ofstream(file, std::ios::binary) << "Pay grade table,Plant\r\n,1,100,200,300\r\n";

    TRun r = Grades({"--grades", dir, "--import", file});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Grades({"--grades", dir, "--table", "Plant", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Compares only the text before a row for grade 2 of the table; without such a row `find`
    // gives npos and the whole output is compared.
    EXPECT_EQ(r.out.substr(0, r.out.find("\"Plant\",2")),
              "Table,Grade,Minimum,Midpoint,Maximum\r\n\"Plant\",1,100,200,300\r\n");
    // The default table is listed as well, although only "Plant" was imported.
    r = Grades({"--grades", dir, "--format", "json"});
    EXPECT_NE(r.out.find("{\"title\": \"Default Grades\", \"grades\": [[1, 13624, 16349, 19619]"),
              std::string::npos);

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // The first case repeats the import made above and is refused because its title is now taken,
    // so it depends on that earlier step.
    const Case cases[] = {
        {{"--grades", dir, "--import", file},
         1,
         "The grade table title in this file already exists."},
        {{"--grades", dir, "--table", "Nope"}, 1, "No pay grade table titled \"Nope\""},
        {{"--grades", dir, "--format", "xml"}, 2, "--format must be table, csv or json"},
        {{"--bogus"}, 2, "Unknown option \"--bogus\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        r = Grades(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // A damaged file is named with its line and refused.
    std::ofstream(settings.Root() / "grades" / "ZuPayGrades.dat", std::ios::binary)
        << "Cut\r\n1,2\r\n";
    // This comes last because the damaged text has replaced the table file the earlier steps read.
    // The short row "1,2" is the second line, which the message must name.
    r = Grades({"--grades", dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error loading ZuPayGrades.dat"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Line 2"), std::string::npos) << r.err;
}

} // namespace
} // namespace movra::cli
