/*
 * Gathers the command groups into one list and finds a row in it by name. The list is built on
 * first use and holds pointers into the groups' own tables, so those must live as long as the
 * program.
 */
#include "reports/ReportCommands.h"

#include "reports/FlowCommands.h"
#include "reports/FontCommands.h"
#include "reports/LayoutCommands.h"
#include "reports/PageCommands.h"
#include "reports/ShapeCommands.h"
#include "reports/TextCommands.h"

namespace movra::reports {

const std::string& TCommandCall::Param(std::size_t k) const {
    static const std::string empty;
    return k < params.size() ? params[k] : empty;
}

std::span<const TReportCommand* const> AllCommands() {
    static const std::vector<const TReportCommand*> all = [] {
        std::vector<const TReportCommand*> v;
        for (const auto group : {TextCommands(), FontCommands(), ShapeCommands(), LayoutCommands(),
                                 FlowCommands(), PageCommands()})
            for (const TReportCommand& c : group)
                v.push_back(&c);
        return v;
    }();
    return all;
}

// Names should be unique across the groups: the first match wins, in the order listed in
// AllCommands.
const TReportCommand* FindCommand(std::string_view upperName) {
    for (const TReportCommand* c : AllCommands())
        if (c->name == upperName)
            return c;
    return nullptr;
}

} // namespace movra::reports
