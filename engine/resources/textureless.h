// Whether this run makes textures.
//
// Textures and rendered glyphs live on the graphics card, which the graphics
// library reaches only through a display. A run that draws nothing (a replay
// being verified) gives them up: images keep their sizes without pixels on the
// card, and texts are measured from their font files (engine/resources/
// text_bounds.h). Everything that is not drawn behaves as in a run that draws.
#ifndef ZARVOK_ENGINE_RESOURCES_TEXTURELESS_H
#define ZARVOK_ENGINE_RESOURCES_TEXTURELESS_H

// Gives textures up for the rest of the run: called before the first image or
// font is loaded, since what was made before stays as it was.
void RunWithoutTextures();

// True once RunWithoutTextures was called.
bool WithoutTextures();

// Seam for tests: makes textures again (for images loaded from then on).
void RunWithTextures();

#endif  // ZARVOK_ENGINE_RESOURCES_TEXTURELESS_H
