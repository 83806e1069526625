// A link header that reaches up: into the engine, the GUI and Qt.
#pragma once

#include <QString>
#include <string>

#include "app/main_window/main_window.h"
#include "engine/tester.h"
#include "link/board_link.h"
#include "nlohmann/json.hpp"
#include "platform/clock.h"
