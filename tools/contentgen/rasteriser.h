#pragma once
// A small software rasteriser for album pictures: perspective view framed on the model,
// z-buffer, smooth lambert shading with a soft highlight, vertex colours, cartoon outlines.
#include "image.h"
#include "mesh_builder.h"

namespace contentgen {

struct RenderView {
    int size = 512;           // square picture, pixels
    float yawDegrees = 0;     // camera turned about y from straight in front (-z side)
    float pitchDegrees = 12;  // camera raised above the model
    float fill = 0.82f;       // share of the picture the model spans
    Rgba outline{0.18f, 0.12f, 0.22f, 1.f};
};

// Transparent where the model is not; alpha is the coverage.
Image renderMesh(const MeshData& mesh, const RenderView& view);

}  // namespace contentgen
