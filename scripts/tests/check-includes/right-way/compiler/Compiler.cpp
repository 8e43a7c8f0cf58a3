#include "compiler/Compiler.h"
#include "turfdex/writer/LibraryWriter.h"
#include "base/math/MathTypes.h"
#include "platform/win32/Types.h"
