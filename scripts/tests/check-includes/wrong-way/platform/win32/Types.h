#pragma once
#include <cstdint>
#include "language/Language.h"
