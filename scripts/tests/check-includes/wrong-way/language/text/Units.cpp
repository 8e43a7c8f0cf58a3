#include "language/text/internal/LanguageInternal.h"
#include "base/utils/Crc.h"
