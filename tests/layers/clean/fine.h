// Includes only what its layer may use.
#pragma once

#include <vector>

#include "link/board_link.h"
#include "platform/clock.h"
