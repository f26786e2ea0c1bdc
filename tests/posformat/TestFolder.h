#pragma once

#include "MovraTestSupport.h"
// A fresh temporary folder per test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <span>

namespace movra::posformat::test {

using movra::test::TTempFolder;

} // namespace movra::posformat::test
