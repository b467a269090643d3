// Procedural surface patterns for materials, generated on the CPU once and shared by every material of a
// kind. A texel does not hold a colour but how to make one, so one wood texture serves light floors and
// dark doors: red = how far to mix from the material's colour towards its secondary colour, green =
// brightness (0.5 leaves the colour as it is), blue = how shiny (scales the material's specular).
// Patterns tile seamlessly and cover one metre at repeat 1.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Material.h"

namespace nl {

// size x size RGBA texels, top row first; size is a power of two.
std::vector<uint8_t> GenerateSurfacePattern(SurfacePattern pattern, int size);
// The next mip level of size x size texels (size / 2 on each side, at least 1): each texel the rounded
// mean of the 2 x 2 it covers, as a GPU makes mipmaps.
std::vector<uint8_t> HalveSurfacePattern(const std::vector<uint8_t>& texels, int size);

}  // namespace nl
