#pragma once
// A fresh private folder per test, removed afterwards.

#include "MovraTestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

namespace movra::engine::test {

using movra::test::TTempFolder;

} // namespace movra::engine::test
