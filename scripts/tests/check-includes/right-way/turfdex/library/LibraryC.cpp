#include "turfdex/library/LibraryC.h"
#include "base/utils/FileMapper.h"
#include "language/Language.h"
#include "platform/mfc/CFile.h"
