#include <gtest/gtest.h>
#include "render/tests/RendererFixture.h"
