/*
 * Defines the adapters' log category; messages below warnings are off by default.
 */
#include "desktop/input_method/InputMethodLog.h"

Q_LOGGING_CATEGORY(inputMethodLog, "morvela.inputmethod", QtWarningMsg)
