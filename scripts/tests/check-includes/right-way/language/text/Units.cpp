#include "language/text/internal/LanguageInternal.h"
#include <string>
