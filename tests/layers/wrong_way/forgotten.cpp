// Built by nobody: its folder's list forgot it.
#include "link/board_link.h"
