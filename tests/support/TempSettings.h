#pragma once
#include "MovraTestSupport.h"
