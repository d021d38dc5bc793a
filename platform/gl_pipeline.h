// Draws a device's primitives with GL's fixed-function pipeline: transforms (row-vector
// matrices loaded as they are, depth 0..1 remapped, y negated so images are stored top row
// first), lights and materials, two texture stages as combiners, blending, depth and culling.
// It remembers what it last gave GL and sets only what changed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d_device_state.h"
#include "platform/gl_api.h"

class DirectDrawSurface;
class Direct3DLight;

// Where the parts of a vertex lie, from its flexible vertex format.
struct GlVertexLayout {
    DWORD stride = 0;
    bool pretransformed = false;
    int normal = -1;
    int diffuse = -1;
    int specular = -1;
    int texCount = 0;
    int tex[8] = {};

    // False for a format without exactly one position kind or with unknown bits.
    static bool FromFvf(DWORD fvf, GlVertexLayout* layout);
};

struct GlDrawContext {
    const DeviceState* state;
    DirectDrawSurface* textures[D3DTEXTURESTAGES];
    D3DVIEWPORT2 viewport;
    bool targetHasDepth;
    const std::vector<Direct3DLight*>* lights;
    unsigned lightsVersion;  // changes when the viewport's light list or any light changes
};

class GlPipeline {
public:
    // Counts of what was drawn, for GetStats.
    struct Stats {
        DWORD triangles = 0, lines = 0, points = 0, vertices = 0;
    };

    // Draws `count` vertices, or `indexCount` of them through `indices` when that is not null.
    // Counts below one primitive draw nothing.
    void Draw(const GlDrawContext& context, D3DPRIMITIVETYPE type, const GlVertexLayout& layout, const void* vertices,
              DWORD count, const WORD* indices, DWORD indexCount);

    const Stats& Counts() const { return stats_; }

private:
    void ApplyRenderStates(const GlDrawContext& context);
    void ApplyTransforms(const GlDrawContext& context, bool pretransformed, bool lines);
    void ApplyLighting(const GlDrawContext& context, bool lit);
    void ApplyStages(const GlDrawContext& context, const GLuint* textures);
    void ApplyArrays(const GlDrawContext& context, const GlVertexLayout& layout, const uint8_t* base);
    void SetArrayEnabled(int bit, GLenum array, bool on);

    bool valid_ = false;
    uint64_t epoch_ = 0;

    DWORD render_[DeviceState::kRenderStates] = {};
    bool targetHasDepth_ = false;

    bool pretransformed_ = false;
    bool pretransformedLines_ = false;
    D3DVIEWPORT2 viewport_ = {};
    D3DMATRIX world_ = {}, view_ = {}, projection_ = {};

    bool lit_ = false;
    unsigned lightsVersion_ = 0;
    unsigned materialVersion_ = 0;
    DWORD material_ = 0;
    DWORD ambient_ = 0;
    DWORD specularEnable_ = 0;
    const std::vector<Direct3DLight*>* lights_ = nullptr;
    D3DMATRIX lightsView_ = {};
    int enabledLights_ = 0;

    DWORD stages_[D3DTEXTURESTAGES][DeviceState::kStageStates] = {};
    GLuint boundTextures_[D3DTEXTURESTAGES] = {};
    DWORD textureFactor_ = 0;
    int activeUnits_ = -1;
    unsigned enabledArrays_ = 0;  // client arrays: vertex, normal, colour, coordinates of units 0 and 1

    Stats stats_;
};
