#pragma once
#include <gtest/gtest.h>
#include "base/dx/Display.h"
