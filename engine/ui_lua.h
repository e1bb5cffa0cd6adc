// Script functions that build widget trees from tables.
#ifndef ZARVOK_ENGINE_UI_LUA_H
#define ZARVOK_ENGINE_UI_LUA_H

// Registers "Button", "Label", "Line", "Panel", "Progressbar", "Widget" and
// "Window", in that order.
void RegisterWidgetFunctions();

#endif  // ZARVOK_ENGINE_UI_LUA_H
