// Tools may include any module.
#include "tools/dump/Print.h"
#include "editor/frame/MainFrm.h"
#include "compiler/Compiler.h"
#include "render/testsupport/RendererFixture.h"
