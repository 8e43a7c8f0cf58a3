#include "turfdex/writer/LibraryWriter.h"
#  include "language/Language.h"
