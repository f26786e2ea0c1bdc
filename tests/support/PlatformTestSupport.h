#pragma once
// Scratch folders and environment overrides for the platform tests.

#include "MovraTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdlib.h>
#include <string>

namespace movra::platform::test {

using movra::test::TEnvScope;
using movra::test::TTempDir;

} // namespace movra::platform::test
