// Fixture: the bottom module includes only itself and the standard library.
#pragma once
#include <cstdint>
