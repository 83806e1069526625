#include "link/fine.h"
