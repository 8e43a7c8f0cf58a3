// Tests reach other modules through their test-support libraries; their own tests folder is theirs.
#include "gtest/gtest.h"
#include "model/tests/TerrainFixture.h"
#include "render/testsupport/RendererFixture.h"
#include "turfdex/writer/LibraryWriter.h"
