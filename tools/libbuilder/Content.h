// Procedural content of the shipped libraries: images, sounds and models (poly objects),
// and the two libraries made from them. The files that hold the images and sounds are made
// by the container writer's block files.
#pragma once

#include "turfdex/writer/BlockFiles.h"
#include "turfdex/writer/LibraryWriter.h"

// The default object library and the sky-dome library.
void BuildDefaultLibrary(LibraryWriter& writer);
void BuildSkydomeLibrary(LibraryWriter& writer);

extern const GUID kDefaultLibraryGuid;
extern const GUID kSkydomeLibraryGuid;
