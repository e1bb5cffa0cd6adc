/*
 * Holds one run-wide flag that the three functions below set, read and clear.
 */
#include "engine/resources/textureless.h"

namespace {

bool withoutTextures = false;

}  // namespace

void RunWithoutTextures() {
    withoutTextures = true;
}

bool WithoutTextures() {
    return withoutTextures;
}

void RunWithTextures() {
    withoutTextures = false;
}
