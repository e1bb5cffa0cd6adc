#include "engine/ui_lua.h"

void RegisterWidgetFunctions() {}
