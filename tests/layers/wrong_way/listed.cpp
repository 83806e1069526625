// Listed and well behaved.
#include "tests/layers/wrong_way/up_the_layers.h"
