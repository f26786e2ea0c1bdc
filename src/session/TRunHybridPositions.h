#pragma once
// What the hybrid list (engine::THybrids) requires of the position library, answered by the
// library of the run: the exact title search, the salary record builder, and the registration
// of hybrid jobs in the shared position data.

#include "engine/BuildAllPosDataRec.h"
#include "engine/THybrids.h"
#include "platform/TMessages.h"

namespace movra::session {

class TRunHybridPositions final : public engine::THybridPositions {
public:
    // Both arguments must outlive this object; `messages` shows the builder's box for a
    // component without survey data.
    TRunHybridPositions(const engine::TPosDataSources& sources, platform::TMessages& messages)
        : sources_(sources), messages_(messages) {}

    std::optional<posformat::TPosDataRec> FindExact(std::string_view title) const override;
    // A record that cannot be built (no survey data, a salary file that cannot be read) leaves
    // the component in error.
    bool BuildPosRec(std::uint16_t id, engine::TAllPosDataRec& rec) const override;
    bool Register(std::string_view name, std::uint16_t id) override;
    void Unregister(std::string_view name) override;

private:
    const engine::TPosDataSources& sources_;
    platform::TMessages& messages_;
};

} // namespace movra::session
