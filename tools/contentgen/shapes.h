#pragma once
// Signed distances (pixels, negative inside) of the 2D shapes the pictures are made of. Local
// coordinates: origin at the shape's centre, y downwards like the picture rows.
#include <vector>

#include <glm/glm.hpp>

namespace contentgen::sdf {

float circle(glm::vec2 p, float r);
float ring(glm::vec2 p, float r, float thickness);
float roundedBox(glm::vec2 p, glm::vec2 half, float radius);
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float thickness);
float polygon(glm::vec2 p, const std::vector<glm::vec2>& v);
// Heart whose width is about `size`, centred on its middle.
float heart(glm::vec2 p, float size);

std::vector<glm::vec2> starPoints(int points, float outer, float inner, float turn = 0);
std::vector<glm::vec2> regularPolygon(int sides, float r, float turn = 0);

}  // namespace contentgen::sdf
